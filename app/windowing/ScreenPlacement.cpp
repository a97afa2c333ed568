#include "windowing/ScreenPlacement.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "windowing/X11.h"

namespace trikolan::windowing {

namespace {

int Fitted(int start, int length, int areaStart, int areaLength) {
    const int overhang = start + length - (areaStart + areaLength);
    return std::max(overhang > 0 ? start - overhang : start, areaStart);
}

// Where the window and its frame are once the window manager has framed and shown it, as
// the X server has them: while the window manager reparents the window, Qt may take it
// for a while to be where it is inside its frame. Each edge of the frame is rounded
// outwards to whole device-independent pixels.
struct FramedPlace {
    QPoint client;
    QRect frame;
};

std::optional<FramedPlace> PlaceOnTheXServer(const QWidget& window) {
    const auto id = static_cast<xcb_window_t>(window.winId());
    const auto extents = x11::FrameExtents(id);
    const auto position = extents && x11::IsViewable(id) ? x11::Position(id) : std::nullopt;
    if (!position)
        return std::nullopt;
    const qreal ratio = window.devicePixelRatioF();
    // Qt's coordinates keep each screen's top-left corner where it is in pixels and scale
    // from there.
    const QPoint origin = window.screen()->geometry().topLeft();
    const QPoint client = (QPointF(*position - origin) / ratio).toPoint() + origin;
    const auto outwards = [ratio](int pixels) { return static_cast<int>(std::ceil(pixels / ratio)); };
    const QMargins frame(outwards(extents->left()), outwards(extents->top()), outwards(extents->right()),
                         outwards(extents->bottom()));
    return FramedPlace{client, QRect(client, window.size()).marginsAdded(frame)};
}

// Before the window manager has framed the window, it puts the frame where the window
// asks for it; once it has, the window itself goes where its frame has to be: Qt rounds
// a frame edge to whole device-independent pixels, which at a scale of 3 can leave the
// frame's outer pixels off the screen.
void MoveFrameTo(QWidget& window, QPoint place) {
    const auto framed = PlaceOnTheXServer(window);
    if (!framed) {
        if (place != FrameOf(window).topLeft())
            window.move(place);
    } else if (place != framed->frame.topLeft()) {
        window.setGeometry({place + framed->client - framed->frame.topLeft(), window.size()});
    }
}

// Places the window when it shows and once more as soon as the window manager has framed
// and shown it, looking whenever the window is exposed or moved or the window manager
// tells of its frame: some window managers frame a window only after it is first exposed,
// and then neither move it nor tell it they did (fluxbox). Without a window manager the
// first placing is the last.
class FramePlacer : public QObject, public QAbstractNativeEventFilter {
public:
    FramePlacer(QWidget& window, std::function<void()> place)
        : QObject(&window)
        , m_window(window)
        , m_place(std::move(place)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_window && event->type() == QEvent::Show) {
            m_place();
            FollowTheWindowManager();
        } else if ((watched == m_window.windowHandle() && event->type() == QEvent::Expose) ||
                   (watched == &m_window && event->type() == QEvent::Move)) {
            PlaceAgain();
        }
        return false;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override {
        // Once Qt has taken the change in itself.
        if (x11::IsPropertyChange(eventType, message, m_id, m_extents))
            QMetaObject::invokeMethod(this, &FramePlacer::PlaceAgain, Qt::QueuedConnection);
        return false;
    }

private:
    void FollowTheWindowManager() {
        if (!x11::WindowManagerRuns())
            return Done();
        m_id = static_cast<xcb_window_t>(m_window.winId());
        m_extents = x11::Atom("_NET_FRAME_EXTENTS");
        qApp->installNativeEventFilter(this);
        if (QWindow* handle = m_window.windowHandle())
            handle->installEventFilter(this);
    }

    // Qt's own idea of the window's place is not to be trusted until then.
    void PlaceAgain() {
        if (!PlaceOnTheXServer(m_window))
            return;
        m_place();
        Done();
    }

    void Done() {
        qApp->removeNativeEventFilter(this);
        m_window.removeEventFilter(this);
        if (QWindow* handle = m_window.windowHandle())
            handle->removeEventFilter(this);
        m_id = XCB_WINDOW_NONE;
        deleteLater();
    }

