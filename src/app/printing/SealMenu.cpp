/*
 * Builds the seal menu's two entries and the helpers that delete or write back a seal file. Both
 * entries end in dropSeal, but the delete entry emits it only after DeleteSeal gets Yes.
 * WriteBackSeal encodes the shown picture as BMP and writes it only when the tag is exactly the
 * default write-back path.
 */
#include "app/printing/SealMenu.h"

#include "core/Prompt.h"
#include "storage/TextFile.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>

SealMenu::SealMenu(QWidget *parent) : QMenu(QStringLiteral("はんこメニュー"), parent)
{
    setObjectName(QStringLiteral("sealMenu"));
    sealActions[0] = addAction(QStringLiteral("今回はこの判子を印刷しない"));
    sealActions[1] = addAction(QStringLiteral("この判子を削除する"));
    connect(sealActions[0], &QAction::triggered, this, &SealMenu::dropSeal);
    connect(sealActions[1], &QAction::triggered, this, [this] {
        // On No nothing is emitted and the seal stays shown.
        if (DeleteSeal(m_sealPath))
            emit dropSeal();
    });
}

bool SealMenu::DeleteSeal(const QString &sealPath)
{
    const PromptAnswer answer =
        prompts().ask(AppTitle(), sealPath + QStringLiteral("\nこの判子を本当に削除しますか？"), PromptIcon::None,
                      PromptButtons::YesNoDefaultNo);
    if (answer != PromptAnswer::Yes)
        return false;
    // Yes drops the seal even when the path is empty or the file is already gone.
    if (!sealPath.isEmpty() && QFileInfo(sealPath).isFile())
        QFile::remove(sealPath);
    return true;
}

QString WriteBackSealPath(const QString &dataRoot)
{
    return dataRoot + QStringLiteral("Pelmo_Data/!.bmp");
}

bool WriteBackSeal(bool shown, const QString &tag, const QImage &picture, const QString &dataRoot)
{
    // Anything other than an exact path match is skipped, so a seal loaded from an issuer's own
    // file is not written here.
    if (!shown || picture.isNull() || tag != WriteBackSealPath(dataRoot))
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The picture is encoded in memory first, so a failed encode leaves the file untouched.
    if (!picture.save(&buffer, "BMP"))
        return false;
    return WriteFileSafely(tag, bytes);
}
