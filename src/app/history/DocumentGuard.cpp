/*
 * Guards the slip on screen through the editor's modified flag. confirmDiscardChanges asks before
 * the slip is replaced and may save it through SlipFileActions, and openChosenSlip asks that
 * question before it opens the history's choice. The recovery file under the app data folder
 * carries an unsaved slip across an unattended close: keepUnsavedSlip writes it,
 * forgetKeptSlipIfSaved drops it at shutdown, and offerRecoveredSlip reads it back at start-up.
 */
#include "app/history/DocumentGuard.h"

#include "app/common/AppInfo.h"
#include "app/history/SlipFileActions.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "storage/DataPaths.h"
#include "storage/SlipHistory.h"
#include "storage/SlipRecovery.h"

#include <QTextStream>

DocumentGuard::DocumentGuard(SlipEditor &editor, SlipFileActions &slipFiles, std::function<void()> close,
                             QObject *parent)
    : QObject(parent)
    , m_editor(editor)
    , m_slipFiles(slipFiles)
    , m_close(std::move(close))
{
}

bool DocumentGuard::confirmDiscardChanges()
{
    if (!m_editor.isModified())
        return true;
    switch (prompts().ask(AppTitle(), QStringLiteral("伝票が変更されています。保存しますか？"), PromptIcon::Question,
                          PromptButtons::YesNoCancel)) {
    // Yes lets the caller go on only if the save really wrote the file; a cancelled or failed save
    // keeps the slip in place.
    case PromptAnswer::Yes: return m_slipFiles.saveSlip(false).saved;
    case PromptAnswer::No: return true;
    // Cancel, or a dialog closed without an answer, stops the caller.
    default: return false;
    }
}

bool DocumentGuard::openChosenSlip(const QString &title)
{
    SlipHistory &history = *m_slipFiles.history();
    history.waitForListing(); // the newest slip is selected once the folder is read
    // The name is read before the question, because saving in confirmDiscardChanges can move the
    // selection to the saved slip's own file.
    const QString chosen = history.selectedName();
    if (!chosen.isEmpty()) {
        if (!confirmDiscardChanges())
            return false;
        // Saving the slip on screen selects its own file in the list: the chosen one is opened all the same.
        if (history.selectedName() != chosen && !history.selectName(chosen)) {
            prompts().ask(title, chosen + QStringLiteral(" が見つかりません。"), PromptIcon::Exclamation,
                          PromptButtons::Ok);
            return false;
        }
    }
    return m_slipFiles.openSelectedSlip(title);
}

void DocumentGuard::keepUnsavedSlip()
{
    m_closingUnattended = true;
    // The flag is set before these checks, so closingUnattended reports true even when nothing
    // needed keeping.
    if (!m_running || !m_editor.isModified())
        return;
    QString reason;
    // Nobody can be asked here, so a failed write is only reported on standard error and
    // m_slipKept stays false.
    if (WriteRecoveryFile(AppDataDir(), m_editor.document(), &reason))
        m_slipKept = true;
    else
        QTextStream(stderr) << "pelmo: " << RecoveryFilePath(AppDataDir()) << ": " << reason << Qt::endl;
}

void DocumentGuard::closeWithoutAsking()
{
    keepUnsavedSlip();
    m_close();
}

void DocumentGuard::forgetKeptSlipIfSaved()
{
    // The file is removed only when this run wrote it and the slip has been saved since.
    if (m_slipKept && !m_editor.isModified())
        RemoveRecoveryFile(AppDataDir());
}

void DocumentGuard::offerRecoveredSlip()
{
    const std::optional<SlipDocument> kept = ReadRecoveryFile(AppDataDir());
    if (!kept)
        return;
    const QString question = QStringLiteral("前回の終了時に保存されていなかった伝票があります。\n"
                                            "その伝票を復元しますか？（いいえを選ぶと破棄します）");
    switch (prompts().ask(AppTitle(), question, PromptIcon::Question, PromptButtons::YesNo)) {
    case PromptAnswer::Yes:
        m_editor.loadDocument(*kept);
        m_editor.markModified(); // still not filed: the next close asks again
        RemoveRecoveryFile(AppDataDir());
        break;
    case PromptAnswer::No: RemoveRecoveryFile(AppDataDir()); break;
    default: break; // not answered: kept for the next start
    }
}
