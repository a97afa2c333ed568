#pragma once

namespace trikolan::windowing {

// From now on, whenever a modal dialog of the program closes, the window it belongs to is
// made active again, as a window manager does: where there is none, too, and where the
// window manager made that window active already while the dialog was still open. One step
// of the focus's way back to a field after a box (widgets/FocusFlow.h).
void ReturnActivationFromDialogs();

} // namespace trikolan::windowing