    QWidget& m_window;
    std::function<void()> m_place;
    xcb_window_t m_id = XCB_WINDOW_NONE;
    xcb_atom_t m_extents = XCB_ATOM_NONE;
};

// The screens' signals come one by one as a change of the monitors goes through: the
// window is refitted once they all have come.
class ScreenChangeFollower : public QObject {
public:
    ScreenChangeFollower(QWidget& window, std::function<void()> refit)
        : QObject(&window)
        , m_window(window)
        , m_refit(std::move(refit)) {
        connect(qApp, &QGuiApplication::screenAdded, this, &ScreenChangeFollower::Follow);
        connect(qApp, &QGuiApplication::screenRemoved, this, &ScreenChangeFollower::Changed);
        connect(qApp, &QGuiApplication::primaryScreenChanged, this, &ScreenChangeFollower::Changed);
        for (QScreen* screen : QGuiApplication::screens())
            Follow(screen);
    }

private:
    void Follow(QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, &ScreenChangeFollower::Changed);
        connect(screen, &QScreen::availableGeometryChanged, this, &ScreenChangeFollower::Changed);
        Changed();
    }

    void Changed() {
        if (std::exchange(m_pending, true))
            return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_pending = false;
                if (m_window.isVisible())
                    m_refit();
            },
            Qt::QueuedConnection);
    }

    QWidget& m_window;
    std::function<void()> m_refit;
    bool m_pending = false;
};

int Overlap(const QRect& frame, const QScreen& screen) {
    const QRect common = frame & screen.geometry();
    return common.isEmpty() ? 0 : common.width() * common.height();
}

int Distance(const QRect& frame, const QScreen& screen) {
    return (frame.center() - screen.geometry().center()).manhattanLength();
}

// The screen that holds the most of a frame, else the one nearest to it.
const QScreen& ScreenHolding(const QRect& frame) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return *QGuiApplication::primaryScreen();
    const auto most =
        std::max_element(screens.begin(), screens.end(), [&](const QScreen* a, const QScreen* b) {
            return Overlap(frame, *a) < Overlap(frame, *b);
        });
    if (Overlap(frame, **most) > 0)
        return **most;
    return **std::min_element(screens.begin(), screens.end(), [&](const QScreen* a, const QScreen* b) {
        return Distance(frame, *a) < Distance(frame, *b);
    });
}

// Moves the window's frame just enough to lie wholly on the available area of the screen
// that holds the most of it.
void FitOntoScreens(QWidget& window) {
    const QRect frame = FrameOf(window);
    MoveFrameTo(window, FittedPosition(frame, FreeArea(ScreenHolding(frame))));
}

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

QRect FrameOf(const QWidget& window) {
    if (const auto framed = PlaceOnTheXServer(window))
        return framed->frame;
    // Qt reckons such a frame from the size the X server has and the last one it heard of.
    if (x11::IsChildOfTheRoot(static_cast<xcb_window_t>(window.winId())))
        return window.geometry();
    const QRect frame = window.frameGeometry();
    return frame.contains(window.geometry()) ? frame : window.geometry();
}

QRect FreeArea(const QScreen& screen) {
    const QRect free = screen.availableGeometry() & screen.geometry();
    return free.isEmpty() ? screen.geometry() : free;
}

QPoint FittedPosition(const QRect& frame, const QRect& available) {
    return {Fitted(frame.x(), frame.width(), available.x(), available.width()),
            Fitted(frame.y(), frame.height(), available.y(), available.height())};
}

void RefitOnScreenChanges(QWidget& window, std::function<void()> refit) {
    new ScreenChangeFollower(window, std::move(refit));
}

void PlaceOnScreen(QWidget& window, QPoint designed) {
    window.move(designed);
    PlaceOnceFramed(window, [&window] {
        MoveFrameTo(window, FittedPosition(FrameOf(window), FreeArea(*window.screen())));
    });
    RefitOnScreenChanges(window, [&window] { FitOntoScreens(window); });
}

void CentreOnScreen(QWidget& window, const QScreen& screen) {
    const QRect frame = FrameOf(window);
    const QRect centred =
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, frame.size(), screen.geometry());
    MoveFrameTo(window, FittedPosition(centred, FreeArea(screen)));
}

void PlaceOnceFramed(QWidget& window, std::function<void()> place) {
    window.installEventFilter(new FramePlacer(window, std::move(place)));
}

void KeepSizeOnEveryScreen(QWidget& window, std::function<void()> rescaled) {
    window.installEventFilter(new ScreenFollower(window, std::move(rescaled)));
}

} // namespace trikolan::windowing
