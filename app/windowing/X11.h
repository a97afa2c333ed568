#pragma once

#include <QByteArray>
#include <QMargins>
#include <QPoint>

#include <optional>

#include <xcb/xcb.h>

// What the program asks of the X server itself, where Qt offers no way.
namespace trikolan::windowing::x11 {

// The program's connection to the X server; null on any other window system.
xcb_connection_t* Connection();

// The atom of the given name, or XCB_ATOM_NONE where the X server knows none of that name.
xcb_atom_t Atom(const char* name);

// The frame that the window manager has put around the window, in the screen's pixels,
// once it has told so.
std::optional<QMargins> FrameExtents(xcb_window_t window);

// Whether the window is mapped and so are all its ancestors: a window manager has put its
// frame where it belongs once it shows the window.
bool IsViewable(xcb_window_t window);

// Whether the window is a child of the root window, as it is until a window manager puts
// it into a frame of its own; false on any other window system.
bool IsChildOfTheRoot(xcb_window_t window);

// Where the X server has the window's top-left corner, in the screen's pixels.
std::optional<QPoint> Position(xcb_window_t window);

// Sets the ICCCM name of the window's taskbar entry, for desktops that read no other; Qt
// sets only the EWMH one.
void SetIconName(xcb_window_t window, const QByteArray& name);

// Whether the window has the X input focus.
bool HasInputFocus(xcb_window_t window);

// What a window offers to do and to show, as the Motif hints have it.
enum MotifFunction : uint32_t { Move = 1u << 2, Minimise = 1u << 3, Close = 1u << 5 };
enum MotifDecoration : uint32_t {
    Border = 1u << 1,
    Title = 1u << 3,
    Menu = 1u << 4,
    MinimiseButton = 1u << 5
};

// Replaces the window's Motif hints by the functions and decorations given.
void SetMotifHints(xcb_window_t window, uint32_t functions, uint32_t decorations);

// Whether the window manager has the window fullscreen or maximised either way, as it
// tells in _NET_WM_STATE: Qt misses some of its changes (a fullscreen asked for again
// after Qt took one back).
bool IsEnlarged(xcb_window_t window);

// Asks the window manager to end the window's fullscreen and maximised states.
void AskToEndEnlarging(xcb_window_t window);

// Whether a native event, as Qt hands it to a native event filter, tells that the
// window's property of that atom changed.
bool IsPropertyChange(const QByteArray& eventType, const void* message, xcb_window_t window, xcb_atom_t atom);

// Whether a window manager that follows the desktop standards runs.
bool WindowManagerRuns();

} // namespace trikolan::windowing::x11
