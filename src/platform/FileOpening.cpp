/*
 * Hands a finished file or the local manual to the desktop's registered program through the shell
 * seam. When that fails, it tells the user through the prompt seam where the file is, so it can be
 * opened by hand.
 */
#include "platform/FileOpening.h"

#include "core/Prompt.h"
#include "platform/Shell.h"
#include "storage/DataPaths.h"

#include <QDir>
#include <QFileInfo>

QString CannotOpenFileText(const QString &path)
{
    return QStringLiteral("このファイルを開くプログラムが見つかりません。\n"
                          "ファイルは次の場所にあります。\n\n")
           + QFileInfo(path).absoluteFilePath();
}

bool OpenFileOrTellPath(const QString &path)
{
    if (shell().openFile(path))
        return true;
    prompts().notify(CannotOpenFileText(path), PromptIcon::Information);
    return false;
}

bool OpenManual(const QString &programFolder)
{
    const QString manual = ManualPath(programFolder);
    // An empty ManualPath means no manual was found. The notice then names where it is expected:
    // ../share/pelmo/pelmo.htm beside the program folder, cleaned into an absolute path.
    if (manual.isEmpty()) {
        prompts().notify(QStringLiteral("説明書（pelmo.htm）が見つかりません。\n次の場所に置いてください。\n\n")
                             + QDir::cleanPath(QFileInfo(programFolder).absoluteFilePath()
                                               + QStringLiteral("/../share/pelmo/pelmo.htm")),
                         PromptIcon::Exclamation);
        return false;
    }
    if (shell().openFile(manual))
        return true;
    prompts().notify(QStringLiteral("説明書を表示するブラウザが見つかりません。\n"
                                    "ブラウザで次のファイルを開いてください。\n\n")
                         + QFileInfo(manual).absoluteFilePath(),
                     PromptIcon::Information);
    return false;
}
