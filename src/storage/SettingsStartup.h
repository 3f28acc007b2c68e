#pragma once

#include "core/SlipCalculation.h"

#include <QString>
#include <QStringList>

// Small pieces of the start-up sequence that the main window calls in its order.

// "qapp5": the token with which the programs of the family start one another. The slip program started with
// it takes over the address companion's data; it starts the address book and the accounting companion with it.
QString CompanionStartToken();

// The command-line tokens by which companions start the program. The comparison is exact and
// case-sensitive, and the token must be the whole command line: "qapp5 " or "QAPP5" or a second argument
// make it ordinary, and an ordinary command line is ignored.
enum class StartToken {
    None,   // anything else
    AddressHandOver,  // CompanionStartToken ("qapp5"): take over the address companion's data
    ParcelImport,    // "Parvex": the parcel import
};

// arguments: the command line without the program name (QCoreApplication::arguments().mid(1)).
StartToken CommandLineToken(const QStringList &arguments);

// The version caption on the toolbar: "Ver. ", the program's version as the package names it and five blanks,
// e.g. "Ver. 0.1.0     ", so that the toolbar and the package tell one version.
QString VersionCaption(const QString &version);

// The captions of the two per-rate totals rows of every window: RateCaption (core/SlipCalculation.h).

// "pelmfont.txt" in ProgramDriveRoot: its presence alone switches the typefaces (its content is never read).
QString TypefaceMarkerFileName();
bool TypefaceMarkerPresent(const QString &programDriveRoot);
