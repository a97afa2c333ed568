// A program that takes the ending signals as the window does and then never lets its event
// loop run, as a wait that never ends would hold it.
#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

#include "program/EndingSignals.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    trikolan::program::EndOnSignals([]() noexcept {});
    std::puts("ready");
    std::fflush(stdout);
    for (;;)
        ::pause();
}
