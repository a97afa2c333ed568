#pragma once

class QLineEdit;

namespace trikolan::accessibility {

// Screen readers edit the field as the user does: each edit goes in through the field's
// validator, is refused whole where the validator refuses it (the field then tells of it
// as of any refused edit), and is a step for undo. Qt's own interface for a line edit sets
// the text past the validator.
void OfferEditsAsTheUsers(QLineEdit& field);

} // namespace trikolan::accessibility
