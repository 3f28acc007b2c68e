#pragma once

#include <QString>

// Opening a finished file (a PDF, an export, the manual) with the program the desktop registers for it.
// A desktop without such a program shows nothing at all, so the user is then told where the file is and
// can open it by hand.

// The notice given when path cannot be opened: the file's full path on a line of its own.
QString CannotOpenFileText(const QString &path);

// Opens path through the shell; when that fails, notifies CannotOpenFileText(path) through the prompt
// seam. Returns whether the file was handed to a program.
bool OpenFileOrTellPath(const QString &path);

// Opens the local manual found from the program folder (ManualPath). When there is none, or no browser
// opens it, the user is told the path to open by hand (or where the manual was looked for).
bool OpenManual(const QString &programFolder);
