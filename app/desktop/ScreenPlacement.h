#pragma once

#include <QPoint>
#include <QRect>

#include <functional>

class QWidget;

namespace trikolan::desktop {

// Where a window frame goes so that the whole of it lies on the available area: moved
// just enough along each axis where it sticks out, not moved where it fits. A frame
// larger than the area keeps its top-left corner, with the title bar, on it.
QPoint FittedPosition(const QRect& frame, const QRect& available);

// Puts the outer top-left corner of the window's frame at its designed place, or moved
// just enough that the whole frame stays on the screen (a scale factor scales the place
// too). The frame is checked again once the window manager has framed the window.
void PlaceOnScreen(QWidget& window, QPoint designed);

// Keeps a window of fixed size at that size, in device-independent pixels, on every screen
// it is moved to, and runs `rescaled` there for what is drawn for one scale factor alone.
// Qt would keep the size in device pixels: on a screen of twice the scale the window would
// show a quarter of its content.
void KeepSizeOnEveryScreen(QWidget& window, std::function<void()> rescaled);

} // namespace trikolan::desktop
