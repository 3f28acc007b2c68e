#include "storage/SlipSave.h"

#include "core/Prompt.h"
#include "core/SlipDocument.h"
#include "storage/Cp932.h"
#include "storage/FileErrors.h"
#include "storage/SlipFileFormat.h"
#include "storage/SlipFileName.h"
#include "storage/TextFile.h"

#include <QFileInfo>

namespace {

SlipSaveResult notSaved(SlipSaveResult result, const QString &reason)
{
    result.error = reason;
    prompts().ask(AppTitle(), QStringLiteral("伝票は保存されませんでした。") + QStringLiteral("\n") + reason,
                  PromptIcon::Critical, PromptButtons::Ok);
    return result;
}

} // namespace

SlipSaveResult SaveSlip(SlipDocument &doc, const QString &slipFolder, bool confirmName)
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

    const QString path = SlipFilePath(slipFolder, result.fileName);
    const QFileInfo folder(slipFolder);
    if (!folder.isDir())
        return notSaved(result, QStringLiteral("保存先のフォルダがありません：") + slipFolder);

    if (QFileInfo::exists(path)) {
        const QString text = QStringLiteral("ファイルは一度作成されています。上書き保存しますか？");
        if (prompts().ask(AppTitle(), text, PromptIcon::Exclamation, PromptButtons::YesNo) !=
            PromptAnswer::Yes) {
            result.declined = true;
            return result;
        }
    }

    const QStringList lines = SlipFileLines(doc);
    const QString unencodable = FirstUnencodable(lines.join(QString()));
    if (!unencodable.isEmpty())
        return notSaved(result, QStringLiteral("ファイルに書けない文字が含まれています：") + unencodable);

    QString error;
    if (!WriteTextLines(path, lines, &error))
        return notSaved(result, QStringLiteral("ファイルを書き込めませんでした：") + path +
                                    QStringLiteral("\n") + FileErrorReason(error));
    result.saved = true;
    return result;
}
