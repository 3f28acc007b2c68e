#pragma once

#include "storage/SlipSave.h"

#include <QObject>

class QFileSystemWatcher;
class SlipEditor;
class SlipHistory;

// The window's commands on slip files: opening the selected slip of the history list (開く and a
// double-click on the list), deleting it (削除), drawing the next slip number (the number button, F5) and
// saving (保存, and before printing). The history list of the slip folder lives here.
class SlipFileActions : public QObject
{
    Q_OBJECT

public:
    explicit SlipFileActions(SlipEditor *editor, QObject *parent = nullptr);

    SlipHistory *history() const { return m_history; }

    // Start-up: the history list over the slip folder under dataRoot, its last entry (the newest) selected.
    void startUp(const QString &dataRoot);

    // Opens the selected slip into the editor. Without a selection the warning "ファイルを選択してください"
    // titled with the given title, and false. True once the file was read (also when it stopped early).
    bool openSelectedSlip(const QString &title);
    // Deletes the selected slip file after asking (the list follows).
    void deleteSelectedSlip();
    // The next slip number: Shift alone asks for the next number over all slips.
    void assignSlipNumber(Qt::KeyboardModifiers modifiers);
    // Saves the slip under its derived name; confirmName asks for the name first. The list follows.
    SlipSaveResult saveSlip(bool confirmName);

signals:
    // A slip file was read whole into the editor: the issuer's seal is to be picked and placed.
    void slipOpened();

private:
    SlipEditor *m_editor;
    SlipHistory *m_history;
    QFileSystemWatcher *m_watcher = nullptr;
};
