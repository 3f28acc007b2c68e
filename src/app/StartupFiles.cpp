/*
 * Reads the optional start-up files from the drive root and the program folder. The slip-names
 * file is first moved from the drive root into the program folder and then read from there. The
 * label file is cut to its first 23 lines, and the typeface marker counts only by its existence.
 */
#include "app/StartupFiles.h"

#include "storage/TextFile.h"

#include <QFile>

namespace {

const QString SlipNamesFile = QStringLiteral("伝票名.txt");

} // namespace

QStringList StartupSlipNames(const QString &programDriveRoot, const QString &programFolder)
{
    const QString atRoot = programDriveRoot + SlipNamesFile;
    const QString inProgram = programFolder + QLatin1Char('/') + SlipNamesFile;
    if (QFile::exists(atRoot)) {
        // The old copy is deleted first because QFile::copy does not overwrite an existing file.
        // The root file is deleted only after a successful copy, so a failed copy leaves it in
        // place for the next start.
        QFile::remove(inProgram);
        if (QFile::copy(atRoot, inProgram))
            QFile::remove(atRoot);
    }
    QStringList names;
    const TextFileContent content = ReadTextLines(inProgram);
    for (const QString &line : content.lines) {
        // Blank lines are dropped, so they never become empty slip kinds.
        if (!line.isEmpty())
            names.append(line);
    }
    return names;
}

LabelFileLines ReadLabelFile(const QString &programDriveRoot)
{
    LabelFileLines result;
    const TextFileContent content = ReadTextLines(programDriveRoot + QStringLiteral("pelmlbl.txt"));
    result.found = content.opened;
    result.lines = content.lines.mid(0, 23);
    return result;
}

bool TypefaceMarkerPresent(const QString &programDriveRoot)
{
    return QFile::exists(programDriveRoot + QStringLiteral("pelmfont.txt"));
}
