#include "windowing/Activation.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "windowing/X11.h"

namespace trikolan::windowing {

namespace {

// The X server tells a window of the input focus only when the focus moves to it. A window
// manager that gives the focus to a window while a dialog blocks it (KWin does on a click
// into the window) leaves Qt, which hands that focus on to the dialog, unaware that the
// window has it once the dialog has gone; Qt is told as the X server would have told it.
void ConfirmX11Focus(QWidget& window) {
    xcb_connection_t* connection = x11::Connection();
    const auto id = static_cast<xcb_window_t>(window.winId());
    if (!connection || !x11::HasInputFocus(id))
        return;
    xcb_focus_in_event_t focusIn{};
    focusIn.response_type = XCB_FOCUS_IN;
    focusIn.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
    focusIn.event = id;
    focusIn.mode = XCB_NOTIFY_MODE_NORMAL;
    // Without an event mask the event goes to the window's creator alone: this program.
    xcb_send_event(connection, 0, id, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&focusIn));
    xcb_flush(connection);
}

// The window a closing dialog belongs to, unless another dialog still blocks it.
QWidget* OwnerToActivate(const QWidget& dialog) {
    QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    if (!owner || !owner->isVisible())
        return nullptr;
    const QWidget* modal = QApplication::activeModalWidget();
    return !modal || modal == owner ? owner : nullptr;
}

class ActivationReturner : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A minimised window is hidden spontaneously: only a dialog that closes counts.
        if (event->type() != QEvent::Hide || event->spontaneous())
            return false;
        const auto* dialog = qobject_cast<const QWidget*>(watched);
        if (!dialog || !dialog->isWindow() || !dialog->isModal())
            return false;
        if (QWidget* owner = OwnerToActivate(*dialog)) {
            owner->activateWindow();
            ConfirmX11Focus(*owner);
        }
        return false;
    }
};

} // namespace

void ReturnActivationFromDialogs() {
    static auto* returner = new ActivationReturner(qApp);
    qApp->installEventFilter(returner);
}

} // namespace trikolan::windowing
