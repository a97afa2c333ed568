// The window and its boxes when the monitors change under them, as xrandr changes them on
// two monitors side by side set up by with-x.sh. Each change is undone after the test that
// made it.
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <algorithm>

#include "ModalAnswerer.h"
#include "Patience.h"
#include "Window.h"
#include "XServer.h"
#include "widgets/EditField.h"

namespace {

struct ScreenChange {
    // Where the window is moved before the change: on the screen before, off it after.
    QPoint windowAt;
    QList<QStringList> make;
    QList<QStringList> undo;
};

void Run(const QList<QStringList>& commands) {
    for (const QStringList& command : commands)
        QVERIFY2(QProcess::execute(command.first(), command.mid(1)) == 0, qPrintable(command.join(' ')));
}

QString Screens() {
    QStringList screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->name() + " " + QDebug::toString(screen->geometry()) + " free " +
                       QDebug::toString(screen->availableGeometry());
    return screens.join(", ");
}

// The monitors as the X server has them, in its pixels.
QList<QRect> Monitors() {
    QProcess xrandr;
    xrandr.start("xrandr", {"--listmonitors"});
    QList<QRect> monitors;
    if (!xrandr.waitForFinished(Patience()))
        return monitors;
    static const QRegularExpression monitor(R"( (\d+)/\d+x(\d+)/\d+\+(\d+)\+(\d+) )");
    for (auto match = monitor.globalMatch(QString::fromUtf8(xrandr.readAllStandardOutput()));
         match.hasNext();) {
        const auto found = match.next();
        monitors << QRect(found.captured(3).toInt(), found.captured(4).toInt(), found.captured(1).toInt(),
                          found.captured(2).toInt());
    }
    return monitors;
}

// What is wrong with where the X server has the window, if anything: its whole frame lies
// on one monitor, and in the area that monitor leaves free for windows.
QString OffTheScreens(const QWidget& window) {
    const QRect frame = xserver::Frame(window.winId());
    const QList<QRect> monitors = Monitors();
    const bool onAMonitor = std::any_of(monitors.begin(), monitors.end(),
                                        [&](const QRect& monitor) { return monitor.contains(frame); });
    const QList<QScreen*> screens = QGuiApplication::screens();
    const bool free = std::any_of(screens.begin(), screens.end(), [&](const QScreen* screen) {
        return screen->availableGeometry().contains(frame);
    });
    if (onAMonitor && free)
        return {};
    return QDebug::toString(frame) + " is on none of " + QDebug::toString(monitors) + " or of " + Screens();
}

// A monitor as xrandr takes it: pixels/millimetres at 96 dpi, and the place.
QString MonitorGeometry(const QRect& pixels) {
    return QString("%1/%2x%3/%4+%5+%6")
        .arg(pixels.width())
        .arg(pixels.width() * 254 / 960)
        .arg(pixels.height())
        .arg(pixels.height() * 254 / 960)
        .arg(pixels.x())
        .arg(pixels.y());
}

// The right one of two monitors side by side goes, with the window on it. Qt 6.4 misses a
// monitor replaced by a smaller one at once where no output shows it, as xrandr does on
// Xvfb, and takes the work area from the root window only where a window manager says it
// keeps one.
ScreenChange MonitorGoes() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    const QString right = screens[1]->name();
    const QRect before = screens[1]->geometry();
    return {before.topLeft() + QPoint(120, 400),
            {{"xrandr", "--delmonitor", right}},
            {{"xrandr", "--setmonitor", right, MonitorGeometry(before), "none"}}};
}

void ScreenChangeData() {
    QTest::addColumn<ScreenChange>("change");
    QTest::newRow("a monitor goes") << MonitorGoes();
}

class Undo {
public:
    explicit Undo(const ScreenChange& change)
        : m_change(change)
        , m_before(Screens()) {}
    ~Undo() {
        Run(m_change.undo);
        if (!QTest::qWaitFor([&] { return Screens() == m_before; }, Patience()))
            qWarning() << "the screens stayed" << Screens() << "instead of" << m_before;
    }
    Undo(const Undo&) = delete;
    Undo& operator=(const Undo&) = delete;

private:
    ScreenChange m_change;
    QString m_before;
};

bool Moved(QWidget& window, QPoint to) {
    const QString id = QString::number(window.winId());
    return xserver::Xdotool({"windowmove", id, QString::number(to.x()), QString::number(to.y())}) &&
           QTest::qWaitFor([&] { return xserver::Geometry(window.winId()).topLeft() != QPoint(); },
                           Patience()) &&
           QTest::qWaitFor([&] { return xserver::KnowsItsPlace(window); }, Patience());
}

} // namespace

Q_DECLARE_METATYPE(ScreenChange)

class ScreenChangesTest : public GuiTest {
    Q_OBJECT

private slots:
    void windowComesBackOntoTheScreen_data() { ScreenChangeData(); }
    void windowComesBackOntoTheScreen() {
        QFETCH(ScreenChange, change);
        Window window;
        TForm1& form = *window.form;
        QVERIFY(Moved(form, change.windowAt));
        const Undo undo(change);
        Run(change.make);
        QString off;
        TRY_VERIFY2((off = OffTheScreens(form)).isEmpty(), qPrintable(off));
        TRY_VERIFY(xserver::KnowsItsPlace(form));
        QCOMPARE(form.size(), QSize(651, 442));
    }

    void openBoxComesBackOntoTheScreen_data() { ScreenChangeData(); }
    void openBoxComesBackOntoTheScreen() {
        QFETCH(ScreenChange, change);
        Window window;
        TForm1& form = *window.form;
        QVERIFY(Moved(form, change.windowAt));
        QString off = "the box did not open";
        ModalAnswerer answerer;
        answerer.whileBoxOpen = [&](QMessageBox& box) {
            const Undo undo(change);
            Run(change.make);
            if (!QTest::qWaitFor([&] { return (off = OffTheScreens(box)).isEmpty(); }, Patience()))
                qWarning() << "the box stayed off the screens";
        };
        // A box opens where the pointer is, as wide as the screen lets it.
        QVERIFY(xserver::PointAt(form, form.rect().center()));
        form.Edit1->setText(QString(3000, 'W'));
        form.Button1->click();
        QCOMPARE(answerer.boxes.size(), 1);
        QVERIFY2(off.isEmpty(), qPrintable(off));
    }
};

QTEST_MAIN(ScreenChangesTest)
#include "screen_changes_test.moc"
