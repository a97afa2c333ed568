#include "XServer.h"

#include <QProcess>
#include <QRegularExpression>
#include <QWidget>

#include "Patience.h"

namespace xserver {

namespace {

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

QString Property(quint64 window, const QString& name) {
    // NAME(TYPE) = value, or NAME(WINDOW): window id # 0x...
    static const QRegularExpression form(R"(^[^(]+\([^)]*\)(?: = |: )(.*)$)");
    return form.match(Output("xprop", {"-id", QString::number(window), name})).captured(1);
}

quint64 FocusedWindow() {
    return Output("xdotool", {"getwindowfocus"}).toULongLong();
}

quint64 ProgramWindow(qint64 processId, const QString& name) {
    const QString found =
        Output("xdotool", {"search", "--onlyvisible", "--pid", QString::number(processId), "--name", name});
    return found.section('\n', 0, 0).toULongLong();
}

QList<quint64> ShownWindows(qint64 processId) {
    QList<quint64> windows;
    const QString found = Output("xdotool", {"search", "--onlyvisible", "--pid", QString::number(processId)});
    for (const QString& line : found.split('\n', Qt::SkipEmptyParts))
        windows << line.toULongLong();
    return windows;
}

} // namespace xserver
