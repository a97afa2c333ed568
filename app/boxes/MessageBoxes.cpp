#include "boxes/MessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <utility>

#include "desktop/Application.h"
#include "widgets/MessageLabel.h"

namespace trikolan::boxes {

using desktop::ApplicationTitle;
using widgets::MessageLabel;

namespace {

QString WithFullStop(QString text) {
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        text += QLatin1Char('.');
    return text;
}

// A box that opens while a mouse button is held cancels that press: a press that moved
// the focus out of a field whose check shows a box reaches its control only after the
// box has gone, and must not become a click then; nor may its release, nor the context
// menu or the paste that it would bring, whatever the button.
class PressCanceller : public QObject {
public:
    static PressCanceller& Instance() {
        static auto* canceller = new PressCanceller(qApp);
        return *canceller;
    }

    void Arm() {
        m_window = QApplication::activeWindow();
        if (!m_window)
            return;
        m_swallowPress = m_swallowRelease = m_swallowMenu = true;
        for (auto* button : m_window->findChildren<QAbstractButton*>())
            button->setDown(false);
    }

    // The press under way is delivered as soon as the box's handler returns; a later
    // press is the user's next one.
    void Disarm() {
        QTimer::singleShot(0, this, [this] { m_swallowPress = m_swallowMenu = false; });
    }

private:
    explicit PressCanceller(QObject* parent)
        : QObject(parent) {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* receiver, QEvent* event) override {
        const auto* widget = qobject_cast<QWidget*>(receiver);
        if (!widget || !m_window || widget->window() != m_window)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            m_swallowRelease = m_swallowPress;
            return std::exchange(m_swallowPress, false);
        case QEvent::MouseButtonRelease:
            return std::exchange(m_swallowRelease, false);
        case QEvent::ContextMenu:
            // The menu that a right press asks for is part of that press.
            return static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse &&
                   std::exchange(m_swallowMenu, false);
        default:
            return false;
        }
    }

    QPointer<QWidget> m_window;
    bool m_swallowPress = false;
    bool m_swallowRelease = false;
    bool m_swallowMenu = false;
};

// A box lays its whole text out several times before it shows, which takes seconds for a
// pasted text of a million characters; no one reads that far, so the middle is left out.
QString Displayable(const QString& text) {
    constexpr qsizetype keep = 1000;
    if (text.size() <= 2 * keep + 1)
        return text;
    return text.left(keep) + QChar(0x2026) + text.right(keep);
}

// The screen a box opens on: the one the user is working on.
const QScreen& BoxScreen() {
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    return screen ? *screen : *QGuiApplication::primaryScreen();
}

// Qt's own label of a box guesses the text format and wraps at word boundaries only;
// the box shows its text in a label of ours in the same place instead.
void ShowTextInFull(QMessageBox& box, int wrapWidth) {
    auto* qtLabel = box.findChild<QLabel*>("qt_msgbox_label");
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!qtLabel || !grid)
        return;
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(qtLabel), &row, &column, &rowSpan, &columnSpan);
    qtLabel->hide();
    grid->addWidget(new MessageLabel(box.text(), wrapWidth, &box), row, column, rowSpan, columnSpan);
}

// A dialog of the window it speaks for, so that it stays with that window; as every
// dialog, it offers no minimise or maximise. Centred on the screen once its size is known.
class Box : public QMessageBox {
public:
    Box(Icon icon, const QString& text, QWidget* owner)
        : QMessageBox(icon, ApplicationTitle, QString(), Ok, owner) {
        // The text is shown as it stands: a pasted text is never taken for markup.
        setTextFormat(Qt::PlainText);
        setText(text);
        ShowTextInFull(*this, BoxScreen().geometry().width() / 2);
        // Application-modal: the main window takes no input while the box is open.
        setWindowModality(Qt::ApplicationModal);
        setDefaultButton(Ok);
        setEscapeButton(Ok);
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        // Qt caps a box at 1000 pixels; this one is as wide as its text needs.
        layout()->activate();
        const int width = layout()->totalMinimumSize().width();
        setFixedSize(width, layout()->totalHeightForWidth(width));
        move(BoxScreen().geometry().center() - rect().center());
    }
};

void Show(QMessageBox::Icon icon, const QString& text) {
    const bool pressUnderWay = QGuiApplication::mouseButtons() != Qt::NoButton;
    if (pressUnderWay)
        PressCanceller::Instance().Arm();
    Box box(icon, Displayable(text), QApplication::activeWindow());
    box.exec();
    if (pressUnderWay)
        PressCanceller::Instance().Disarm();
}

} // namespace

void ShowMessage(const QString& text) {
    Show(QMessageBox::NoIcon, text);
}

void ShowError(const QString& text) {
    Show(QMessageBox::Critical, WithFullStop(text));
}

} // namespace trikolan::boxes
