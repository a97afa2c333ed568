#pragma once

#include <memory>

class QApplication;

namespace trikolan::program {

// The application object. Qt ends a start that finds no display, or no platform to show
// windows on, with its fatal message and abort(): the message stays, but the program then
// ends with status 1 instead of leaving a core file behind. Later fatal messages abort as
// ever. `argc` must outlive the application.
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv);

// Whether a thread can start, said on the error output when not. Qt waits for ever on a
// thread of its own that could not start (the accessibility bus's, as the window is made):
// a program short of memory or threads ends at once instead.
bool ThreadsCanStart();

// Whether the program may hold open as many files as it needs, said on the error output
// when not; a lower soft limit is raised as far as the hard limit allows. Qt's X connection
// waits for ever for an answer that brings a file descriptor when the program has no room
// for one: the next window (the print dialog, a box) would freeze the program.
bool FilesCanBeOpened();

} // namespace trikolan::program
