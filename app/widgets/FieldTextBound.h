#pragma once

#include <QLocale>
#include <QString>

#include <functional>

class QLineEdit;

namespace trikolan::widgets {

// The most characters a field takes from the user. A measure needs two digits, and the
// conversion takes any number of leading zeros and blanks before them: ten thousand leave
// room for any padding a copied number brings. The field lays its whole line out again for
// every paint, the caret's blinks included, and that grows with the text: about 4 ms at ten
// thousand characters, 60 ms at two hundred thousand, a quarter of a second at a million,
// until a core is busy for good; the history of a refused text would stay in memory too.
inline constexpr qsizetype LongestFieldText = 10000;

// What the user is told of a refusal.
inline const QString FieldTextTooLong =
    QStringLiteral("Der Text ist zu lang und wurde nicht eingefügt: Ein Feld nimmt höchstens %1 Zeichen auf.")
        .arg(QLocale(QLocale::German).toString(LongestFieldText));

// Refuses whole every paste and every other edit of the user's that would make the field's
// text longer than that, and then calls `refused`, once the field has finished with the
// event. A paste is refused before the field takes any of it. The program's own setText is
// not bounded.
void BoundUserText(QLineEdit& field, std::function<void()> refused);

} // namespace trikolan::widgets
