#pragma once

namespace trikolan::program {

// What may run inside a signal handler: async-signal-safe calls only.
using AtOnce = void (*)() noexcept;

// SIGTERM, SIGINT and SIGHUP (a kill, Ctrl+C in the terminal, the end of the session) end
// the program cleanly: `atOnce` runs in the handler, for what cannot wait for the event
// loop, such as a send that blocks it; the event loop quits as soon as it runs again, and
// once the window has gone the program dies of that same signal, so that whoever started
// it learns which one it was. A signal that was ignored when the program started stays
// ignored, as nohup wants. Where the event loop has not taken the signal and the window has
// not gone within a few seconds, the program dies of that signal then. Needs the
// application object; takes SIGALRM for that wait.
void EndOnSignals(AtOnce atOnce);

// Whether one of those signals has arrived.
bool Ending();

// Once the event loop has ended: the window and the application have those few seconds to
// go, or the program leaves with `status` without waiting for them. Qt 6.4's Wayland
// plug-in now and then waits for good on a thread of its own as the application goes.
void EndInTime(int status);

// Ends the process by the signal that ended the event loop, if one did; for the very end,
// when the end has come in time.
void DieOfEndingSignal();

} // namespace trikolan::program
