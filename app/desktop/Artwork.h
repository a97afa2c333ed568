#pragma once

#include <QIcon>
#include <QPixmap>

namespace trikolan::desktop {

// The program's icon in every size the desktop asks for.
QIcon ProgramIcon();

// The window's photograph at its layout size of 99 by 90, drawn from the rendition that
// suits a screen of the given device pixel ratio.
QPixmap Photograph(qreal devicePixelRatio);

} // namespace trikolan::desktop
