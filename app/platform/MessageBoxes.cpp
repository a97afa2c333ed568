#include "platform/MessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <utility>

#include "trikolan/MeasureText.h"

namespace trikolan::platform {

namespace {

QString ErrorText(const std::exception& error) {
    // A conversion error keeps the whole text, a NUL character included.
    if (const auto* conversion = dynamic_cast<const ConversionError*>(&error))
        return QString::fromStdString(conversion->Message());
    return QString::fromUtf8(error.what());
}

QString WithFullStop(QString text) {
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        text += QLatin1Char('.');
    return text;
}

// A box that opens while a mouse button is held cancels that press: a press that moved
// the focus out of a field whose check shows a box reaches its control only after the
// box has gone, and must not become a click then; its release must not either.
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
        m_swallowPress = m_swallowRelease = true;
        for (auto* button : m_window->findChildren<QAbstractButton*>())
            button->setDown(false);
    }

    // The press under way is delivered as soon as the box's handler returns; a later
    // press is the user's next one.
    void Disarm() {
        QTimer::singleShot(0, this, [this] { m_swallowPress = false; });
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
        default:
            return false;
        }
    }

    QPointer<QWidget> m_window;
    bool m_swallowPress = false;
    bool m_swallowRelease = false;
};

// A box lays its whole text out several times before it shows, which takes seconds for a
// pasted text of a million characters; no one reads that far, so the middle is left out.
QString Displayable(const QString& text) {
    constexpr qsizetype keep = 1000;
    if (text.size() <= 2 * keep + 1)
        return text;
    return text.left(keep) + QChar(0x2026) + text.right(keep);
}

// Centred on the screen once its size is known, which QMessageBox settles only as it shows.
class CentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        move(screen->geometry().center() - rect().center());
    }
};

void Show(QMessageBox::Icon icon, const QString& text) {
    const bool pressUnderWay = QGuiApplication::mouseButtons() != Qt::NoButton;
    if (pressUnderWay)
        PressCanceller::Instance().Arm();
    // Application-modal: the main window takes no input while the box is open.
    CentredMessageBox box(icon, ApplicationTitle, Displayable(text), QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    QPointer<QWidget> previouslyActive = QApplication::activeWindow();
    box.exec();
    // As a window manager would: the window that was active before the box is again.
    if (previouslyActive)
        previouslyActive->activateWindow();
    if (pressUnderWay)
        PressCanceller::Instance().Disarm();
}

} // namespace

void ShowMessage(const QString& text) {
    Show(QMessageBox::NoIcon, text);
}

void ShowException(const std::exception& error) {
    Show(QMessageBox::Critical, WithFullStop(ErrorText(error)));
}

} // namespace trikolan::platform
