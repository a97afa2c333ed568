#pragma once

class QTextEdit;

namespace trikolan::accessibility {

// Screen readers read the area's text, move its caret and select in it, and change nothing:
// Qt's own interface for a text edit takes edits through the accessibility bus even when
// the edit is read-only.
void OfferReadOnly(QTextEdit& area);

} // namespace trikolan::accessibility
