#include <QApplication>

#include "Unit1.h"
#include "desktop/Application.h"
#include "desktop/EndingSignals.h"
#include "desktop/StartUp.h"
#include "printing/LoadedPrintDialog.h"

namespace {

int Run(char* programName) {
    // Qt reads options of its own from the command line; the program takes none.
    char* qtArgv[] = {programName, nullptr};
    int qtArgc = 1;
    trikolan::desktop::AvoidSessionBusAutolaunch();
    const auto application = trikolan::desktop::StartApplication(qtArgc, qtArgv);
    // A send blocks the event loop: the signal itself cuts it short.
    trikolan::desktop::EndOnSignals(&trikolan::printing::AbandonSends);
    trikolan::desktop::SetUpApplication(*application);

    TForm1 window;
    Form1 = &window;
    trikolan::desktop::ShowMainWindow(window);
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    char programName[] = "trikolan";
    const int status = Run(argc > 0 && argv[0] ? argv[0] : programName);
    // Only now that the window and the application are gone.
    trikolan::desktop::DieOfEndingSignal();
    return status;
}
