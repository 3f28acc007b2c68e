/*
 * Passes the window's file commands on to the storage functions. A SlipHistory owned by this
 * object lists the slips in the data folder and tracks the selection. Opening, deleting, numbering
 * and saving all go through it and the shared SlipEditor, so startUp must set its folder first.
 */
#include "app/SlipFileActions.h"

#include "app/SlipEntry.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "storage/SlipFileCommands.h"
#include "storage/SlipFileName.h"
#include "storage/SlipHistory.h"

SlipFileActions::SlipFileActions(SlipEditor *editor, QObject *parent)
    : QObject(parent), m_editor(editor), m_history(new SlipHistory(this))
{
}

void SlipFileActions::startUp(const QString &dataRoot)
{
    m_history->setFolder(SlipFolder(dataRoot));
    m_history->selectLast();
}

bool SlipFileActions::openSelectedSlip(const QString &title)
{
    const QString name = m_history->selectedName();
    // With nothing selected, the user is told, and false tells the caller nothing was attempted.
    if (name.isEmpty()) {
        prompts().ask(title, QStringLiteral("ファイルを選択してください"), PromptIcon::Exclamation,
                      PromptButtons::Ok);
        return false;
    }
    // True even when opening fails; only a successful open emits slipOpened.
    if (OpenSlip(*m_editor, m_history->pathOf(name)).ok) emit slipOpened();
    return true;
}

void SlipFileActions::deleteSelectedSlip()
{
    m_history->deleteSelectedSlip();
}

void SlipFileActions::assignSlipNumber(Qt::KeyboardModifiers modifiers)
{
    AssignSlipNumber(*m_editor, *m_history, ShiftState(modifiers));
}

SlipSaveResult SlipFileActions::saveSlip(bool confirmName)
{
    return SaveSlip(*m_editor, *m_history, confirmName);
}
