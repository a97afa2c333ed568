#pragma once

#include <QFont>

// The faces the window asks for by name, each followed by the face that desktops lacking it
// show instead (fontconfig's own substitutes, the DejaVu faces, are much wider). Only
// Liberation Mono has the metrics of the face it follows (Courier New); Liberation Sans and
// Serif, made to the metrics of Arial and Times New Roman, come near MS Sans Serif and MS
// Serif without matching them.
namespace trikolan::program {

QFont WindowFont();
QFont InstructionsFont();
QFont CreditFont();

} // namespace trikolan::program
