#include <QApplication>

#include "Unit1.h"
#include "desktop/Application.h"

int main(int argc, char** argv) {
    // Qt reads options of its own from the command line; the program takes none.
    char programName[] = "trikolan";
    char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : programName, nullptr};
    int qtArgc = 1;
    trikolan::desktop::AvoidSessionBusAutolaunch();
    QApplication application(qtArgc, qtArgv);
    trikolan::desktop::SetUpApplication(application);

    TForm1 window;
    Form1 = &window;
    trikolan::desktop::ShowMainWindow(window);
    return QApplication::exec();
}
