#include "app/history/SlipFileActions.h"

#include "app/slip/SlipEntry.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "storage/SlipFileCommands.h"
#include "storage/SlipFileName.h"
#include "storage/SlipHistory.h"

#include <QFileSystemWatcher>

SlipFileActions::SlipFileActions(SlipEditor *editor, QObject *parent)
    : QObject(parent), m_editor(editor), m_history(new SlipHistory(this))
{
}

void SlipFileActions::startUp(const QString &dataRoot)
{
    // The folder is read on a worker thread so that the window takes typing at once; the list fills in
    // when the names arrive, and numbering, opening and saving wait for them.
    m_history->setFolderInBackground(SlipFolder(dataRoot));
    // Slips deleted, restored or copied in by other programs show in the list as they happen.
    delete m_watcher;
    m_watcher = new QFileSystemWatcher(this);
    m_watcher->addPath(m_history->folder());
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_history, &SlipHistory::syncWithFolder);
}

bool SlipFileActions::openSelectedSlip(const QString &title)
{
    m_history->syncWithFolder();
    const QString name = m_history->selectedName();
    if (name.isEmpty()) {
        prompts().ask(title, QStringLiteral("ファイルを選択してください"), PromptIcon::Exclamation,
                      PromptButtons::Ok);
        return false;
    }
    if (OpenSlip(*m_editor, m_history->pathOf(name)).ok) emit slipOpened();
    return true;
}

void SlipFileActions::deleteSelectedSlip()
{
    m_history->deleteSelectedSlip();
}

void SlipFileActions::assignSlipNumber(Qt::KeyboardModifiers modifiers)
{
    m_history->syncWithFolder(); // numbers come from the files on disk
    AssignSlipNumber(*m_editor, *m_history, ShiftState(modifiers));
}

SlipSaveResult SlipFileActions::saveSlip(bool confirmName)
{
    m_history->syncWithFolder();
    return SaveSlip(*m_editor, *m_history, confirmName);
}
