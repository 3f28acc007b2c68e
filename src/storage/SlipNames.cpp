/*
 * Reads the user's extra slip kinds: LoadSlipNameFile settles which copy of the name file to read
 * and returns its non-empty lines, SlipKindList puts the fixed kinds before the settings box's
 * pieces, and RemoveBlankSlipNameLines tidies that box's text when the panel closes.
 */
#include "storage/SlipNames.h"

#include "core/SlipDocument.h"
#include "storage/DataPaths.h"
#include "storage/TextFile.h"

#include <QFile>
#include <QFileInfo>

QString SlipNameFileName()
{
    return QStringLiteral("伝票名.txt");
}

QStringList LoadSlipNameFile(const QString &programDriveRoot, const QString &programFolder)
{
    const QString atRoot = programDriveRoot + SlipNameFileName();
    const QString inProgramFolder = programFolder + QLatin1Char('/') + SlipNameFileName();
    QString source = inProgramFolder;
    if (QFileInfo(atRoot).isFile()) {
        QFile file(atRoot);
        // The root copy is removed only after the program-folder copy is written; if opening or
        // writing fails, source stays at the root copy and that one is read.
        if (file.open(QIODevice::ReadOnly) && WriteFileSafely(inProgramFolder, file.readAll())) {
            file.close();
            QFile::remove(atRoot);
        } else {
            source = atRoot;
        }
    }
    QStringList kinds;
    for (const QString &line : ReadHandMadeLines(source).lines)
        if (!line.isEmpty())
            kinds << line;
    return kinds;
}

QStringList SlipKindList(const QString &slipNameBoxText)
{
    QStringList kinds = FixedSlipKinds();
    QString text = slipNameBoxText;
    // CR LF first becomes LF, so a CR LF pair and a lone LF each split once.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString &piece : text.split(QLatin1Char('\n')))
        if (!piece.isEmpty())
            kinds << piece;
    return kinds;
}

QString RemoveBlankSlipNameLines(QString text)
{
    const QString twice = QStringLiteral("\r\n\r\n");
    // One replace pass can leave a double pair behind: three pairs in a row become two, so the
    // loop repeats until none is left.
    while (text.contains(twice))
        text.replace(twice, QStringLiteral("\r\n"));
    return text;
}
