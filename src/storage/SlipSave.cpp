#include "storage/SlipSave.h"

#include "core/Numbers.h"
#include "core/Prompt.h"
#include "core/SlipDocument.h"
#include "storage/Cp932.h"
#include "storage/FileErrors.h"
#include "storage/SafeWrite.h"
#include "storage/SlipFileFormat.h"
#include "storage/SlipFileName.h"
#include "storage/SlipHistory.h"
#include "storage/SlipNumbering.h"

#include <algorithm>
#include <cmath>

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

SlipSaveResult notSaved(SlipSaveResult result, const QString &reason)
{
    result.error = reason;
    prompts().ask(AppTitle(), QStringLiteral("伝票は保存されませんでした。") + QStringLiteral("\n") + reason,
                  PromptIcon::Critical, PromptButtons::Ok);
    return result;
}

// The lines joined with CR LF after each, as slip files store them.
QString JoinCrLf(const QStringList &lines)
{
    QString joined;
    for (const QString &line : lines)
        joined += line + QStringLiteral("\r\n");
    return joined;
}

// The number after the largest number of the folder's slips of the same date, and after the document's
// own, whose file name is still free.
QString NextFreeSlipNumber(SlipDocument &doc, const QString &slipFolder)
{
    const QString date = SlipDatePart(doc.SlipDate);
    double next = LeadingNumber(doc.SlipNumber) + 1;
    for (const QString &name : ListSlipFileNames(slipFolder))
        if (name.startsWith(date)) next = std::max(next, std::trunc(FileNameNumber(name)) + 1);
    for (;;) {
        const QString number = SlipNumberPart(PlainNumberText(next));
        if (!QFileInfo::exists(SlipFilePath(
                slipFolder, SlipFileName(doc.SlipDate, number, doc.Party[PartyBlock::CustomerName]))))
            return number;
        next += 1;
    }
}

// The slip number as a file name carries it: from character 8 up to the next "_" (the date part always
// has six characters).
QString FileNameNumberPart(const QString &fileName)
{
    return fileName.mid(7).section(u'_', 0, 0);
}

// Both paths lead to one file (a name differing only in case on a case-insensitive share).
bool SameFile(const QString &a, const QString &b)
{
    struct stat sa{}, sb{};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

enum class OriginalFile { Keep, Replace, Cancel };

// A slip that was filed under another name: its date, customer or number changed (a number drawn with
// 「No」 too). Saving it would leave two files of one slip (and bill it twice), so the user decides.
OriginalFile AskAboutOriginal(const SlipDocument &doc, const QString &slipFolder, const QString &filedName,
                              const QString &newName)
{
    if (filedName.isEmpty() || filedName == newName)
        return OriginalFile::Keep;
    const QString oldPath = SlipFilePath(slipFolder, filedName);
    if (!QFileInfo::exists(oldPath) || SameFile(oldPath, SlipFilePath(slipFolder, newName)))
        return OriginalFile::Keep;
    const QString number = SlipNumberPart(doc.SlipNumber);
    const QString filedNumber = FileNameNumberPart(filedName);
    const QString change =
        filedNumber == number
            ? QString(QStringLiteral("伝票No ") + number + QStringLiteral(" の日付（または納品先）が変わりました。"))
            : QString(QStringLiteral("伝票No が ") + filedNumber + QStringLiteral(" から ") + number +
                      QStringLiteral(" に変わりました。"));
    const QString text = change + QStringLiteral("元の伝票ファイルを新しい名前に置き換えますか？");
    switch (prompts().ask(AppTitle(), text, PromptIcon::Question, PromptButtons::YesNoCancel)) {
    case PromptAnswer::Yes: return OriginalFile::Replace;
    case PromptAnswer::No: return OriginalFile::Keep;
    default: return OriginalFile::Cancel;
    }
}

// After the new file was written: the old one goes. A file that cannot be removed stays, and the user is
// told where it is.
void RemoveOriginal(SlipSaveResult &result, const QString &slipFolder, const QString &filedName)
{
    const QString oldPath = SlipFilePath(slipFolder, filedName);
    if (!QFileInfo::exists(oldPath) || SameFile(oldPath, SlipFilePath(slipFolder, result.fileName)))
        return;
    QFile old(oldPath);
    if (old.remove()) {
        result.replacedFileName = filedName;
        return;
    }
    prompts().ask(AppTitle(),
                  QStringLiteral("伝票は ") + result.fileName + QStringLiteral(" として保存しましたが、元の伝票ファイルを削除できませんでした：\n") +
                      oldPath + QStringLiteral("\n") + FileErrorReason(old.errorString()),
                  PromptIcon::Exclamation, PromptButtons::Ok);
}

} // namespace

