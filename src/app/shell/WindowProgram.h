#pragma once

#include <functional>

class MainWindow;

// The window program from start to end: answers on the terminal (--help, --version), the desktop set-up,
// the message boxes and the desktop's shell, the main window and its start-up (a second copy ends at once
// with 0), the signals that end it whatever box is open, and the end of the desktop session. Returns the
// exit status.
//
// whenShown runs once the main window is shown (the tests drive the running program through it).
int RunWindowProgram(int argc, char *argv[], const std::function<void(MainWindow &)> &whenShown = {});
