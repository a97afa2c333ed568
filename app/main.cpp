#include <QApplication>

#include "Unit1.h"
#include "platform/Application.h"
#include "platform/StartUp.h"

int main(int argc, char** argv) {
    // Qt reads options of its own from the command line; the program takes none.
    char programName[] = "trikolan";
    char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : programName, nullptr};
    int qtArgc = 1;
    trikolan::platform::AvoidSessionBusAutolaunch();
    const auto application = trikolan::platform::StartApplication(qtArgc, qtArgv);
    trikolan::platform::SetUpApplication(*application);

    TForm1 window;
    Form1 = &window;
    trikolan::platform::ShowMainWindow(window);
    return QApplication::exec();
}
