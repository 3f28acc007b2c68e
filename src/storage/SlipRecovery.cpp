/*
 * Keeps one unsaved slip in a fixed file in the app data folder, written in slip-file lines and
 * read back with the slip reader.
 */
#include "storage/SlipRecovery.h"

#include "core/SlipDocument.h"
#include "storage/FileErrors.h"
#include "storage/SlipFileFormat.h"
#include "storage/SlipFileReader.h"
#include "storage/TextFile.h"

#include <QFile>

QString RecoveryFilePath(const QString &appDataDir)
{
    return appDataDir + QStringLiteral("/未保存の伝票.txt");
}

bool WriteRecoveryFile(const QString &appDataDir, const SlipDocument &doc, QString *reason)
{
    QString error;
    if (WriteTextLines(RecoveryFilePath(appDataDir), SlipFileLines(doc), &error))
        return true;
    if (reason)
        *reason = FileErrorReason(error);
    return false;
}

std::optional<SlipDocument> ReadRecoveryFile(const QString &appDataDir)
{
    const QString path = RecoveryFilePath(appDataDir);
    if (!QFile::exists(path))
        return std::nullopt;
    SlipDocument doc;
    const SlipReadResult result = ReadSlipFile(path, doc);
    // A read that stopped early gives nothing, not the partly filled document.
    if (!result.ok)
        return std::nullopt;
    return doc;
}

void RemoveRecoveryFile(const QString &appDataDir)
{
    QFile::remove(RecoveryFilePath(appDataDir));
}
