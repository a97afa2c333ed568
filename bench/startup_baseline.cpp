// The baseline of the start-up benchmark: the program's controls, texts, fonts, style,
// picture and window icon built plainly with Qt Widgets alone, none of the program's code or
// libraries; or, with --empty, an empty window of the same size. --controls lists the
// controls and the icon's sizes and ends.
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QTextEdit>

#include <cstdio>
#include <cstring>

#include "WindowControls.h"
#include "program/IconPixels.h"

namespace {

// Families are tried in order, so a later one stands in where the first is not installed. The size
// is in pixels, so the text does not grow with the screen's dots per inch.
QFont FontOf(const QStringList& families, int pixelSize) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    return font;
}

void Label(QWidget* parent, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
}

// The caption sits 5 pixels lower than the top of its field: a top of 35 puts the caption at y 40
// and the field at y 35, both counted from the parent's corner.
void Measure(QWidget* parent, const QString& caption, const QString& text, int top, int fieldLeft) {
    Label(parent, caption, 10, top + 5);
    auto* field = new QLineEdit(text, parent);
    field->setGeometry(fieldLeft, top, 26, 21);
    field->setAccessibleName(caption);
}

// The returned panel covers the whole group box, title included, so controls placed on it count
// from the box's corner. The box needs its geometry before rect() is read.
QWidget* GroupPanel(QWidget* window, const QString& title, QRect geometry) {
    auto* group = new QGroupBox(title, window);
    group->setGeometry(geometry);
    auto* panel = new QWidget(group);
    panel->setGeometry(group->rect());
    return panel;
}

// The icon at the least a window must spend on it: its pixels built in, ready for the window
// system, as the program has them.
QIcon WindowIcon() {
    QIcon icon;
    for (const trikolan::program::IconRendition& rendition : trikolan::program::IconRenditions)
        icon.addPixmap(
            QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(rendition.pixels), rendition.size,
                                      rendition.size, QImage::Format_ARGB32_Premultiplied)));
    return icon;
}

void BuildControls(QWidget& window) {
    QWidget* foot = GroupPanel(&window, "Fußmaße", {5, 5, 151, 86});
    Measure(foot, "Umfang am Spann", "28", 10, 115);
    Measure(foot, "Höhe Schaft", "15", 35, 115);
    Measure(foot, "Fußlänge komplett", "25", 60, 115);
    QWidget* yarn = GroupPanel(&window, "Wolle", {165, 5, 136, 86});
    Measure(yarn, "Maschen / 10cm", "22", 10, 100);
    Measure(yarn, "Reihen / 10cm", "30", 35, 100);
    auto* text = new QTextEdit(&window);
    text->setGeometry(5, 95, 641, 341);
    text->setFont(FontOf({"Courier New", "Liberation Mono"}, 11));
    text->setReadOnly(true);
    int top = 5;
    for (const char* caption : {"Berechnen", "Drucken", "Ende"}) {
        (new QPushButton(caption, &window))->setGeometry(310, top, 101, 25);
        top += 30;
    }
    auto* bevel = new QFrame(&window);
    bevel->setGeometry(423, 3, 103, 91);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* picture = new QLabel(&window);
    picture->setGeometry(425, 5, 101, 86);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The size is in logical pixels: at a device pixel ratio of 2 the icon is asked for up to 198
    // by 180 device pixels.
    picture->setPixmap(QIcon(":/images/Image1.png").pixmap(QSize(99, 90), window.devicePixelRatioF()));
    picture->setAccessibleName("Foto");
    Label(&window, "Trikolan 1.0", 590, 5);
    Label(&window, "Sockenrechner", 565, 25);
    Label(&window, "von oben", 600, 40);
    auto* credit = new QLabel("frei für Handstrickerinnen", &window);
    credit->setFont(FontOf({"MS Serif", "Liberation Serif"}, 9));
    credit->move(530, 80);
    credit->adjustSize();
}

} // namespace

int main(int argc, char** argv) {
    const bool empty = argc == 2 && std::strcmp(argv[1], "--empty") == 0;
    const bool listControls = argc == 2 && std::strcmp(argv[1], "--controls") == 0;
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    QWidget window;
    window.setFixedSize(651, 442);
    // Where the program's window opens: what lies under the pointer there is drawn alike.
    window.move(255, 175);
    if (!empty) {
        QApplication::setStyle(QStyleFactory::create("Windows"));
        QApplication::setWindowIcon(WindowIcon());
        window.setWindowTitle("Trikolan 1.0");
        window.setFont(FontOf({"MS Sans Serif", "Liberation Sans"}, 11));
        BuildControls(window);
    }
    if (listControls) {
        for (const QString& control : trikolan::bench::Appearance(window))
            std::printf("%s\n", qPrintable(control));
        return 0;
    }
    window.show();
    // Active, its first field focused, as the program's window opens also where no window
    // manager activates it.
    window.activateWindow();
    return QApplication::exec();
}
