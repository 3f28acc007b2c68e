#include "platform/FileOpening.h"

#include "core/Prompt.h"
#include "platform/Shell.h"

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
