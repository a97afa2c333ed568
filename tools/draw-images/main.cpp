// Paints the window's photograph (a pair of blue-grey hand-knitted socks crossed on a
// light wooden table, a ball of the same yarn in its paper band, a knitting needle) and
// the program icon (grey and yellow strokes on a transparent ground).
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const QColor Yarn(112, 131, 150);
const QColor YarnDark(74, 90, 108);
const QColor YarnLight(160, 176, 192);

// The grain follows the picture's own coordinates, so every rendition shows the same planks.
void PaintWood(QImage& image, int scale) {
    // The fixed seed makes runs repeat. One number is drawn per pixel in row order, so the
    // speckle, unlike the grain, differs between scales.
    QRandomGenerator random(7);
    for (int row = 0; row < image.height(); ++row) {
        const double y = double(row) / scale;
        const int plank = int(y) / 31;
        const double plankShade = plank % 2 ? -8 : 6;
        for (int column = 0; column < image.width(); ++column) {
            const double x = double(column) / scale;
            // The inner sine bends the grain lines; its plank term shifts them, so that the grain
            // breaks at each seam.
            const double grain = 10 * std::sin(x * 0.09 + 3 * std::sin(y * 0.21 + plank * 2.0)) +
                                 6 * std::sin(x * 0.31 + y * 0.05);
            const double noise = random.bounded(9) - 4;
            const double light = plankShade + grain + noise;
            // light stays between -28 and 26, so red runs from 186 to 240 and the bounds take
            // effect once the constants grow. Smaller factors for green and blue keep the bright
            // spots warm.
            image.setPixelColor(column, row,
                                QColor(qBound(0, int(214 + light), 255),
                                       qBound(0, int(180 + light * 0.9), 255),
                                       qBound(0, int(132 + light * 0.7), 255)));
        }
        // The seam overwrites the finished row. At scale 2 it takes the two rows y = 30 and 30.5,
        // so it stays one layout pixel thick.
        if (int(y) % 31 == 30)
            for (int column = 0; column < image.width(); ++column)
                image.setPixelColor(column, row, QColor(150, 116, 78));
    }
}

// A sock lying flat, cuff at the top, toe to the right, about 34 by 64 pixels.
QPainterPath SockOutline() {
    // The origin is the cuff's left corner, about which PaintSock turns the sock. PaintKnitTexture
    // has this path's extents built in: cuff to x 17, toe to x 40, sole at y 64.
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(17, 0);
    path.lineTo(17, 38);
    path.cubicTo(17, 46, 22, 48, 28, 48);
    path.lineTo(30, 48);
    path.cubicTo(38, 48, 40, 54, 40, 57);
    path.cubicTo(40, 61, 37, 64, 30, 64);
    path.lineTo(10, 64);
    path.cubicTo(2, 64, 0, 58, 0, 50);
    path.closeSubpath();
    return path;
}

void PaintKnitTexture(QPainter& painter, const QPainterPath& outline) {
    painter.save();
    painter.setClipPath(outline);
    painter.fillPath(outline, Yarn);
    // Stockinette: columns of small V stitches.
    painter.setPen(QPen(YarnLight, 0.8));
    // Both loops run past the outline, to x 42 and y 67, and leave the trimming to the clip path.
    for (double y = 7; y < 70; y += 3)
        for (double x = 0; x < 44; x += 3) {
            painter.drawLine(QPointF(x, y), QPointF(x + 1.5, y + 2));
            painter.drawLine(QPointF(x + 1.5, y + 2), QPointF(x + 3, y));
        }
    // Ribbed cuff.
    painter.fillRect(QRectF(0, 0, 17, 7), YarnDark);
    painter.setPen(QPen(YarnLight, 1));
    for (double x = 1.5; x < 17; x += 3)
        painter.drawLine(QPointF(x, 0), QPointF(x, 7));
    // Shade along the far edge for some roundness.
    QLinearGradient shade(0, 0, 40, 0);
    shade.setColorAt(0, QColor(255, 255, 255, 40));
    shade.setColorAt(1, QColor(0, 0, 0, 70));
    painter.fillPath(outline, shade);
    painter.restore();
    // The clip is gone by now; under it the outer half of this line would be cut away.
    painter.setPen(QPen(YarnDark, 1));
    painter.drawPath(outline);
}

