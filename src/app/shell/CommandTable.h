#pragma once

#include "app/shell/Command.h"

#include <QObject>

#include <functional>
#include <map>

class CommandButton;

// The actions behind the commands. The subsystems install theirs; buttons, keys and the companions' key
// messages all run commands through the table. A command without an action does nothing.
class CommandTable : public QObject
{
    Q_OBJECT

public:
    using Action = std::function<void(Qt::KeyboardModifiers)>;

    explicit CommandTable(QObject *parent = nullptr);

    // Installs (or replaces) the action of a command.
    void set(Command command, Action action);
    // Runs before every command (the window settles a date still being typed).
    void setBeforeEach(std::function<void()> prepare);
    void run(Command command, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // The buttons that run the commands: a release runs the command, a hover asks for its highlight.
    void addButton(CommandButton *button);
    CommandButton *button(Command command) const;
    const std::map<Command, CommandButton *> &buttons() const { return m_buttons; }

signals:
    void buttonHovered(CommandButton *button);

private:
    std::map<Command, Action> m_actions;
    std::map<Command, CommandButton *> m_buttons;
    std::function<void()> m_prepare;
};
