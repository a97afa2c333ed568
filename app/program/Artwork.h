#pragma once

#include <QIcon>
#include <QPixmap>

namespace trikolan::program {

// The program's icon in every size the desktop asks for.
QIcon ProgramIcon();

// The window's photograph at its layout size of 99 by 90 for a screen of the given device
// pixel ratio: the normal rendition at a ratio of 1, else the double one brought to the
// screen's pixels, which is sharper at any ratio than the normal one enlarged (what Qt
// would draw between 1 and 2).
QPixmap Photograph(qreal devicePixelRatio);

} // namespace trikolan::program
