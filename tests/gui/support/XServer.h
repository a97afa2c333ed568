#pragma once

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

// The value of a window property as xprop prints it, or an empty text when the window
// has none.
QString Property(quint64 window, const QString& name);

// Where the X server has a window on the screen, and its size, in the screen's pixels.
QRect Geometry(quint64 window);

// Whether Qt has taken in where the X server has the window: a window manager moves a
// window a moment after it shows, and Qt learns of it a moment later still.
bool KnowsItsPlace(const QWidget& window);

// The window that has the X input focus.
quint64 FocusedWindow();

// The program's main window once a process of its own shows it; 0 until then.
quint64 ProgramWindow(qint64 processId);

} // namespace xserver
