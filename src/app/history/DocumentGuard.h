#pragma once

#include <QObject>
#include <QString>

#include <functional>

class SlipEditor;
class SlipFileActions;

// Keeps the slip on screen from being lost: asks before an unsaved slip is replaced, opens the slip chosen
// in the history after that question, and keeps an unsaved slip in the recovery file when the window must
// close without asking (a signal, the end of the desktop session). The next start offers it back.
class DocumentGuard : public QObject
{
    Q_OBJECT

public:
    // close closes the main window (which writes the settings and ends the program).
    DocumentGuard(SlipEditor &editor, SlipFileActions &slipFiles, std::function<void()> close,
                  QObject *parent = nullptr);

    // While the window runs (after start-up, before shutdown) an unsaved slip is worth keeping.
    void setRunning(bool running) { m_running = running; }

    // When the slip has unsaved changes: asks "伝票が変更されています。保存しますか？" (はい saves, いいえ
    // discards, キャンセル returns). True when the caller may go on.
    bool confirmDiscardChanges();
    // Opens the slip chosen in the history list in place of the one on screen (開く, 計算), after
    // confirmDiscardChanges. True once the chosen slip was read; false when the user went back, nothing was
    // chosen (told) or the chosen file went away while the slip on screen was saved (told).
    bool openChosenSlip(const QString &title);

    // Closing when nobody can be asked: an unsaved slip goes to the recovery file first.
    void keepUnsavedSlip();
    void closeWithoutAsking();
    bool closingUnattended() const { return m_closingUnattended; }
    // At shutdown: a slip kept for the next start that was saved or given up since is not offered again.
    void forgetKeptSlipIfSaved();
    // Start-up: a slip kept by an unattended close is offered back.
    void offerRecoveredSlip();

private:
    SlipEditor &m_editor;
    SlipFileActions &m_slipFiles;
    std::function<void()> m_close;
    bool m_running = false;
    bool m_closingUnattended = false;
    // The unsaved slip was written to the recovery file during this run.
    bool m_slipKept = false;
};
