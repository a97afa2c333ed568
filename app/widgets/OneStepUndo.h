#pragma once

class QLineEdit;

namespace trikolan::widgets {

// Qt's line edit keeps every edit for undo, a record for each character: pasting a long
// text over itself again and again grows its history without end. The field keeps only its
// last step instead, as a native edit control does: undo takes it back, redo does it again,
// and memory follows what the field shows.
void KeepOneUndoStep(QLineEdit& field);

} // namespace trikolan::widgets
