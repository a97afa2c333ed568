/*
 * Asks the X server about windows, and the window manager for changes, over the connection Qt
 * already holds. Each call that talks to the server fetches that connection first and, where Qt
 * does not run on X, gives an empty answer or does nothing. Questions wait for their reply on the
 * spot, a round trip each, and a failed one comes back as a null reply, taken as no answer.
 * Properties and messages are sent without waiting for a result.
 */
#include "windowing/X11.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace trikolan::windowing::x11 {

namespace {

// xcb allocates a reply with malloc and leaves it to the caller to free. The deleter is a plain
// function pointer, so each Owned must be given std::free, even a null one.
template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// With onlyIfExists at 1, a name nobody has interned yet gives XCB_ATOM_NONE, as a failed request
// does; with 0 the server creates the atom.
xcb_atom_t AtomOf(xcb_connection_t* connection, const char* name, uint8_t onlyIfExists = 1) {
    const Owned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, onlyIfExists, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The length counts units of 32 bits, not bytes. A property the window lacks still gives a
// non-null reply, with type none, format 0 and no value, so callers check more than the pointer.
Owned<xcb_get_property_reply_t> Property(xcb_connection_t* connection, xcb_window_t window, const char* name,
                                         uint32_t length) {
    const xcb_atom_t atom = AtomOf(connection, name);
    if (atom == XCB_ATOM_NONE)
        return {nullptr, &std::free};
    return {xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, window, atom, XCB_ATOM_ANY, 0, length), nullptr),
            &std::free};
}

} // namespace

// The connection remains Qt's and must not be closed by a caller. The application object has to
// exist.
xcb_connection_t* Connection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(const char* name) {
    xcb_connection_t* connection = Connection();
    return connection ? AtomOf(connection, name) : xcb_atom_t(XCB_ATOM_NONE);
}

std::optional<QMargins> FrameExtents(xcb_window_t window) {
    xcb_connection_t* connection = Connection();
    if (!connection)
        return std::nullopt;
    const auto extents = Property(connection, window, "_NET_FRAME_EXTENTS", 4);
    // Four numbers of 32 bits make 16 bytes; an absent or shorter property fails here, before the
    // value is read.
    if (!extents || extents->format != 32 || xcb_get_property_value_length(extents.get()) != 16)
        return std::nullopt;
    // QMargins takes top before right, so the middle two change places: 4, 5, 30, 6 becomes
    // QMargins(4, 30, 5, 6).
    const auto* value = static_cast<const uint32_t*>(xcb_get_property_value(extents.get()));
    // Left, right, top, bottom.
    return QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
}

bool IsViewable(xcb_window_t window) {
    xcb_connection_t* connection = Connection();
    if (!connection)
        return false;
    const Owned<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr),
        &std::free);
    // Viewable means that the window's ancestors are mapped too: a window mapped inside a frame
    // not yet shown does not count.
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool IsChildOfTheRoot(xcb_window_t window) {
    xcb_connection_t* connection = Connection();
    if (!connection)
        return false;
    const Owned<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &std::free);
    // A window manager that frames a window makes it a child of the frame, and its parent is then
    // no longer the root.
    return tree && tree->parent == tree->root;
}

std::optional<QPoint> Position(xcb_window_t window) {
    xcb_connection_t* connection = Connection();
    const xcb_screen_t* screen =
        connection ? xcb_setup_roots_iterator(xcb_get_setup(connection)).data : nullptr;
    if (!screen)
        return std::nullopt;
    // Translating the window's own corner to the root works however deeply frames nest it; its
    // plain geometry would be relative to its parent. The result is in device pixels.
    const Owned<xcb_translate_coordinates_reply_t> corner(
        xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, window, screen->root, 0, 0), nullptr),
        &std::free);
    if (!corner)
        return std::nullopt;
    return QPoint(corner->dst_x, corner->dst_y);
}

void SetIconName(xcb_window_t window, const QByteArray& name) {
    xcb_connection_t* connection = Connection();
    if (!connection)
        return;
    // Not flushed here: the request may wait in xcb's buffer until the connection is next flushed.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_ICON_NAME, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(name.size()), name.constData());
}

