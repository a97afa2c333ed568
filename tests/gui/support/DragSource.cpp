// Another program that drags a text onto the screen, as a user drags a selection out of a
// text editor: its window starts the drag when the mouse is pressed on it, says "dragging"
// on its output then, and when the drag has ended "taken" or "refused". It goes on running
// until ended, since the window the text was dropped on reads it from here.
//   drag_source TEXT
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>

#include <cstdio>

namespace {

class DragSource : public QLabel {
public:
    explicit DragSource(const QString& text)
        : QLabel(text) {}

protected:
    void mousePressEvent(QMouseEvent* /*event*/) override {
        auto* drag = new QDrag(this);
        auto* dragged = new QMimeData;
        dragged->setText(text());
        drag->setMimeData(dragged);
        Say("dragging");
        Say(drag->exec(Qt::CopyAction) == Qt::IgnoreAction ? "refused" : "taken");
    }

private:
    static void Say(const char* what) {
        std::printf("%s\n", what);
        std::fflush(stdout);
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    DragSource source(QApplication::arguments().value(1));
    source.setWindowTitle("trikolan-drag-source");
    source.setTextFormat(Qt::PlainText);
    source.setGeometry(800, 700, 120, 60);
    source.show();
    return QApplication::exec();
}
