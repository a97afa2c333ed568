// The window and a long box on screens far from the usual one, as the test's surroundings
// set them: a wide screen at a scale of 1, small screens at scales where the window cannot
// fit on them.
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QtMath>

#include "ModalAnswerer.h"
#include "Patience.h"
#include "Window.h"
#include "XServer.h"
#include "widgets/EditField.h"

namespace {

bool Framed(const QWidget& window) {
    return !qEnvironmentVariableIsSet("TRIKOLAN_WINDOW_MANAGER") ||
           !xserver::Property(window.winId(), "_NET_FRAME_EXTENTS").isEmpty();
}

// In the screen's pixels, for a screen at the origin.
QRect InPixels(const QRect& logical, qreal ratio) {
    return {(QPointF(logical.topLeft()) * ratio).toPoint(), (QSizeF(logical.size()) * ratio).toSize()};
}

// Where a widget of a window is on the screen, in the screen's pixels.
QRect OnTheXServer(const QWidget& widget) {
    const QPoint window = xserver::Geometry(widget.window()->winId()).topLeft();
    return InPixels({widget.mapTo(widget.window(), QPoint()), widget.size()}, widget.devicePixelRatioF())
        .translated(window);
}

// Where a box and its parts are, in the screen's pixels as the X server has them.
struct BoxPlace {
    QRect text, frame, button, screen, available;
    int letter = 0;
    // A device-independent pixel, for the rounding at scales above 1.
    int pixel = 1;
};

BoxPlace Measure(const QMessageBox& box) {
    BoxPlace place;
    const qreal ratio = box.devicePixelRatioF();
    place.pixel = qCeil(ratio);
    place.frame = xserver::Frame(box.winId());
    for (const QLabel* label : box.findChildren<QLabel*>())
        if (label->isVisible() && label->text().contains("WWW")) {
            place.text = OnTheXServer(*label);
            place.letter = qCeil(QFontMetrics(label->font()).horizontalAdvance('W') * ratio);
        }
    place.button = OnTheXServer(*box.button(QMessageBox::Ok));
    place.screen = InPixels(box.screen()->geometry(), ratio);
    place.available = InPixels(box.screen()->availableGeometry(), ratio);
    return place;
}

// What is wrong with the box's place, if anything.
QString Misplaced(const BoxPlace& place) {
    if (!place.available.contains(place.frame))
        return "the box " + QDebug::toString(place.frame) + " is not on " + QDebug::toString(place.available);
    if (!place.available.contains(place.button))
        return "the button " + QDebug::toString(place.button) + " is not on " +
               QDebug::toString(place.available);
    const QRect centred =
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, place.frame.size(), place.screen);
    const QPoint offset = place.frame.topLeft() - centred.topLeft();
    if (place.available.contains(centred) &&
        (qAbs(offset.x()) > place.pixel || qAbs(offset.y()) > place.pixel))
        return "the box " + QDebug::toString(place.frame) + " is not at " + QDebug::toString(centred);
    return {};
}

} // namespace

class ScreenSizesTest : public GuiTest {
    Q_OBJECT

private slots:
    // Where the window is larger than the screen, its top-left corner is on it, with the
    // title bar.
    void windowFrameBeginsOnTheScreen() {
        Window window;
        TForm1& form = *window.form;
        TRY_VERIFY(Framed(form));
        const QRect screen = InPixels(form.screen()->geometry(), form.devicePixelRatioF());
        QRect frame;
        TRY_VERIFY2(screen.contains((frame = xserver::Frame(form.winId())).topLeft()),
                    qPrintable(QDebug::toString(frame)));
        QCOMPARE(form.size(), QSize(651, 442));
    }

    // Half the screen's width at most, frame and all, however broad its letters, and
    // centred as Qt centres a rectangle on the screen; never higher than the screen, its
    // button always on it.
    void longBoxIsWrappedAtHalfTheScreenAndCentred() {
        Window window;
        TForm1& form = *window.form;
        form.Edit1->setText(QString(3000, 'W'));
        ModalAnswerer answerer;
        BoxPlace place;
        answerer.whileBoxOpen = [&](QMessageBox& box) {
            // The window manager may frame the box after it has settled.
            QString misplaced;
            TRY_VERIFY2(Framed(box) && (misplaced = Misplaced(place = Measure(box))).isEmpty(),
                        qPrintable(misplaced));
        };
        form.Button1->click();
        QCOMPARE(answerer.boxes.size(), 1);

        const int half = place.screen.width() / 2;
        QCOMPARE_LE(place.frame.width(), half + place.pixel);
        QCOMPARE_GT(place.frame.width(), half - 2 * place.letter);
    }
};

QTEST_MAIN(ScreenSizesTest)
#include "screen_sizes_test.moc"
