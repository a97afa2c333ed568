/*
 * Turns ending signals into an orderly exit. The handler records the first signal, cuts the
 * registered socket and writes a byte to a pipe, whose notifier quits the event loop. After the
 * loop, DieOfEndingSignal raises the recorded signal again.
 */
#include "platform/EndingSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include <sys/socket.h>

namespace trikolan::platform {

namespace {

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};

// What the handler touches: lock-free atomics and file descriptors only.
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> s_endingSignal{0};
std::atomic<int> s_socketToCut{-1};
int s_wakeUp[2] = {-1, -1};

void OnEndingSignal(int number) {
    const int savedErrno = errno;
    int none = 0;
    // Only the first signal is kept: SIGINT followed by SIGTERM leaves SIGINT here.
    s_endingSignal.compare_exchange_strong(none, number);
    if (const int socket = s_socketToCut.load(); socket >= 0)
        ::shutdown(socket, SHUT_RDWR);
    const char byte = 0;
    // The pipe does not block, so a full one fails the write; the bytes already in it wake the
    // loop.
    [[maybe_unused]] const ssize_t written = ::write(s_wakeUp[1], &byte, 1);
    errno = savedErrno;
}

bool IsIgnored(int number) {
    struct sigaction current {};
    return ::sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void QuitEventLoop() {
    char bytes[16];
    while (::read(s_wakeUp[0], bytes, sizeof bytes) > 0) {
    }
    QCoreApplication::exit();
}

} // namespace

void EndOnSignals() {
    // Without the pipe the signals keep their default action, which ends the program too.
    if (::pipe2(s_wakeUp, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(s_wakeUp[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, &QuitEventLoop);
    struct sigaction action {};
    action.sa_handler = &OnEndingSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int number : Signals)
        if (!IsIgnored(number))
            ::sigaction(number, &action, nullptr);
}

bool Ending() {
    return s_endingSignal.load() != 0;
}

void DieOfEndingSignal() {
    const int number = s_endingSignal.load();
    if (number == 0)
        return;
    // With the handler still in place, raise would only run it again and return.
    std::signal(number, SIG_DFL);
    std::raise(number);
}

SocketCutOnEnding::SocketCutOnEnding(int socket) {
    // Stored before Ending is asked, so a signal between the two finds the socket.
    s_socketToCut.store(socket);
    // A signal that came first found nothing to cut.
    if (Ending())
        ::shutdown(socket, SHUT_RDWR);
}

SocketCutOnEnding::~SocketCutOnEnding() {
    // Must run before the descriptor is closed, or a signal could shut down a reused number.
    s_socketToCut.store(-1);
}

} // namespace trikolan::platform
