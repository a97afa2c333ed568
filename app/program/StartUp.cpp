/*
 * Meets at start-up the failures that Qt would answer by aborting or by waiting without end. A
 * message handler of its own stands in only while QApplication is constructed. The two checks try
 * the resource itself and return false after a line on stderr; ending the program is left to the
 * caller.
 */
#include "program/StartUp.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <unistd.h>

#include <sys/resource.h>

namespace trikolan::program {

namespace {

QtMessageHandler s_qtHandler = nullptr;

// More than three times the most the program was seen to hold at once, printing with a screen
// reader listening.
constexpr rlim_t FilesNeeded = 64;

void EndOnFatalMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // The earlier handler prints first; _exit then ends the process before Qt reaches abort(),
    // running no destructors or exit handlers.
    s_qtHandler(type, context, message);
    if (type == QtFatalMsg)
        ::_exit(1);
}

} // namespace

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv) {
    s_qtHandler = qInstallMessageHandler(&EndOnFatalMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(s_qtHandler);
    return application;
}

bool ThreadsCanStart() {
    pthread_t thread{};
    const int error = ::pthread_create(
        &thread, nullptr, [](void* /*none*/) -> void* { return nullptr; }, nullptr);
    if (error != 0) {
        std::fprintf(stderr, "trikolan: Es kann kein Thread gestartet werden: %s\n", std::strerror(error));
        return false;
    }
    ::pthread_join(thread, nullptr);
    return true;
}

bool FilesCanBeOpened() {
    rlimit files{};
    // A limit that cannot be read counts as enough.
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur >= FilesNeeded)
        return true;
    // With 32 soft and 4096 hard the soft limit becomes 64. With 48 hard the minimum is 48, still
    // too few, so setrlimit is not tried.
    const rlimit raised{std::min(FilesNeeded, files.rlim_max), files.rlim_max};
    if (raised.rlim_cur >= FilesNeeded && ::setrlimit(RLIMIT_NOFILE, &raised) == 0)
        return true;
    std::fprintf(stderr, "trikolan: Nur %llu Dateien dürfen zugleich offen sein, Trikolan braucht %llu.\n",
                 static_cast<unsigned long long>(files.rlim_cur),
                 static_cast<unsigned long long>(FilesNeeded));
    return false;
}

} // namespace trikolan::program
