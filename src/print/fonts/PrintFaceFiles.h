#pragma once

#include "print/fonts/PrintFace.h"

#include <QFont>
#include <QString>

#include <memory>

// The face file that draws a family, found through fontconfig (its sorted list for the family and weight:
// the family's own face first). A face that cannot be used (a damaged or truncated file, a font without
// outlines or character map) is passed over with a line on standard error, and the next face of the list
// draws. For the print font families (the families the form typefaces are drawn with) the file found is
// remembered in the user's cache folder with the file's size and modification time; later runs open the
// remembered file after checking both, without starting fontconfig. A file that changed or went away, or
// fonts installed since, make it looked up again. nullptr when no installed face can be used.
std::shared_ptr<const PrintFace> FindPrintFace(const QString &family, bool bold = false);

// The same, opened once per process.
std::shared_ptr<const PrintFace> PrintFaceFor(const QString &family, bool bold = false);

// The face for a font as the printouts set it (PrintFont): its family and weight.
std::shared_ptr<const PrintFace> PrintFaceOf(const QFont &font);

// The face that draws characters the family's own face lacks: the first usable face after it in
// fontconfig's list that has all of them (or else the first of them); nullptr when none has.
std::shared_ptr<const PrintFace> FallbackFaceFor(const QString &family, bool bold, const QString &characters);

// The file that remembers the resolved faces (in the user's cache folder).
QString PrintFaceCacheFile();
