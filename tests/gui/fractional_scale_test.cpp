// The window at a scale factor between 1 and 2, set by the test's environment.
#include <QImage>
#include <QLabel>
#include <QTest>

#include <cstdlib>

#include "Window.h"

namespace {

// The mean difference of the colour channels over the part the two images share.
double Difference(const QImage& a, const QImage& b) {
    const int width = qMin(a.width(), b.width());
    const int height = qMin(a.height(), b.height());
    double sum = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * width * height);
}

QImage BroughtTo(const QString& rendition, QSize size) {
    return QImage(rendition).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

class FractionalScaleTest : public GuiTest {
    Q_OBJECT

private slots:
    void initTestCase() {
        GuiTest::initTestCase();
        const qreal ratio = qApp->devicePixelRatio();
        QVERIFY2(ratio > 1 && ratio < 2, qPrintable(QString::number(ratio)));
    }

    void pictureIsDrawnFromTheDoubleRendition() {
        Window window;
        QLabel& picture = *window.form->Image1;
        const qreal ratio = picture.devicePixelRatioF();
        const QPixmap shownPixmap = picture.pixmap();
        QCOMPARE(shownPixmap.devicePixelRatio(), ratio);
        QVERIFY(qAbs(shownPixmap.deviceIndependentSize().width() - 99) < 1);
        QVERIFY(qAbs(shownPixmap.deviceIndependentSize().height() - 90) < 1);

        // What the label shows, in the screen's pixels, is the double rendition reduced
        // rather than the normal one enlarged.
        const QImage shown = picture.grab().toImage();
        const QSize onScreen = shownPixmap.size();
        const double fromDouble = Difference(shown, BroughtTo(":/images/Image1@2x.png", onScreen));
        const double fromNormal = Difference(shown, BroughtTo(":/images/Image1.png", onScreen));
        QVERIFY2(fromDouble < fromNormal,
                 qPrintable(QString("%1 against %2").arg(fromDouble).arg(fromNormal)));
    }
};

QTEST_MAIN(FractionalScaleTest)
#include "fractional_scale_test.moc"
