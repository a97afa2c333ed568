#pragma once

#include <QFont>

// The faces the window asks for by name, each followed by a face of the same metrics for
// desktops that lack it (fontconfig's own substitutes are much wider).
namespace trikolan::program {

QFont WindowFont();
QFont InstructionsFont();
QFont CreditFont();

} // namespace trikolan::program
