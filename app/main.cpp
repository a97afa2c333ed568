#include <QApplication>

#include "Unit1.h"
#include "printing/loader/LoadedPrintDialog.h"
#include "program/Application.h"
#include "program/EndingSignals.h"
#include "program/StartUp.h"
#include "windowing/Platform.h"

namespace {

int Run(char* programName) {
    // Qt reads options of its own from the command line; the program takes none.
    char* qtArgv[] = {programName, nullptr};
    int qtArgc = 1;
    if (!trikolan::program::FilesCanBeOpened())
        return 1;
    trikolan::program::AvoidSessionBusAutolaunch();
    trikolan::windowing::PreferXwaylandOnGnome();
    const auto application = trikolan::program::StartApplication(qtArgc, qtArgv);
    if (!trikolan::program::ThreadsCanStart())
        return 1;
    // A send blocks the event loop: the signal itself cuts it short.
    trikolan::program::EndOnSignals(&trikolan::printing::AbandonSends);
    trikolan::program::SetUpApplication(*application);

    TForm1 window;
    trikolan::program::ShowMainWindow(window);
    const int status = QApplication::exec();
    trikolan::program::EndInTime(status);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    char programName[] = "trikolan";
    const int status = Run(argc > 0 && argv[0] ? argv[0] : programName);
    // Only now that the window and the application are gone.
    trikolan::program::DieOfEndingSignal();
    return status;
}
