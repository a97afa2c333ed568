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
#include <QWindow>

#include <algorithm>
#include <utility>

#include "boxes/MessageLabel.h"
#include "boxes/QtBoxParts.h"
#include "program/Application.h"
#include "program/EndingSignals.h"
#include "widgets/FocusFlow.h"
#include "windowing/FixedSize.h"
#include "windowing/Platform.h"
#include "windowing/ScreenPlacement.h"

namespace trikolan::boxes {

using program::ApplicationTitle;

namespace {

QString WithFullStop(QString text) {
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        text += QLatin1Char('.');
    return text;
}

// A box that opens while a mouse button is held cancels that press (see widgets/FocusFlow.h
// for the whole way from a refused value back to the field). A press that moved the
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

QString WithoutMiddle(const QString& text, qsizetype keep) {
    return text.left(keep) + QChar(0x2026) + text.right(keep);
}

// A box lays its whole text out several times before it shows, which takes seconds for a
// pasted text of a million characters; no one reads that far, so the middle is left out.
QString Displayable(const QString& text) {
    constexpr qsizetype keep = 1000;
    return text.size() <= 2 * keep + 1 ? text : WithoutMiddle(text, keep);
}

// The screen a box opens on: the one the user is working on.
const QScreen& BoxScreen() {
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    return screen ? *screen : *QGuiApplication::primaryScreen();
}

// Qt's own label of a box guesses the text format and wraps at word boundaries only;
// the box shows its text in a label of ours in the same place instead.
MessageLabel* ShowTextInFull(QMessageBox& box, int wrapWidth) {
    auto* qtLabel = qtparts::TextLabel(box);
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!qtLabel || !grid)
        return nullptr;
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(qtLabel), &row, &column, &rowSpan, &columnSpan);
    qtLabel->hide();
    auto* label = new MessageLabel(box.text(), wrapWidth, &box);
    grid->addWidget(label, row, column, rowSpan, columnSpan);
    return label;
}

// What a screen reader says for the icon: what it means.
QString IconMeaning(QMessageBox::Icon icon) {
    return icon == QMessageBox::Critical ? QStringLiteral("Fehler") : QString();
}

// Qt's button panel takes its first button for its focus proxy; a screen reader then hears
// the panel as focused beside OK. The panel takes no focus of its own, so no key reaches
// it either way.
void FocusOnlyTheButtons(QMessageBox& box) {
    if (auto* panel = qtparts::ButtonPanel(box))
        panel->setFocusProxy(nullptr);
}

// A dialog of the window it speaks for, so that it stays with that window; as every
// dialog, it offers no minimise or maximise. As wide as its text needs up to half the
// screen, frame included, where Qt would cap it at 1000 pixels whatever the screen, and
// centred on the screen once its size is known.
class Box : public QMessageBox {
public:
    Box(Icon icon, const QString& text, QWidget* owner, QWidget* focusAfterwards)
        : QMessageBox(icon, ApplicationTitle, QString(), Ok, owner)
        , m_screen(&BoxScreen())
        , m_focusAfterwards(focusAfterwards) {
        // The text is shown as it stands, a pasted text never taken for markup, also by Qt's
        // own label, which shows it where ours cannot take its place.
        setTextFormat(Qt::PlainText);
        setText(text);
        m_label = ShowTextInFull(*this, m_screen->geometry().width() / 2);
        if (auto* iconLabel = qtparts::IconLabel(*this))
            iconLabel->setAccessibleName(IconMeaning(icon));
        // Application-modal: the main window takes no input while the box is open.
        setWindowModality(Qt::ApplicationModal);
        setDefaultButton(Ok);
        setEscapeButton(Ok);
        FocusOnlyTheButtons(*this);
        windowing::DeclareFixedSize(*this, windowing::Minimising::NotOffered);
        windowing::PlaceOnceFramed(*this, [this] { FitToScreen(); });
        windowing::RefitOnScreenChanges(*this, [this] { FitToScreen(); });
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        // Its window's state, not the box's: on Wayland a minimised window never learns
        // it is, and only the request to minimise it shows.
        connect(windowHandle(), &QWindow::windowStateChanged, this, &Box::KeepInSight, Qt::UniqueConnection);
        FitToScreen();
    }

