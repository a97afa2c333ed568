#pragma once

namespace trikolan::platform {

// SIGTERM, SIGINT and SIGHUP (a kill, Ctrl+C in the terminal, the end of the session) end
// the program cleanly: the event loop quits as soon as it runs again, and once the window
// has gone the program dies of that same signal, so that whoever started it learns which
// one it was. A signal that was ignored when the program started stays ignored, as nohup
// wants. Needs the application object.
void EndOnSignals();

// Whether one of those signals has arrived.
bool Ending();

// Ends the process by the signal that ended the event loop, if one did; for the very end.
void DieOfEndingSignal();

// While it lives, an ending signal shuts the socket down, which ends any wait on it at once.
class SocketCutOnEnding {
public:
    explicit SocketCutOnEnding(int socket);
    ~SocketCutOnEnding();
    SocketCutOnEnding(const SocketCutOnEnding&) = delete;
    SocketCutOnEnding& operator=(const SocketCutOnEnding&) = delete;
};

} // namespace trikolan::platform
