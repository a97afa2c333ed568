/*
 * Searches the box's descendants by object name and type together; a child with the name but
 * another type also gives null.
 */
#include "boxes/QtBoxParts.h"

#include <QLabel>
#include <QMessageBox>

namespace trikolan::boxes::qtparts {

QLabel* TextLabel(QMessageBox& box) {
    return box.findChild<QLabel*>("qt_msgbox_label");
}

QLabel* IconLabel(QMessageBox& box) {
    return box.findChild<QLabel*>("qt_msgboxex_icon_label");
}

QWidget* ButtonPanel(QMessageBox& box) {
    return box.findChild<QWidget*>("qt_msgbox_buttonbox");
}

} // namespace trikolan::boxes::qtparts
