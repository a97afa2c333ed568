#pragma once

class QLineEdit;
class QString;

namespace trikolan::widgets {

// Qt's line edit keeps every edit for undo, a record for each character: pasting a long
// text over itself again and again grows its history without end. The field keeps only its
// last step instead, as a native edit control does: undo takes it back, redo does it again,
// and memory follows what the field shows.
void KeepOneUndoStep(QLineEdit& field);

// Puts `text` in place of the selection, or at the caret, as a step of its own, as the
// field's own paste does.
void InsertAsAStep(QLineEdit& field, const QString& text);

} // namespace trikolan::widgets