void PaintSock(QPainter& painter, QPointF at, double angle) {
    painter.save();
    // Translating before rotating turns the sock about its own corner; the other way round, the
    // angle would swing its position about the picture's corner.
    painter.translate(at);
    painter.rotate(angle);
    // A soft shadow on the wood first.
    painter.fillPath(SockOutline().translated(1.5, 2), QColor(60, 40, 20, 70));
    PaintKnitTexture(painter, SockOutline());
    painter.restore();
}

void PaintBall(QPainter& painter, QPointF centre, double radius) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 40, 20, 80));
    painter.drawEllipse(centre + QPointF(2, 3), radius, radius * 0.9);
    // The highlight sits up and to the left, opposite the shadow's offset. For radius 14 the
    // gradient reaches 19.6 pixels from it, beyond which YarnDark continues.
    QRadialGradient body(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
    body.setColorAt(0, YarnLight);
    body.setColorAt(1, YarnDark);
    painter.setBrush(body);
    painter.drawEllipse(centre, radius, radius);
    painter.save();
    QPainterPath ball;
    ball.addEllipse(centre, radius, radius);
    painter.setClipPath(ball);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(YarnDark, 0.7));
    // Nine ellipses, shifted from -10 to 10, overlap as strands. They are taller than the ball, so
    // the clip cuts off their ends.
    for (int i = -4; i <= 4; ++i)
        painter.drawEllipse(centre + QPointF(i * 2.5, 0), radius * 0.45, radius * 1.1);
    // The paper band, with its printed lines.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(238, 228, 200));
    painter.drawRect(QRectF(centre.x() - radius, centre.y() - 4, 2 * radius, 8));
    painter.setPen(QPen(QColor(170, 60, 50), 1));
    painter.drawLine(QPointF(centre.x() - 5, centre.y() - 1), QPointF(centre.x() + 5, centre.y() - 1));
    painter.setPen(QPen(QColor(120, 110, 100), 0.6));
    painter.drawLine(QPointF(centre.x() - 4, centre.y() + 2), QPointF(centre.x() + 4, centre.y() + 2));
    painter.restore();
}

