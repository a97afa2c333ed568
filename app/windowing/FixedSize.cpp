#include "windowing/FixedSize.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <optional>
#include <utility>

#include "windowing/Platform.h"
#include "windowing/X11.h"

namespace trikolan::windowing {

namespace {

// Qt resizes to a fixed size only when the limits change: after a late word of an
// earlier size it would take the window for that size.
void FixAt(QWidget& window, QSize size) {
    window.setFixedSize(size);
    window.resize(size);
}

constexpr Qt::WindowStates Enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;

bool OnWayland() {
    return CurrentWindowSystem() == WindowSystem::Wayland;
}

class FixedSizeKeeper : public QObject, public QAbstractNativeEventFilter {
public:
    FixedSizeKeeper(QWidget& window, Minimising minimising)
        : QObject(&window)
        , m_window(window)
        , m_minimising(minimising) {}

    ~FixedSizeKeeper() override { qApp->removeNativeEventFilter(this); }

    FixedSizeKeeper(const FixedSizeKeeper&) = delete;
    FixedSizeKeeper& operator=(const FixedSizeKeeper&) = delete;

    // The window manager may change the window's state after it has moved and resized it.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override {
        if (x11::IsPropertyChange(eventType, message, m_id, m_states))
            QMetaObject::invokeMethod(this, &FixedSizeKeeper::KeepSizeOnX11, Qt::QueuedConnection);
        return false;
    }

    // A size fixed while the limit is lifted waits until the compositor has given the
    // window its own size back: fixed at once, it would make the window commit its own
    // size where it has acknowledged the maximised one, and weston ends the connection.
    bool FixesLater(QSize size) {
        if (m_liftedLimit)
            m_fixLater = size;
        return m_liftedLimit.has_value();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &m_window)
            return false;
        if (event->type() == QEvent::Show)
            Declare();
        else if ((event->type() == QEvent::WindowStateChange || event->type() == QEvent::Resize ||
                  event->type() == QEvent::Move) &&
                 !OnWayland())
            KeepSizeOnX11();
        else if (event->type() == QEvent::Paint && m_liftedLimit)
            QMetaObject::invokeMethod(this, &FixedSizeKeeper::TakeBackEnlarging, Qt::QueuedConnection);
        else if (event->type() == QEvent::Resize)
            RestoreSizeLimit();
        return false;
    }

private:
    // The native window exists by now and is not shown yet: window managers read the
    // hints as they take the window on.
    void Declare() {
        if (!OnWayland()) {
            WriteMotifHints();
            FollowTheStates();
        } else
            connect(m_window.windowHandle(), &QWindow::windowStateChanged, this,
                    &FixedSizeKeeper::LiftSizeLimit, Qt::UniqueConnection);
    }

    // A Wayland compositor asked to maximise (Qt's title bar always offers it) ends the
    // connection unless the window then takes the size it is given, and Qt asks before
    // the program hears of it: the window may grow until the compositor has answered,
    // and the request is taken back once the window has shown at that size; weston
    // overlooks an earlier one.
    void LiftSizeLimit(Qt::WindowState state) {
        if (!(state & Enlarged) || m_liftedLimit)
            return;
        m_liftedLimit = m_window.maximumSize();
        m_window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }

    // A maximising is taken back at once. fluxbox, asked before it has made the window
    // large, leaves it large though no longer maximised, now and then where the window
    // was: the window then asks for its own place and size again.
    void KeepSizeOnX11() {
        const auto id = static_cast<xcb_window_t>(m_window.winId());
        if (m_window.windowState() & Enlarged)
            TakeBackEnlarging();
        else if (x11::IsEnlarged(id))
            x11::AskToEndEnlarging(id);
        else if (WithinLimits())
            m_ownGeometry = m_window.geometry();
        else
            QMetaObject::invokeMethod(this, &FixedSizeKeeper::AskForOwnGeometry, Qt::QueuedConnection);
    }

    void AskForOwnGeometry() {
        if (!(m_window.windowState() & Enlarged) && !WithinLimits() && m_ownGeometry.isValid())
            m_window.setGeometry(m_ownGeometry);
    }

    bool WithinLimits() const {
        const QSize size = m_window.size();
        return size.expandedTo(m_window.minimumSize()).boundedTo(m_window.maximumSize()) == size;
    }

    void TakeBackEnlarging() {
        if (m_window.windowState() & Enlarged)
            m_window.setWindowState(m_window.windowState() & ~Enlarged);
    }

    // Once the compositor has given the window its own size back.
    void RestoreSizeLimit() {
        if (!m_liftedLimit || (m_window.windowState() & Enlarged) ||
            m_window.size().boundedTo(*m_liftedLimit) != m_window.size())
            return;
        m_window.setMaximumSize(*std::exchange(m_liftedLimit, std::nullopt));
        if (m_fixLater)
            FixAt(m_window, *std::exchange(m_fixLater, std::nullopt));
    }

    void FollowTheStates() {
        if (m_id != XCB_WINDOW_NONE)
            return;
        m_id = static_cast<xcb_window_t>(m_window.winId());
        m_states = x11::Atom("_NET_WM_STATE");
        qApp->installNativeEventFilter(this);
    }

    void WriteMotifHints() {
        using namespace x11;
        uint32_t functions = Move | Close;
        uint32_t decorations = Border | Title | Menu;
        if (m_minimising == Minimising::Offered) {
            functions |= Minimise;
            decorations |= MinimiseButton;
        }
        SetMotifHints(static_cast<xcb_window_t>(m_window.winId()), functions, decorations);
    }

    QWidget& m_window;
    Minimising m_minimising;
    std::optional<QSize> m_liftedLimit;
    std::optional<QSize> m_fixLater;
    QRect m_ownGeometry;
    xcb_window_t m_id = XCB_WINDOW_NONE;
    xcb_atom_t m_states = XCB_ATOM_NONE;
};

} // namespace

void DeclareFixedSize(QWidget& window, Minimising minimising) {
    window.installEventFilter(new FixedSizeKeeper(window, minimising));
}

void FixSize(QWidget& window, QSize size) {
    for (QObject* child : window.children())
        if (auto* keeper = dynamic_cast<FixedSizeKeeper*>(child); keeper && keeper->FixesLater(size))
            return;
    FixAt(window, size);
}

} // namespace trikolan::windowing
