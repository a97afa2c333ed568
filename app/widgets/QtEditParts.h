#pragma once

class QAction;

// The part of Qt's line edit that Qt offers no public way to, reached by the text Qt 6
// gives it. It is not found when Qt no longer has it; a test checks it against the Qt in
// use.
namespace trikolan::widgets::qtparts {

// Whether an action of a line edit's standard context menu is its paste: known by Qt's own
// text for it, as translated where a translation is installed.
bool IsPaste(const QAction& action);

} // namespace trikolan::widgets::qtparts
