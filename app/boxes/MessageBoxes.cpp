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
#include "desktop/EndingSignals.h"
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

// A box that opens while a mouse button is held cancels that press. A press that moved the
// focus out of a field whose check shows a box reaches its control only after the box has
// gone: it must not press a button then, nor open the context menu that a right press
// brings. Its release reaches no control: Qt forgets where a press went once a modal
// window blocks the window.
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
        m_swallowPress = m_swallowMenu = true;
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
            return std::exchange(m_swallowPress, false);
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

// What a screen reader says for the icon: what it means.
QString IconMeaning(QMessageBox::Icon icon) {
    return icon == QMessageBox::Critical ? QStringLiteral("Fehler") : QString();
}

// Qt's button panel takes its first button for its focus proxy; a screen reader then hears
// the panel as focused beside OK. The panel takes no focus of its own, so no key reaches
// it either way.
void FocusOnlyTheButtons(QMessageBox& box) {
    if (auto* panel = box.findChild<QWidget*>("qt_msgbox_buttonbox"))
        panel->setFocusProxy(nullptr);
}

// A dialog of the window it speaks for, so that it stays with that window; as every
// dialog, it offers no minimise or maximise. Centred on the screen once its size is known.
class Box : public QMessageBox {
public:
    Box(Icon icon, const QString& text, QWidget* owner, QWidget* focusAfterwards)
        : QMessageBox(icon, ApplicationTitle, QString(), Ok, owner)
        , m_focusAfterwards(focusAfterwards) {
        // The text is shown as it stands, a pasted text never taken for markup, also by Qt's
        // own label, which shows it where ours cannot take its place.
        setTextFormat(Qt::PlainText);
        setText(text);
        ShowTextInFull(*this, BoxScreen().geometry().width() / 2);
        if (auto* iconLabel = findChild<QLabel*>("qt_msgboxex_icon_label"))
            iconLabel->setAccessibleName(IconMeaning(icon));
        // Application-modal: the main window takes no input while the box is open.
        setWindowModality(Qt::ApplicationModal);
        setDefaultButton(Ok);
        setEscapeButton(Ok);
        FocusOnlyTheButtons(*this);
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

    // A window manager may activate the window again as the box goes, before the box's
    // caller runs. Still inactive, the window takes the new focus silently; once active it
    // gives the focus straight to that control, not first to the one it last held.
    void hideEvent(QHideEvent* event) override {
        QMessageBox::hideEvent(event);
        if (m_focusAfterwards && !m_focusAfterwards->isActiveWindow())
            m_focusAfterwards->setFocus(Qt::OtherFocusReason);
    }

private:
    QPointer<QWidget> m_focusAfterwards;
};

void Show(QMessageBox::Icon icon, const QString& text, QWidget* focusAfterwards) {
    // Nobody is there to answer a box once a signal ends the program.
    if (desktop::Ending())
        return;
    const bool pressUnderWay = QGuiApplication::mouseButtons() != Qt::NoButton;
    if (pressUnderWay)
        PressCanceller::Instance().Arm();
    QPointer<QWidget> previouslyActive = QApplication::activeWindow();
    Box box(icon, Displayable(text), previouslyActive, focusAfterwards);
    box.exec();
    // As a window manager would: the window that was active before the box is again.
    if (previouslyActive)
        previouslyActive->activateWindow();
    if (pressUnderWay)
        PressCanceller::Instance().Disarm();
}

} // namespace

void ShowMessage(const QString& text, QWidget* focusAfterwards) {
    Show(QMessageBox::NoIcon, text, focusAfterwards);
}

void ShowError(const QString& text) {
    Show(QMessageBox::Critical, WithFullStop(text), nullptr);
}

} // namespace trikolan::boxes
