#include "program/StartUp.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <unistd.h>

namespace trikolan::program {

namespace {

QtMessageHandler s_qtHandler = nullptr;

void EndOnFatalMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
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

} // namespace trikolan::program
