#pragma once

namespace trikolan::windowing {

// The window system Qt shows the windows on: what the program does for one window system
// alone is chosen by this answer and no other. Needs the application object.
enum class WindowSystem { X11, Wayland, Other };
WindowSystem CurrentWindowSystem();

// Before the application object exists: on GNOME, the program shows its windows through
// Xwayland where there is one, unless the user has chosen a platform. As a Wayland client
// of GNOME's compositor, Qt 6.4 draws its own title bar, which offers to maximise a window
// of fixed size, and the program cannot place its boxes; through Xwayland the compositor
// draws its title bar after the window's hints and the boxes go where the program puts them.
void PreferXwaylandOnGnome();

} // namespace trikolan::windowing
