#include <QApplication>

#include "Unit1.h"
#include "platform/Application.h"
#include "platform/EndingSignals.h"
#include "platform/StartUp.h"

namespace {

int Run(char* programName) {
    // Qt reads options of its own from the command line; the program takes none.
    char* qtArgv[] = {programName, nullptr};
    int qtArgc = 1;
    trikolan::platform::AvoidSessionBusAutolaunch();
    const auto application = trikolan::platform::StartApplication(qtArgc, qtArgv);
    trikolan::platform::EndOnSignals();
    trikolan::platform::SetUpApplication(*application);

    TForm1 window;
    Form1 = &window;
    trikolan::platform::ShowMainWindow(window);
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    char programName[] = "trikolan";
    const int status = Run(argc > 0 && argv[0] ? argv[0] : programName);
    // Only now that the window and the application are gone.
    trikolan::platform::DieOfEndingSignal();
    return status;
}