// Three strokes along the needle, each over the last: shadow, metal, then a thinner highlight that
// leaves the metal visible on both sides.
void PaintNeedle(QPainter& painter, QPointF from, QPointF to) {
    painter.setPen(QPen(QColor(60, 40, 20, 80), 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(from + QPointF(1, 2), to + QPointF(1, 2));
    painter.setPen(QPen(QColor(150, 154, 160), 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(from, to);
    painter.setPen(QPen(QColor(235, 238, 242), 0.8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(from, to);
}

// The photograph is 99 by 90 pixels in the layout; scale 2 draws it for high-density screens.
QImage Photograph(int scale) {
    // A new QImage holds undefined pixels; PaintWood must fill every one before anything is
    // painted on top.
    QImage image(99 * scale, 90 * scale, QImage::Format_RGB888);
    PaintWood(image, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    PaintNeedle(painter, QPointF(4, 84), QPointF(62, 58));
    PaintSock(painter, QPointF(10, 6), -18);
    PaintSock(painter, QPointF(30, 2), 22);
    PaintBall(painter, QPointF(80, 66), 14);
    return image;
}

// The icon, grey strokes of a sock with a yellow needle through it, drawn on a 32 by 32 grid.
struct Stroke {
    QPainterPath path;
    QColor colour;
    // In grid units, so it grows with the icon: 3 becomes 4.5 pixels at size 48.
    double width;
    // IconSvg knows round and otherwise writes butt, so a square cap would need a case there.
    Qt::PenCapStyle cap;
};

QPainterPath Line(QPointF from, QPointF to) {
    QPainterPath path(from);
    path.lineTo(to);
    return path;
}

std::vector<Stroke> IconStrokes() {
    // The path stays open at the top, from (9, 3) round to (17, 3), which leaves the cuff without
    // a line across its mouth.
    QPainterPath sock(QPointF(9, 3));
    sock.lineTo(9, 18);
    sock.cubicTo(9, 26, 14, 28, 20, 28);
    sock.lineTo(25, 28);
    sock.cubicTo(29, 28, 29, 22, 25, 21);
    sock.lineTo(20, 21);
    sock.cubicTo(17, 21, 17, 19, 17, 17);
    sock.lineTo(17, 3);
    // Painted in this order, so the needle crosses over the sock. The flat caps end the cuff band
    // exactly on the centre lines of the sock's sides, x 9 and 17.
    return {{sock, QColor(128, 128, 128), 3, Qt::RoundCap},
            {Line({9, 7}, {17, 7}), QColor(192, 192, 192), 2, Qt::FlatCap},
            {Line({4, 13}, {26, 5}), QColor(255, 215, 0), 2.5, Qt::RoundCap},
            {Line({25, 5.4}, {28, 4.3}), QColor(128, 128, 0), 1.5, Qt::RoundCap}};
}

// Up to 32 pixels the icon keeps the classic sixteen colours and hard edges; larger
// renditions are smoothed.
QImage Icon(int size) {
    const bool classic = size <= 32;
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, !classic);
    painter.scale(size / 32.0, size / 32.0);
    for (const Stroke& stroke : IconStrokes()) {
        painter.setPen(QPen(stroke.colour, stroke.width, Qt::SolidLine, stroke.cap, Qt::RoundJoin));
        painter.drawPath(stroke.path);
    }
    painter.end();
    if (!classic)
        return image;

    // All four stroke colours have an entry, and entry 0 takes the clear ground. A new stroke
    // colour needs one too, or it turns into its nearest neighbour.
    const QList<QRgb> colours{
        qRgba(0, 0, 0, 0),         qRgb(128, 128, 128),     qRgb(192, 192, 192),      qRgb(255, 215, 0),
        qRgb(128, 128, 0),         qRgb(96, 96, 96),        qRgb(160, 160, 160),      qRgb(224, 224, 224),
        qRgb(255, 240, 128),       qRgb(200, 170, 0),       qRgb(64, 64, 64),         qRgb(255, 255, 255),
        qRgba(128, 128, 128, 128), qRgba(255, 215, 0, 128), qRgba(192, 192, 192, 96), qRgb(0, 0, 0)};
    return image.convertToFormat(QImage::Format_Indexed8, colours, Qt::ThresholdDither);
}

QString SvgPathData(const QPainterPath& path) {
    QString data;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        // Qt stores a cubic as one curve element and two data elements. The latter get no letter,
        // so their points follow the C, as in "C9 26 14 28 20 28".
        const char* command = element.isMoveTo()    ? "M"
                              : element.isLineTo()  ? "L"
                              : element.isCurveTo() ? "C"
                                                    : "";
        data += QString("%1%2 %3 ").arg(command).arg(element.x).arg(element.y);
    }
    return data.trimmed();
}

// The same strokes as a scalable icon for the desktop's icon theme.
QByteArray IconSvg() {
    // The viewBox matches the strokes' grid, so path coordinates and widths go in unscaled.
    QString svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">\n";
    for (const Stroke& stroke : IconStrokes())
        svg += QString("  <path d=\"%1\" fill=\"none\" stroke=\"%2\" stroke-width=\"%3\" "
                       "stroke-linecap=\"%4\" stroke-linejoin=\"round\"/>\n")
                   .arg(SvgPathData(stroke.path), stroke.colour.name())
                   .arg(stroke.width)
                   .arg(stroke.cap == Qt::RoundCap ? "round" : "butt");
    svg += "</svg>\n";
    return svg.toUtf8();
}

bool Report(bool saved, const QString& path) {
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

bool Save(const QImage& image, const QString& path) {
    return Report(image.save(path), path);
}

bool Save(const QByteArray& text, const QString& path) {
    QFile file(path);
    // The && keeps an unopened file from being written to; a short write counts as a failure.
    return Report(file.open(QIODevice::WriteOnly) && file.write(text) == text.size(), path);
}

} // namespace

// The icon sizes of the desktop's hicolor theme (app/images/icon-sizes); the window icon
// carries them too.
constexpr int IconSizes[] = {TRIKOLAN_ICON_SIZES};

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    // The first failure stops the chain: later pictures are neither drawn nor written. Qt finds
    // the "@2x" file by itself beside the plain one on high-density screens.
    bool saved = Save(Photograph(1), folder.filePath("Image1.png")) &&
                 Save(Photograph(2), folder.filePath("Image1@2x.png")) &&
                 Save(IconSvg(), folder.filePath("trikolan.svg"));
    for (const int size : IconSizes)
        saved = saved && Save(Icon(size), folder.filePath(QString("trikolan-%1.png").arg(size)));
    return saved ? 0 : 1;
}
