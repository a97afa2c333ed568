// The window on two monitors side by side, LEFT at a scale factor of 1 and RIGHT at 2, as
// with-x.sh sets them up for this test; the window is moved from one to the other through
// the X server, as a user drags it.
#include <QLabel>
#include <QScreen>
#include <QTest>

#include "Patience.h"
#include "Window.h"
#include "XServer.h"

namespace {

QSize SizeOnTheXServer(const QWidget& window) {
    return xserver::Geometry(window.winId()).size();
}

void MoveThroughTheXServer(const QWidget& window, QPoint to) {
    QVERIFY(xserver::Xdotool(
        {"windowmove", QString::number(window.winId()), QString::number(to.x()), QString::number(to.y())}));
}

} // namespace

class MonitorsTest : public GuiTest {
    Q_OBJECT

private slots:
    void initTestCase() {
        GuiTest::initTestCase();
        const QList<QScreen*> screens = QGuiApplication::screens();
        QCOMPARE(screens.size(), 2);
        QCOMPARE(screens[0]->name(), "LEFT");
        QCOMPARE(screens[0]->devicePixelRatio(), 1.0);
        QCOMPARE(screens[1]->name(), "RIGHT");
        QCOMPARE(screens[1]->devicePixelRatio(), 2.0);
    }

    void windowKeepsItsSizeAndPictureOnEitherMonitor() {
        Window window;
        TForm1& form = *window.form;
        QCOMPARE(form.screen()->name(), "LEFT");
        QCOMPARE(SizeOnTheXServer(form), QSize(651, 442));

        MoveThroughTheXServer(form, {1400, 100});
        TRY_COMPARE(form.screen()->name(), "RIGHT");
        TRY_COMPARE(SizeOnTheXServer(form), QSize(1302, 884));
        QCOMPARE(form.size(), QSize(651, 442));
        QCOMPARE(form.minimumSize(), form.maximumSize());
        TRY_COMPARE(form.Image1->pixmap().devicePixelRatio(), 2.0);
        QCOMPARE(form.Image1->pixmap().deviceIndependentSize(), QSizeF(99, 90));

        MoveThroughTheXServer(form, {100, 100});
        TRY_COMPARE(form.screen()->name(), "LEFT");
        TRY_COMPARE(SizeOnTheXServer(form), QSize(651, 442));
        QCOMPARE(form.size(), QSize(651, 442));
        TRY_COMPARE(form.Image1->pixmap().devicePixelRatio(), 1.0);
    }
};

// The scale factors are the environment's before the application starts.
int main(int argc, char** argv) {
    qputenv("QT_SCREEN_SCALE_FACTORS", "LEFT=1;RIGHT=2");
    QApplication application(argc, argv);
    MonitorsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "monitors_test.moc"
