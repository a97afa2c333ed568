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
        TRY_VERIFY2(available.contains(form.frameGeometry()),
                    qPrintable(QDebug::toString(form.frameGeometry())));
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

    // The window icon carries its pixels built in: each size as its file has it.
    void programIconComesInEverySizeAsDrawn() {
        const QIcon icon = QApplication::windowIcon();
        for (const int size : {TRIKOLAN_ICON_SIZES}) {
            const QString file = QString(TRIKOLAN_IMAGES "/trikolan-%1.png").arg(size);
            QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(file));
            const QImage drawn = QImage(file).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QVERIFY2(!drawn.isNull(), qPrintable(file));
            const QImage carried = icon.pixmap(QSize(size, size), 1.0)
                                       .toImage()
                                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QVERIFY2(carried == drawn, qPrintable(file));
        }
    }
};

QTEST_MAIN(ScaledScreenTest)
#include "scaled_screen_test.moc"
