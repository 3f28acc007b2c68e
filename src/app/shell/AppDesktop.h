#pragma once

#include <QFont>
#include <QString>

class QApplication;

// How the program presents itself on the desktop, set once after the application object exists.

// The typeface of the toolbar, captions, lists and message boxes: the IPA Gothic family at 9 pt, so no
// system default (a bitmap font under a Japanese locale) shows in the window.
QFont ProgramFont();

// Loads Qt's own Japanese translation (file, print and colour dialogs) from Qt's translations folder,
// whatever the locale. Returns false when the system has none; Qt's dialogs then stay in English.
bool InstallQtJapanese(QApplication &app);

// The program font, Qt's Japanese translation, the desktop entry's name and the window icon.
void SetUpDesktop(QApplication &app);
