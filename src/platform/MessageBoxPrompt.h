#pragma once

#include "core/Prompt.h"

class QWidget;

// Shows every question and notice as a modal QMessageBox over the given window.
class MessageBoxPrompt : public Prompt
{
public:
    explicit MessageBoxPrompt(QWidget *parent = nullptr) : m_parent(parent) {}
    PromptAnswer ask(const QString &title, const QString &text, PromptIcon icon,
                     PromptButtons buttons) override;
    void setParent(QWidget *parent) { m_parent = parent; }

private:
    QWidget *m_parent;
};
