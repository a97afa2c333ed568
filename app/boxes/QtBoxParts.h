#pragma once

class QLabel;
class QMessageBox;
class QWidget;

// The parts of Qt's message box that Qt offers no public way to, reached by the names Qt 6
// gives them. Each comes back null when Qt no longer has it; a test checks every one
// against the Qt in use.
namespace trikolan::boxes::qtparts {

// The label that shows the box's text.
QLabel* TextLabel(QMessageBox& box);

// The label that shows the box's icon.
QLabel* IconLabel(QMessageBox& box);

// The panel that holds the box's buttons.
QWidget* ButtonPanel(QMessageBox& box);

} // namespace trikolan::boxes::qtparts
