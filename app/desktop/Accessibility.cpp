/*
 * Shapes what assistive technology is told about windows, group boxes and fields.
 */
#include "desktop/Accessibility.h"

#include <QAccessibleWidget>
#include <QGroupBox>
#include <QLabel>

namespace trikolan::desktop {

namespace {

// Qt asks with each class name from the object's own up through its bases. Only a window class
// derived directly from QWidget is answered; null leaves dialogs and other widgets to Qt's own
// interfaces.
QAccessibleInterface* WindowInterface(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    const bool ownWindowClass = widget && widget->isWindow() &&
                                className == object->metaObject()->className() &&
                                object->metaObject()->superClass() == &QWidget::staticMetaObject;
    return ownWindowClass ? new QAccessibleWidget(widget, QAccessible::Window) : nullptr;
}

} // namespace

void AnnounceWindowsAsFrames() {
    QAccessible::installFactory(WindowInterface);
}

QWidget* CaptionPanel(QGroupBox& box) {
    auto* panel = new QWidget(&box);
    panel->setGeometry(box.rect());
    return panel;
}

void LabelField(QLabel& caption, QWidget& field) {
    caption.setBuddy(&field);
}

} // namespace trikolan::desktop
