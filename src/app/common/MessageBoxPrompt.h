#pragma once

#include "core/Prompt.h"

class QMessageBox;
class QWidget;

// Shows every question and notice as a modal QMessageBox over the given window. The buttons read
// はい / いいえ / キャンセル / OK whatever the locale of the desktop.
class MessageBoxPrompt : public Prompt
{
public:
    explicit MessageBoxPrompt(QWidget *parent = nullptr) : m_parent(parent) {}
    PromptAnswer ask(const QString &title, const QString &text, PromptIcon icon,
                     PromptButtons buttons) override;
    void setParent(QWidget *parent) { m_parent = parent; }

    // The program is ending (a signal): every box that is open is closed as if cancelled, and every later
    // question is answered キャンセル without a box, so that nothing acts on an answer once the window
    // has gone.
    static void closeAllAsCancelled();
    static bool closingDown();

    // Gives box the title, text, icon and buttons of one question, with the buttons' Japanese texts.
    static void setUp(QMessageBox &box, const QString &title, const QString &text, PromptIcon icon,
                      PromptButtons buttons);

private:
    QWidget *m_parent;
};
