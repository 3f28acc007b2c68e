#pragma once

#include <QString>

// The program's version text, shown in the version caption.
QString AppVersionText();
// The version caption of the toolbar: "Ver. ", the version of the build (the package's version) and five
// spaces ("Ver. 0.1.0     ").
QString AppVersionCaption();
// The program's major version number (the version marker of the address companion and the companions'
// install boxes name it).
int AppMajorVersion();
