/*
 * Recognises the paste action by how its text begins, since Qt may append the shortcut.
 */
#include "widgets/QtEditParts.h"

#include <QAction>
#include <QLineEdit>

namespace trikolan::widgets::qtparts {

bool IsPaste(const QAction& action) {
    return action.text().startsWith(QLineEdit::tr("&Paste"));
}

} // namespace trikolan::widgets::qtparts
