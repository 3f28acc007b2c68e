#pragma once

#include <QString>
#include <QStringList>

// The optional files that start-up reads, gathered in one place for the main window's load.

// "伝票名.txt": moved from the drive root into the program folder (replacing a copy there), then its
// non-empty lines, in order, as extra slip kinds.
QStringList StartupSlipNames(const QString &programDriveRoot, const QString &programFolder);

// "pelmlbl.txt" in the drive root: its first 23 lines (fewer when the file is shorter).
struct LabelFileLines
{
    bool found = false;
    QStringList lines;
};
LabelFileLines ReadLabelFile(const QString &programDriveRoot);

// "pelmfont.txt" in the drive root: only its presence counts.
bool TypefaceMarkerPresent(const QString &programDriveRoot);
