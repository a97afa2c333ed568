// Takes the clipboard and yields no text from it: "silent" never answers a request, "image"
// offers a picture only. Prints "ready" once it owns the clipboard, then the target of each
// request it receives, a line each.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <xcb/xcb.h>

namespace {

// The atom is created if the server does not know the name yet, and a failed request gives
// XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The name in the reply has no terminating zero, so its length is passed along with it. An atom
// that cannot be named becomes "?", and the request still gets its line of output.
std::string AtomName(xcb_connection_t* connection, xcb_atom_t atom) {
    const std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&std::free)> reply(
        xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr), &std::free);
    if (!reply)
        return "?";
    return {xcb_get_atom_name_name(reply.get()),
            static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get()))};
}

// Offers the picture's format alone; every other target is refused.
void AnswerAsAPicture(xcb_connection_t* connection, const xcb_selection_request_event_t& request) {
    const xcb_atom_t targets = Atom(connection, "TARGETS");
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    // No property means that the request is refused. Only TARGETS replaces it below, so a request
    // for image/png itself is refused as well: the picture is listed, but its data is never handed
    // over.
    notify.property = XCB_ATOM_NONE;
    if (request.target == targets) {
        const xcb_atom_t offered[] = {targets, Atom(connection, "image/png")};
        // The list has to be in the requestor's property before the notification goes out, because
        // the requestor reads it on receiving that event.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                            XCB_ATOM_ATOM, 32, 2, offered);
        notify.property = request.property;
    }
    xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
    // Requests wait in a buffer until they are flushed; the answer must not stay there while main
    // blocks for the next event.
    xcb_flush(connection);
}

} // namespace

int main(int argc, char** argv) {
    const bool picture = argc > 1 && std::strcmp(argv[1], "image") == 0;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 1;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    // A selection is owned by a window, so one is needed even though it is never mapped or drawn.
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t clipboard = Atom(connection, "CLIPBOARD");
    xcb_set_selection_owner(connection, window, clipboard, XCB_CURRENT_TIME);
    // Taking the selection brings no reply of its own. Asking for the owner waits for the server,
    // so "ready" is printed only once the ownership holds.
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, clipboard), nullptr),
        &std::free);
    if (!owner || owner->owner != window)
        return 1;
    std::puts("ready");
    // Output into a pipe is held back until the buffer fills, so a reader would wait in vain
    // without the flush.
    std::fflush(stdout);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        // The top bit marks an event that another client sent. A selection request is 30 and
        // arrives as 158 when sent; masking makes both 30.
        if ((event->response_type & ~0x80) == XCB_SELECTION_REQUEST) {
            const auto& request = *reinterpret_cast<const xcb_selection_request_event_t*>(event);
            std::printf("%s\n", AtomName(connection, request.target).c_str());
            std::fflush(stdout);
            if (picture)
                AnswerAsAPicture(connection, request);
        }
        // The request refers into the event's memory, so the event is freed only after the answer.
        std::free(event);
    }
    return 0;
}