    // Qt sizes a box afresh on every layout request and change of font or style.
    bool event(QEvent* event) override {
        if (event->type() != QEvent::LayoutRequest)
            return QMessageBox::event(event);
        if (isVisible())
            FitToScreen();
        return true;
    }

    void changeEvent(QEvent* event) override {
        QMessageBox::changeEvent(event);
        const bool restyled = event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
                              event->type() == QEvent::ApplicationFontChange;
        if (restyled && isVisible())
            FitToScreen();
    }

    // A window manager may activate the window again as the box goes, before the box's
    // caller runs.
    void hideEvent(QHideEvent* event) override {
        QMessageBox::hideEvent(event);
        widgets::FocusFlow::GiveFocusAsBoxHides(m_focusAfterwards);
    }

private:
    // A box that some window manager or title bar has minimised all the same must not
    // leave its window blocked with nothing in sight: the window goes with it, as most
    // window managers take it, and the two come back together. Wayland lets no program
    // bring a minimised window back: there the box counts as answered.
    void KeepInSight(Qt::WindowState state) {
        if (state != Qt::WindowMinimized)
            return;
        if (windowing::CurrentWindowSystem() == windowing::WindowSystem::Wayland)
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        else if (parentWidget() && !parentWidget()->isMinimized())
            parentWidget()->showMinimized();
    }

    const QScreen& Screen() const { return m_screen ? *m_screen : *QGuiApplication::primaryScreen(); }

    // A box with its frame as high as the screen's area at most: where the text would
    // make it higher, more of the text's middle is left out. Fitted from the whole text
    // each time: a fit to less room, as while Qt, slow to learn of the box's size, takes
    // its frame for higher than it is, lasts only until the next.
    void FitToScreen() {
        const QSize frameSize = windowing::FrameOf(*this).size();
        if (m_label)
            m_label->SetWrapWidth(TextRoom(frameSize.width() - width()));
        layout()->activate();
        const int frame = frameSize.height() - height();
        const int room = windowing::FreeArea(Screen()).height() - frame;
        if (m_label)
            ShowTextFitting(room);
        const int width = layout()->totalMinimumSize().width();
        windowing::FixSize(*this, {width, layout()->totalHeightForWidth(width)});
        windowing::CentreOnScreen(*this, Screen());
    }

    // How wide the text may be for the box, frame and all, to take half the screen's width
    // at most: the icon, margins and spacing take their share.
    int TextRoom(int frame) {
        layout()->activate();
        const int besideText = layout()->totalMinimumSize().width() - m_label->minimumSizeHint().width();
        return std::max(1, Screen().geometry().width() / 2 - frame - besideText);
    }

    int BoxHeight() const { return layout()->totalHeightForWidth(layout()->totalMinimumSize().width()); }

    // The whole text where it leaves the box no higher than `room`, else the longest
    // without a middle part that does.
    void ShowTextFitting(int room) {
        const int textRoom = room - (BoxHeight() - m_label->heightForWidth(m_label->sizeHint().width()));
        const QString whole = text();
        const int width = m_label->WidthOf(whole);
        QString shown = whole;
        if (m_label->HeightOf(whole, width) > textRoom) {
            qsizetype fits = 0, tooLong = whole.size() / 2 + 1;
            while (tooLong - fits > 1) {
                const qsizetype keep = (fits + tooLong) / 2;
                if (m_label->HeightOf(WithoutMiddle(whole, keep), width) <= textRoom)
                    fits = keep;
                else
                    tooLong = keep;
            }
            shown = WithoutMiddle(whole, fits);
        }
        m_label->ShowText(shown);
        layout()->activate();
    }

    QPointer<const QScreen> m_screen;
    MessageLabel* m_label = nullptr;
    QPointer<QWidget> m_focusAfterwards;
};

void Show(QMessageBox::Icon icon, const QString& text, QWidget* focusAfterwards) {
    // Nobody is there to answer a box once a signal ends the program.
    if (program::Ending())
        return;
    const bool pressUnderWay = QGuiApplication::mouseButtons() != Qt::NoButton;
    if (pressUnderWay)
        PressCanceller::Instance().Arm();
    Box box(icon, Displayable(text), QApplication::activeWindow(), focusAfterwards);
    box.exec();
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
