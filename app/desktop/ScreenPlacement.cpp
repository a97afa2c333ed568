#include "desktop/ScreenPlacement.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace trikolan::desktop {

namespace {

int Fitted(int start, int length, int areaStart, int areaLength) {
    const int overhang = start + length - (areaStart + areaLength);
    return std::max(overhang > 0 ? start - overhang : start, areaStart);
}

// The frame is known only once the window manager has framed the window, which it has
// done by the time the window is first exposed; until then the window is fitted as if it
// had no frame.
class ScreenKeeper : public QObject {
public:
    explicit ScreenKeeper(QWidget& window)
        : QObject(&window)
        , m_window(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_window && event->type() == QEvent::Show) {
            Fit();
            if (QWindow* handle = m_window.windowHandle())
                handle->installEventFilter(this);
        } else if (watched == m_window.windowHandle() && event->type() == QEvent::Expose) {
            Fit();
            deleteLater();
        }
        return false;
    }

private:
    void Fit() {
        const QRect frame = m_window.frameGeometry();
        const QPoint fitted = FittedPosition(frame, m_window.screen()->availableGeometry());
        if (fitted != frame.topLeft())
            m_window.move(fitted);
    }

    QWidget& m_window;
};

// The window's handle, and so its screen, exists once the window is first shown.
class ScreenFollower : public QObject {
public:
    ScreenFollower(QWidget& window, std::function<void()> rescaled)
        : QObject(&window)
        , m_window(window)
        , m_rescaled(std::move(rescaled)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_window && event->type() == QEvent::Show && m_window.windowHandle()) {
            m_window.removeEventFilter(this);
            // After Qt has taken in the new screen's scale.
            connect(m_window.windowHandle(), &QWindow::screenChanged, this, &ScreenFollower::Refit,
                    Qt::QueuedConnection);
        }
        return false;
    }

private:
    void Refit() {
        const QSize fixed = m_window.maximumSize();
        // Qt hands the window manager the size limits, in the screen's pixels, only when
        // they change.
        m_window.setMinimumSize(0, 0);
        m_window.setFixedSize(fixed);
        m_rescaled();
    }

    QWidget& m_window;
    std::function<void()> m_rescaled;
};

} // namespace

QPoint FittedPosition(const QRect& frame, const QRect& available) {
    return {Fitted(frame.x(), frame.width(), available.x(), available.width()),
            Fitted(frame.y(), frame.height(), available.y(), available.height())};
}

void PlaceOnScreen(QWidget& window, QPoint designed) {
    window.move(designed);
    window.installEventFilter(new ScreenKeeper(window));
}

void KeepSizeOnEveryScreen(QWidget& window, std::function<void()> rescaled) {
    window.installEventFilter(new ScreenFollower(window, std::move(rescaled)));
}

} // namespace trikolan::desktop