SlipSaveResult SaveSlip(SlipDocument &doc, const QString &slipFolder, bool confirmName, const QString &filedName)
{
    SlipSaveResult result;
    result.fileName = SlipFileName(doc);

    if (confirmName) {
        const QString text = QStringLiteral("ファイル名 ") + result.fileName + QStringLiteral("\n") +
                             QStringLiteral("          として保存します");
        if (prompts().ask(AppTitle(), text, PromptIcon::None, PromptButtons::YesNo) != PromptAnswer::Yes) {
            result.declined = true;
            return result;
        }
    }

    const QFileInfo folder(slipFolder);
    if (!folder.isDir())
        return notSaved(result, QStringLiteral("保存先のフォルダがありません：") + slipFolder);

    const OriginalFile original = AskAboutOriginal(doc, slipFolder, filedName, result.fileName);
    if (original == OriginalFile::Cancel) {
        result.declined = true;
        return result;
    }

    for (;;) {
        const QString path = SlipFilePath(slipFolder, result.fileName);
        SafeWriteMode mode = SafeWriteMode::CreateNew;
        if (QFileInfo::exists(path)) {
            const QString text = QStringLiteral("ファイルは一度作成されています。上書き保存しますか？");
            if (prompts().ask(AppTitle(), text, PromptIcon::Exclamation, PromptButtons::YesNo) !=
                PromptAnswer::Yes) {
                result.declined = true;
                return result;
            }
            mode = SafeWriteMode::Replace;
        }

        const QStringList lines = SlipFileLines(doc);
        const QString unencodable = FirstUnencodable(lines.join(QString()));
        if (!unencodable.isEmpty())
            return notSaved(result, QStringLiteral("ファイルに書けない文字が含まれています：") + unencodable);

        // A new slip takes its name only when no file has it: on a folder shared by several PCs another
        // one may have saved a slip of the same number since the question above.
        QString error;
        const SafeWriteOutcome outcome =
            WriteFileAtomically(path, EncodeCp932(JoinCrLf(lines)), mode, &error);
        if (outcome == SafeWriteOutcome::Written) {
            result.saved = true;
            if (original == OriginalFile::Replace)
                RemoveOriginal(result, slipFolder, filedName);
            return result;
        }
        if (outcome == SafeWriteOutcome::Failed)
            return notSaved(result, QStringLiteral("ファイルを書き込めませんでした：") + path +
                                        QStringLiteral("\n") + FileErrorReason(error));

        const QString taken = doc.SlipNumber;
        const QString next = NextFreeSlipNumber(doc, slipFolder);
        const QString text = QStringLiteral("伝票番号 ") + SlipNumberPart(taken) +
                             QStringLiteral(" は、保存する間にほかのパソコンなどで使われました。\n") +
                             QStringLiteral("次の空き番号 ") + next + QStringLiteral(" で保存しますか？");
        if (prompts().ask(AppTitle(), text, PromptIcon::Exclamation, PromptButtons::YesNo) !=
            PromptAnswer::Yes) {
            result.declined = true;
            return result;
        }
        doc.SlipNumber = next;
        result.fileName = SlipFileName(doc);
        result.renumbered = true;
    }
}
