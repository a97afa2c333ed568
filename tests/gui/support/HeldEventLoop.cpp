// A program that takes the ending signals as the window does and then never lets its event
// loop run, as a wait that never ends would hold it; or, given "teardown", whose event loop
// ends with status 3 and whose teardown then never ends, as Qt's own has been seen to.
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "program/EndingSignals.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    trikolan::program::EndOnSignals([]() noexcept {});
    if (argc > 1 && std::strcmp(argv[1], "teardown") == 0) {
        QTimer::singleShot(0, [] { QCoreApplication::exit(3); });
        const int status = QCoreApplication::exec();
        trikolan::program::EndInTime(status);
    } else {
        std::puts("ready");
        std::fflush(stdout);
    }
    for (;;)
        ::pause();
}
