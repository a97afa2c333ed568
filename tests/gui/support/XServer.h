#pragma once

#include <QList>
#include <QPoint>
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

// The window that has the X input focus.
quint64 FocusedWindow();

// The program's main window, or another window of its named to match the pattern, once a
// process of its own shows it; 0 until then.
quint64 ProgramWindow(qint64 processId, const QString& name = QStringLiteral("^Trikolan 1.0$"));

// The windows a process shows.
QList<quint64> ShownWindows(qint64 processId);

} // namespace xserver
