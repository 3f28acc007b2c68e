#pragma once

#include <QString>

// The program's version text, shown in the version caption.
QString AppVersionText();
// The version caption of the toolbar: "Ver. ", the major number, ".", the minor number in two digits and
// five spaces ("Ver. 0.01     ").
QString AppVersionCaption();
// The program's major version number (the version marker of the address companion and the companions'
// install boxes name it).
int AppMajorVersion();
