#pragma once

#include <QList>
#include <QString>

// The one seam through which logic asks questions and gives notices. The program shows message boxes;
// tests script the answers and read back what was said.

enum class PromptIcon { None, Information, Exclamation, Critical, Question };
// YesNoDefaultNo: Yes and No with No as the default button, for questions whose careless answer destroys
// something.
// PrintOrBack: "印刷する" (answered Yes, the default) and "戻る" (answered No).
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoDefaultNo, YesNoCancel, PrintOrBack };
enum class PromptAnswer { Ok, Cancel, Yes, No };

// The caption of the main window, which titles every message unless another title is named.
QString AppTitle();

class Prompt
{
public:
    virtual ~Prompt();
    virtual PromptAnswer ask(const QString &title, const QString &text, PromptIcon icon,
                             PromptButtons buttons) = 0;

    void notify(const QString &text, PromptIcon icon = PromptIcon::Exclamation)
    {
        ask(AppTitle(), text, icon, PromptButtons::Ok);
    }
};

// The prompt in use. Without one set, every question is answered with its default button and nothing is
// shown (headless tools).
Prompt &prompts();
void setPrompt(Prompt *prompt);

// Records every message and answers from a script (then with a default answer).
class ScriptedPrompt : public Prompt
{
public:
    struct Message
    {
        QString title;
        QString text;
        PromptIcon icon;
        PromptButtons buttons;
    };

    PromptAnswer ask(const QString &title, const QString &text, PromptIcon icon,
                     PromptButtons buttons) override;

    QList<PromptAnswer> answers;                      // taken from the front, one per question
    PromptAnswer defaultAnswer = PromptAnswer::Ok;    // when the script has run out
    QList<Message> messages;
};

// Installs a prompt for the life of the guard and restores the previous one afterwards.
class PromptGuard
{
public:
    explicit PromptGuard(Prompt *prompt);
    ~PromptGuard();
    PromptGuard(const PromptGuard &) = delete;
    PromptGuard &operator=(const PromptGuard &) = delete;

private:
    Prompt *m_previous;
};
