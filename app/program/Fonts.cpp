/*
 * Builds the window's fonts from family lists tried in order, sized in pixels so that the text
 * keeps its size whatever the screen's logical resolution.
 */
#include "program/Fonts.h"

#include <QStringList>

namespace trikolan::program {

namespace {

QFont FontOf(const QStringList& families, int pixelSize) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

QFont WindowFont() {
    return FontOf({"MS Sans Serif", "Liberation Sans"}, 11);
}

QFont InstructionsFont() {
    return FontOf({"Courier New", "Liberation Mono"}, 11);
}

QFont CreditFont() {
    return FontOf({"MS Serif", "Liberation Serif"}, 9);
}

} // namespace trikolan::program
