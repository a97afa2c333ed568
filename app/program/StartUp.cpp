#include "program/StartUp.h"

#include <QApplication>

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

} // namespace trikolan::program
