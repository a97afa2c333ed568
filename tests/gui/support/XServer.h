#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

// Real input through the X server's XTEST extension, as keyboard and mouse make it, and
// what the X server holds about a window.
namespace xserver {

// Runs xdotool; true when it succeeded.
bool Xdotool(const QStringList& arguments);

// The pointer over a point of a widget, in the widget's own coordinates.
bool PointAt(const QWidget& widget, QPoint point);

// A click of the left button at a point of a window's client area.
bool ClickAt(quint64 window, QPoint point);

// The value of a window property as xprop prints it, or an empty text when the window
// has none.
QString Property(quint64 window, const QString& name);

// Where the X server has a window on the screen, and its size, in the screen's pixels.
QRect Geometry(quint64 window);

// Where the X server has a window's frame, as the window manager tells its extents, in
// the screen's pixels; the window itself where it has no frame.
QRect Frame(quint64 window);

// Tells the window, as a window manager tells it where it is, that it has a place and size,
// in the screen's pixels, whatever the X server has: as the word of an earlier size that
// reaches the window late. True once the X server has passed it on.
bool TellOfGeometry(quint64 window, const QRect& geometry);

// Whether Qt has taken in where the X server has the window: a window manager moves a
// window a moment after it shows, and Qt learns of it a moment later still.
bool KnowsItsPlace(const QWidget& window);

// Whether the window's frame, as the X server has it, is in the middle of the window's
// screen as Qt centres a rectangle in another, to a pixel.
bool CentredOnItsScreen(const QWidget& window);

// The bits of the Motif hints, _MOTIF_WM_HINTS, that tell what a window offers.
struct Motif {
    enum List { Functions = 0, Decorations = 1 };
    enum Function : unsigned { Resize = 1u << 1, Minimise = 1u << 3, Maximise = 1u << 4 };
    enum Decoration : unsigned {
        ResizeHandles = 1u << 2,
        MinimiseButton = 1u << 5,
        MaximiseButton = 1u << 6
    };
};

// Whether the Motif hints, as xprop prints them, offer a function or a decoration.
bool MotifOffers(const QString& hints, Motif::List list, unsigned bit);

// What xprop prints of the window's size hints, WM_NORMAL_HINTS.
QString SizeHints(quint64 window);

// Whether the window is mapped and all its parents are: a window manager drops requests
// for a window it has not mapped yet.
bool Viewable(quint64 window);

// The window that has the X input focus.
quint64 FocusedWindow();

// The program's main window, or another window of its named to match the pattern, once a
// process of its own shows it; 0 until then.
quint64 ProgramWindow(qint64 processId, const QString& name = QStringLiteral("^Trikolan 1.0$"));

// The windows a process shows.
QList<quint64> ShownWindows(qint64 processId);

} // namespace xserver
