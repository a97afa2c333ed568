// The window as a client of a Wayland compositor: it comes up at its fixed size, with the
// fixed size handed to the compositor as its least and greatest size.
#include <QTest>
#include <QWindow>

#include "Patience.h"
#include "Unit1.h"
#include "desktop/Application.h"

class WaylandTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        trikolan::desktop::SetUpApplication(*qApp);
        QCOMPARE(QGuiApplication::platformName(), "wayland");
    }

    void windowKeepsItsFixedSize() {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form, Patience()));
        const QWindow& window = *form.windowHandle();
        QCOMPARE(window.title(), "Trikolan 1.0");
        QCOMPARE(window.size(), QSize(651, 442));
        QCOMPARE(window.minimumSize(), QSize(651, 442));
        QCOMPARE(window.maximumSize(), QSize(651, 442));
        QVERIFY(!(window.flags() & Qt::WindowMaximizeButtonHint));
    }
};

QTEST_MAIN(WaylandTest)
#include "wayland_test.moc"
