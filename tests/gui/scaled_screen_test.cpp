// The window on a 1920x1080 screen at a scale factor of 2 (set by the test's
// environment), where its designed place (255, 175) would put its lower part off the screen.
#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include "Patience.h"
#include "Window.h"

class ScaledScreenTest : public GuiTest {
    Q_OBJECT

private slots:
    void initTestCase() {
        GuiTest::initTestCase();
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 960, 540));
    }

    void wholeWindowIsOnTheScreen() {
        Window window;
        TForm1& form = *window.form;
        const QRect available = form.screen()->availableGeometry();
        // Under a window manager the frame arrives after the first showing; a frame corner
        // in device pixels may round either way at this scale.
        QTRY_VERIFY2_WITH_TIMEOUT(available.contains(form.frameGeometry()),
                                  qPrintable(QDebug::toString(form.frameGeometry())), Patience());
        TRY_VERIFY(qAbs(form.frameGeometry().bottom() - available.bottom()) <= 1);
        QVERIFY(qAbs(form.frameGeometry().left() - 255) <= 1);
        QCOMPARE(form.size(), QSize(651, 442));
    }

    void pictureIsDrawnFromItsDoubleRendition() {
        Window window;
        QLabel& picture = *window.form->Image1;
        QCOMPARE(picture.pixmap().devicePixelRatio(), 2.0);
        QCOMPARE(picture.pixmap().deviceIndependentSize(), QSizeF(99, 90));

        const QImage shown = picture.grab().toImage();
        const QImage rendition(":/images/Image1@2x.png");
        QCOMPARE(rendition.size(), QSize(198, 180));
        // The label is 86 high: the lowest rows of the picture are clipped.
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < rendition.width(); ++x)
                if (shown.pixel(x, y) != rendition.pixel(x, y))
                    QFAIL(qPrintable(QString("pixel (%1, %2) differs from the rendition").arg(x).arg(y)));
    }

    void programIconComesInEverySize() {
        const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
        for (const int size : {TRIKOLAN_ICON_SIZES})
            QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
    }
};

QTEST_MAIN(ScaledScreenTest)
#include "scaled_screen_test.moc"