bool HasInputFocus(xcb_window_t window) {
    xcb_connection_t* connection = Connection();
    if (!connection)
        return false;
    const Owned<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr), &std::free);
    // Only the very window counts, not a child of it that holds the focus.
    return focus && focus->focus == window;
}

void SetMotifHints(xcb_window_t window, uint32_t functions, uint32_t decorations) {
    xcb_connection_t* connection = Connection();
    const xcb_atom_t atom = connection ? AtomOf(connection, "_MOTIF_WM_HINTS", 0) : xcb_atom_t(XCB_ATOM_NONE);
    if (atom == XCB_ATOM_NONE)
        return;
    // Flags (functions and decorations given), functions, decorations, input mode, status.
    const uint32_t hints[] = {3, functions, decorations, 0, 0};
    // The property's type is the same atom as its name, and 5 counts 32-bit items. Replacing drops
    // whatever hints stood there before.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom, atom, 32, 5, hints);
}

bool IsEnlarged(xcb_window_t window) {
    xcb_connection_t* connection = Connection();
    if (!connection)
        return false;
    const auto states = Property(connection, window, "_NET_WM_STATE", 32);
    if (!states || states->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(states.get()));
    // The length is in bytes: 12 bytes are three states.
    const int count = xcb_get_property_value_length(states.get()) / 4;
    const xcb_atom_t enlarged[] = {AtomOf(connection, "_NET_WM_STATE_FULLSCREEN"),
                                   AtomOf(connection, "_NET_WM_STATE_MAXIMIZED_VERT"),
                                   AtomOf(connection, "_NET_WM_STATE_MAXIMIZED_HORZ")};
    // One match is enough, so a window maximised along a single axis counts as enlarged. Names
    // without an atom are skipped.
    for (int i = 0; i < count; ++i)
        for (const xcb_atom_t state : enlarged)
            if (state != XCB_ATOM_NONE && atoms[i] == state)
                return true;
    return false;
}

void AskToEndEnlarging(xcb_window_t window) {
    xcb_connection_t* connection = Connection();
    const xcb_screen_t* screen =
        connection ? xcb_setup_roots_iterator(xcb_get_setup(connection)).data : nullptr;
    if (!screen)
        return;
    // A message has room for two states, so full screen goes alone and both axes of maximising go
    // together.
    const auto ask = [&](const char* first, const char* second) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = AtomOf(connection, "_NET_WM_STATE");
        // The values the desktop standard gives these fields.
        constexpr uint32_t Remove = 0;
        constexpr uint32_t AskedByAnApplication = 1;
        message.data.data32[0] = Remove;
        message.data.data32[1] = AtomOf(connection, first);
        message.data.data32[2] = second ? AtomOf(connection, second) : xcb_atom_t{XCB_ATOM_NONE};
        message.data.data32[3] = AskedByAnApplication;
        // The message goes to the root, where the window manager listens with these masks; its
        // window field says which window is meant.
        xcb_send_event(connection, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    };
    ask("_NET_WM_STATE_FULLSCREEN", nullptr);
    ask("_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
    xcb_flush(connection);
}

bool IsPropertyChange(const QByteArray& eventType, const void* message, xcb_window_t window,
                      xcb_atom_t atom) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by a client: 156 & 0x7f gives 28, the plain property
    // notification.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    return change->window == window && change->atom == atom;
}

bool WindowManagerRuns() {
    xcb_connection_t* connection = Connection();
    const xcb_screen_t* screen =
        connection ? xcb_setup_roots_iterator(xcb_get_setup(connection)).data : nullptr;
    if (!screen)
        return false;
    // The reply exists even without the property, so its type decides; the window the property
    // names is not looked at.
    const auto check = Property(connection, screen->root, "_NET_SUPPORTING_WM_CHECK", 1);
    return check && check->type != XCB_ATOM_NONE;
}

} // namespace trikolan::windowing::x11
