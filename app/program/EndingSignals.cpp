#include "program/EndingSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <unistd.h>

#include <sys/eventfd.h>

namespace trikolan::program {

namespace {

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};

// What the handler touches: a lock-free atomic, a file descriptor and what it is given to
// run, which is set before the handler is. The event loop wakes up on a counter that
// any number of signals raise and one read clears.
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> s_endingSignal{0};
int s_wakeUp = -1;
AtOnce s_atOnce = nullptr;
std::atomic<int> s_statusInTime{0};

// How long the event loop has to take a signal, and the window to go, before the program
// dies of it all the same: a loop held up for good (by a wait on a thread that could not
// start, say) would otherwise leave nothing but SIGKILL to end it.
constexpr unsigned LoopPatienceSeconds = 5;

void DieOfEndingSignalNow(int /*alarm*/) {
    if (s_endingSignal.load() == 0)
        ::_exit(s_statusInTime.load());
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    const int number = s_endingSignal.load();
    ::sigaction(number, &fallback, nullptr);
    ::raise(number);
}

void OnEndingSignal(int number) {
    const int savedErrno = errno;
    int none = 0;
    if (s_endingSignal.compare_exchange_strong(none, number))
        ::alarm(LoopPatienceSeconds);
    s_atOnce();
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(s_wakeUp, &one, sizeof one);
    errno = savedErrno;
}

void WatchTheEnd() {
    struct sigaction watchdog {};
    watchdog.sa_handler = &DieOfEndingSignalNow;
    sigemptyset(&watchdog.sa_mask);
    ::sigaction(SIGALRM, &watchdog, nullptr);
}

bool IsIgnored(int number) {
    struct sigaction current {};
    return ::sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void QuitEventLoop() {
    eventfd_t raised = 0;
    eventfd_read(s_wakeUp, &raised);
    QCoreApplication::exit();
}

} // namespace

void EndOnSignals(AtOnce atOnce) {
    // Without the counter the signals keep their default action, which ends the program too.
    s_wakeUp = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (s_wakeUp < 0)
        return;
    s_atOnce = atOnce;
    auto* notifier = new QSocketNotifier(s_wakeUp, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, &QuitEventLoop);
    WatchTheEnd();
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

void EndInTime(int status) {
    s_statusInTime.store(status);
    WatchTheEnd();
    // After a signal, its own wait is already under way.
    if (!Ending())
        ::alarm(LoopPatienceSeconds);
}

void DieOfEndingSignal() {
    ::alarm(0);
    const int number = s_endingSignal.load();
    if (number == 0)
        return;
    std::signal(number, SIG_DFL);
    std::raise(number);
}

} // namespace trikolan::program
