/*
 * Drives and inspects windows from outside Qt, mostly by running xdotool, xprop and xwininfo and
 * parsing what they print. Failed queries come back as empty texts, zeros or empty rectangles, so
 * callers can simply poll again. Geometry is the base for Frame, which adds the window manager's
 * borders, and the two placement checks compare these pixel values with Qt's logical ones. Only
 * TellOfGeometry speaks to the X server over a connection of its own.
 */
#include "XServer.h"

#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <cstdlib>
#include <memory>

#include "Patience.h"

#include <xcb/xcb.h>

namespace xserver {

namespace {

// A program that cannot start or does not finish within the bound gives an empty text; the exit
// code is not looked at.
QString Output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(Patience()))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

bool Xdotool(const QStringList& arguments) {
    return QProcess::execute("xdotool", arguments) == 0;
}

bool PointAt(const QWidget& widget, QPoint point) {
    const QPoint global = widget.mapToGlobal(point);
    return Xdotool({"mousemove", "--sync", QString::number(global.x()), QString::number(global.y())});
}

bool ClickAt(quint64 window, QPoint point) {
    return Xdotool({"mousemove", "--window", QString::number(window), QString::number(point.x()),
                    QString::number(point.y()), "click", "1"});
}

// For a property that is not set, xprop prints no type in parentheses, so nothing matches and the
// result is empty.
QString Property(quint64 window, const QString& name) {
    // NAME(TYPE) = value, or NAME(WINDOW): window id # 0x...
    static const QRegularExpression form(R"(^[^(]+\([^)]*\)(?: = |: )(.*)$)");
    return form.match(Output("xprop", {"-id", QString::number(window), name})).captured(1);
}

QRect Geometry(quint64 window) {
    const QString info = Output("xwininfo", {"-id", QString::number(window)});
    // A line that is not found counts as 0, so a window that cannot be queried has an empty
    // rectangle at the origin. The sign allows for windows beyond the left or top edge.
    const auto value = [&](const QString& name) {
        const QRegularExpression line("^\\s*" + QRegularExpression::escape(name) + ":\\s+(-?\\d+)$",
                                      QRegularExpression::MultilineOption);
        return line.match(info).captured(1).toInt();
    };
    return {value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height")};
}

QRect Frame(quint64 window) {
    const QRect client = Geometry(window);
    const QStringList extents = Property(window, "_NET_FRAME_EXTENTS").split(", ");
    if (extents.size() != 4)
        return client;
    // The extents come as left, right, top, bottom. With "1, 1, 30, 1", a client of 400x300 at
    // (100, 130) has a frame of 402x331 at (99, 100).
    return client.adjusted(-extents[0].toInt(), -extents[2].toInt(), extents[1].toInt(), extents[3].toInt());
}

bool TellOfGeometry(quint64 window, const QRect& geometry) {
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(nullptr, nullptr), &xcb_disconnect);
    if (xcb_connection_has_error(connection.get()))
        return false;
    xcb_configure_notify_event_t event{};
    event.response_type = XCB_CONFIGURE_NOTIFY;
    event.event = event.window = static_cast<xcb_window_t>(window);
    event.x = static_cast<int16_t>(geometry.x());
    event.y = static_cast<int16_t>(geometry.y());
    event.width = static_cast<uint16_t>(geometry.width());
    event.height = static_cast<uint16_t>(geometry.height());
    // This reaches the clients that listen for structure changes on the window; the window itself
    // does not move.
    xcb_send_event(connection.get(), 0, event.window, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    // Once the X server has answered a later request, it has sent the event on.
    const std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> answer(
        xcb_get_input_focus_reply(connection.get(), xcb_get_input_focus(connection.get()), nullptr),
        &std::free);
    return answer != nullptr;
}

// Qt's logical coordinates keep each screen's top-left corner where it is in pixels and
// scale from there.
bool KnowsItsPlace(const QWidget& window) {
    const QPoint origin = window.screen()->geometry().topLeft();
    // On a screen at (1920, 0) with ratio 2, a window at (2020, 50) is 100 and 50 from the corner,
    // which gives (2120, 100) in pixels.
    const QPointF scaled =
        QPointF(window.geometry().topLeft() - origin) * window.devicePixelRatioF() + origin;
    const QPoint actual = Geometry(window.winId()).topLeft();
    // A fractional ratio can leave the two a rounding step apart, hence the pixel of tolerance.
    return qAbs(scaled.x() - actual.x()) <= 1 && qAbs(scaled.y() - actual.y()) <= 1;
}

bool CentredOnItsScreen(const QWidget& window) {
    const QRect frame = Frame(window.winId());
    const QRect screen = window.screen()->geometry();
    // Only the size is scaled, as the corner is already in pixels: 1280x720 at ratio 1.5 becomes
    // 1920x1080, the unit that the frame is in.
    const QRect inPixels(screen.topLeft(), (QSizeF(screen.size()) * window.devicePixelRatioF()).toSize());
    const QRect centred = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, frame.size(), inPixels);
    return (frame.topLeft() - centred.topLeft()).manhattanLength() <= 1;
}

// The first number says which of the two following lists count, and a list that begins
// with bit 1 names what is left out rather than what is offered.
bool MotifOffers(const QString& hints, Motif::List list, unsigned bit) {
    const QStringList numbers = hints.split(", ");
    // A window without the hints restricts nothing, so everything counts as offered; the same
    // holds below for a list not marked as valid.
    if (numbers.size() < 3)
        return true;
    const unsigned valid = numbers[0].toUInt(nullptr, 16);
    const unsigned value = numbers[1 + list].toUInt(nullptr, 16);
    if (!(valid & (1u << list)))
        return true;
    // With 0x2c, bit 1 is clear and the list names what is offered: Minimise (0x8) is, Maximise
    // (0x10) is not. With 0x11, bit 1 is set, so Maximise is left out and Minimise is offered.
    return bool(value & 1u) != bool(value & bit);
}

QString SizeHints(quint64 window) {
    return Output("xprop", {"-id", QString::number(window), "WM_NORMAL_HINTS"});
}

bool Viewable(quint64 window) {
    return Output("xwininfo", {"-id", QString::number(window)}).contains("Map State: IsViewable");
}

quint64 FocusedWindow() {
    return Output("xdotool", {"getwindowfocus"}).toULongLong();
}

quint64 ProgramWindow(qint64 processId, const QString& name) {
    // A process that has ended has the id 0, which xdotool takes for any window.
    if (processId <= 0)
        return 0;
    const QString found =
        Output("xdotool", {"search", "--onlyvisible", "--pid", QString::number(processId), "--name", name});
    // Several windows can match, one a line; the first is taken, and an empty answer becomes 0.
    return found.section('\n', 0, 0).toULongLong();
}

QList<quint64> ShownWindows(qint64 processId) {
    QList<quint64> windows;
    const QString found = Output("xdotool", {"search", "--onlyvisible", "--pid", QString::number(processId)});
    // Splitting an empty answer would otherwise yield one empty line, and so a window 0.
    for (const QString& line : found.split('\n', Qt::SkipEmptyParts))
        windows << line.toULongLong();
    return windows;
}

} // namespace xserver
