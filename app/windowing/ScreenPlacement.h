#pragma once

#include <QPoint>
#include <QRect>

#include <functional>

class QScreen;
class QWidget;

namespace trikolan::windowing {

// The window's frame, as far as it is known: where the X server has it once the window
// manager has framed the window, each edge rounded outwards to whole device-independent
// pixels, else what Qt makes of it. While a window manager builds its frame, Qt may
// report a frame smaller than the window (1 by 1 under openbox and KWin): the window then
// counts as having no frame yet, as does one on X that no window manager has framed: after
// a late word of an earlier size, Qt takes the difference for a frame.
QRect FrameOf(const QWidget& window);

// The part of the screen left free for windows. Just after a monitor changes, Qt may
// still report the area the window manager left free on the monitor before.
QRect FreeArea(const QScreen& screen);

// Where a window frame goes so that the whole of it lies on the available area: moved
// just enough along each axis where it sticks out, not moved where it fits. A frame
// larger than the area keeps its top-left corner, with the title bar, on it.
QPoint FittedPosition(const QRect& frame, const QRect& available);

// Puts the outer top-left corner of the window's frame at its designed place, or moved
// just enough that the whole frame stays on the screen (a scale factor scales the place
// too). The frame is checked again once the window manager has framed the window, and
// brought back onto the screens whenever they change.
void PlaceOnScreen(QWidget& window, QPoint designed);

// Puts the window's frame in the middle of the screen, as Qt centres a rectangle in
// another, or moved just enough to lie on its available area.
void CentreOnScreen(QWidget& window, const QScreen& screen);

// Runs `refit` while the window is shown whenever a monitor comes or goes or changes its
// size, place or the area it leaves free for windows: with or without a window manager,
// nothing else brings back a window that the change has left off every monitor.
void RefitOnScreenChanges(QWidget& window, std::function<void()> refit);

// Runs `place` when the window shows and again as the window manager frames it, until Qt
// knows the frame.
void PlaceOnceFramed(QWidget& window, std::function<void()> place);

// Keeps a window of fixed size at that size, in device-independent pixels, on every screen
// it is moved to, and runs `rescaled` there for what is drawn for one scale factor alone.
// Qt would keep the size in device pixels: on a screen of twice the scale the window would
// show a quarter of its content.
void KeepSizeOnEveryScreen(QWidget& window, std::function<void()> rescaled);

} // namespace trikolan::windowing
