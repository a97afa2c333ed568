#pragma once

namespace trikolan::windowing {

// The window system Qt shows the windows on: what the program does for one window system
// alone is chosen by this answer and no other. Needs the application object.
enum class WindowSystem { X11, Wayland, Other };
WindowSystem CurrentWindowSystem();

} // namespace trikolan::windowing
