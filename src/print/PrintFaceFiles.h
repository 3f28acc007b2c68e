#pragma once

#include "print/PrintFace.h"

#include <QFont>
#include <QString>

#include <memory>

// The face file that draws a print font family (one of the families the form typefaces are drawn with),
// opened once per process. Which file that is was found the first time through Qt's font system (which
// starts fontconfig) and is remembered in the user's cache folder with the file's size and modification
// time; later runs open the remembered file after checking both, without starting the font system. A
// file that changed or went away is looked up again. nullptr when the family is not a print font family
// or its face cannot be read by PrintFace: the caller then takes Qt's path.
std::shared_ptr<const PrintFace> PrintFaceFor(const QString &family);

// The same, looked up afresh: the remembered file if it is unchanged, else through Qt (then remembered).
std::shared_ptr<const PrintFace> FindPrintFace(const QString &family);

// The face for a font as the printouts set it (PrintFont), or nullptr when the font asks for more than
// a plain face at a point size (hinting, kerning, spacing, italics, other weights) or is no print font.
std::shared_ptr<const PrintFace> PrintFaceOf(const QFont &font);

// The file that remembers the resolved faces (in the user's cache folder).
QString PrintFaceCacheFile();
