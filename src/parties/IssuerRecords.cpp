#include "parties/IssuerRecords.h"

#include "core/Prompt.h"
#include "core/SlipText.h"
#include "storage/SlipFileName.h"
#include "storage/FileErrors.h"
#include "storage/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A single path component: not empty, not "." or "..", no slash and no NUL character, so folder +
// "/" + name names one entry directly inside the folder.
bool plainFileName(const QString &name)
{
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

} // namespace

QString IssuerRecordFolder(const QString &dataRoot)
{
    return dataRoot + QStringLiteral("Corvid_Data/Pelmo_納品元");
}

QString IssuerRecordNameFor(const QString &issuerNameLine)
{
    const QString name = issuerNameLine.trimmed();
    // Example: "  青空商事 " is offered as "青空商事"; a blank line is offered as "無題".
    return name.isEmpty() ? QStringLiteral("無題") : name;
}

QString SafeIssuerRecordName(const QString &name)
{
    const QString widened = WidenUnsafeText(name);
    // A widened name that is still "." or ".." would be refused by IssuerRecordPath, so
    // NarrowToWide widens it again instead.
    if (widened == QStringLiteral(".") || widened == QStringLiteral("..")) return NarrowToWide(widened);
    return widened;
}

QString IssuerRecordPath(const QString &folder, const QString &name)
{
    return plainFileName(name) ? folder + QLatin1Char('/') + name : QString();
}

QString IssuerRecordSealPath(const QString &folder, const QString &name)
{
    return plainFileName(name) ? folder + QStringLiteral("/はんこ/") + name + QStringLiteral(".bmp")
                               : QString();
}

QStringList IssuerRecordNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

QStringList IssuerRecordLines(const std::array<QString, 5> &issuerLines, const QString &registrationNumber)
{
    QStringList lines;
    lines << QString() << QString();
    for (const QString &line : issuerLines)
        lines << line;
    lines << registrationNumber; // line 8
    while (lines.size() < IssuerRecordLineCount)
        lines << QString();
    return lines;
}

IssuerSaveResult SaveIssuerRecord(const QString &folder, const QString &name,
                                  const std::array<QString, 5> &issuerLines, QString *savedName,
                                  const QString &registrationNumber)
{
    const QString safe = SafeIssuerRecordName(name);
    // *savedName receives the safe name even when the save is then declined or fails.
    if (savedName) *savedName = safe;
    const QString path = IssuerRecordPath(folder, safe);
    // A name IssuerRecordPath refuses ends the save as Failed, without any notice.
    if (path.isEmpty()) return IssuerSaveResult::Failed;
    // Anything already at the path, a folder included, brings up the question; any answer but Yes
    // writes nothing.
    if (QFileInfo::exists(path) &&
        prompts().ask(QStringLiteral("保存"),
                      safe + QStringLiteral(" は既に存在します。上書き保存しますか？"),
                      PromptIcon::Exclamation, PromptButtons::YesNo) != PromptAnswer::Yes)
        return IssuerSaveResult::Declined;
    QString error;
    // mkpath also succeeds when the folder exists. Either failure gives the same notice, and the
    // reason is added only when WriteTextLines filled error.
    if (!QDir().mkpath(folder) || !WriteTextLines(path, IssuerRecordLines(issuerLines, registrationNumber), &error)) {
        prompts().ask(QStringLiteral("保存"),
                      safe + QStringLiteral(" を保存できませんでした。\n") + path +
                          (error.isEmpty() ? QString() : QStringLiteral("\n") + FileErrorReason(error)),
                      PromptIcon::Exclamation, PromptButtons::Ok);
        return IssuerSaveResult::Failed;
    }
    return IssuerSaveResult::Saved;
}

std::optional<QStringList> RecallIssuerRecord(const QString &folder, const QString &name,
                                              QString *registrationNumber)
{
    const QString path = IssuerRecordPath(folder, name);
    // A refused name, or a path that is not a regular file, is never read; an empty
    // TextFileContent takes its place.
    const TextFileContent content =
        path.isEmpty() || !QFileInfo(path).isFile() ? TextFileContent{} : ReadTextLines(path);
    if (!content.opened) {
        prompts().ask(QStringLiteral("開く"), QStringLiteral("ファイルがありません"), PromptIcon::Exclamation,
                      PromptButtons::Ok);
        return std::nullopt;
    }
    // A file of seven lines or fewer gives an empty number. mid then yields fewer than five lines
    // (none for a two-line file) rather than std::nullopt.
    if (registrationNumber)
        *registrationNumber = content.lines.size() > 7 ? content.lines.at(7).trimmed() : QString();
    // Lines 1 and 2 are skipped; lines 3 to 7 are the issuer lines, as far as the file goes.
    return content.lines.mid(2, 5);
}

bool DeleteIssuerRecord(const QString &folder, const QString &name)
{
    const QString path = IssuerRecordPath(folder, name);
    if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
    if (prompts().ask(QStringLiteral("削除"), name + QStringLiteral(" を削除しますか？"),
                      PromptIcon::Exclamation, PromptButtons::YesNo) != PromptAnswer::Yes)
        return false;
    const QString seal = IssuerRecordSealPath(folder, name);
    // The seal's removal result is ignored; only the record's removal decides the return.
    if (QFileInfo(seal).isFile()) QFile::remove(seal);
    return QFile::remove(path);
}
