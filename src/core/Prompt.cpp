/*
 * Keeps one process-wide prompt pointer and, while it is null, falls back to a silent prompt that
 * answers each question with its default button. ScriptedPrompt records every message and replays
 * its script; PromptGuard swaps the pointer for a scope and restores the one it found.
 */
#include "core/Prompt.h"

namespace {

class FirstButtonPrompt : public Prompt
{
public:
    PromptAnswer ask(const QString &, const QString &, PromptIcon, PromptButtons buttons) override
    {
        switch (buttons) {
        case PromptButtons::Ok:
        case PromptButtons::OkCancel: return PromptAnswer::Ok;
        case PromptButtons::YesNo:
        case PromptButtons::YesNoCancel:
        case PromptButtons::PrintOrBack: return PromptAnswer::Yes;
        // The destructive question falls to No, so a headless run never confirms it.
        case PromptButtons::YesNoDefaultNo: return PromptAnswer::No;
        }
        return PromptAnswer::Ok;
    }
};

FirstButtonPrompt g_firstButton;
Prompt *g_prompt = nullptr;

} // namespace

QString AppTitle()
{
    return QStringLiteral("Pelmo[Qavo Worksアプリ]");
}

Prompt::~Prompt() = default;

Prompt &prompts()
{
    return g_prompt ? *g_prompt : g_firstButton;
}

void setPrompt(Prompt *prompt)
{
    g_prompt = prompt;
}

PromptAnswer ScriptedPrompt::ask(const QString &title, const QString &text, PromptIcon icon,
                                 PromptButtons buttons)
{
    messages.append({title, text, icon, buttons});
    return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
}

PromptGuard::PromptGuard(Prompt *prompt) : m_previous(nullptr)
{
    m_previous = g_prompt;
    setPrompt(prompt);
}

PromptGuard::~PromptGuard()
{
    setPrompt(m_previous);
}
