#pragma once

#include "core/Shell.h"

// The desktop's shell: files and addresses go to the desktop's opener (xdg-open), programs are started with
// QProcess::startDetached. Nothing fails silently: without an opener openFile returns false (the caller
// says where the file is), and an opener that fails afterwards (no program for the file, no browser) is
// told as a notice with the file's full path or the address. Lives in the platform library; the program
// installs it with setShell(desktopShell()).
Shell *desktopShell();
