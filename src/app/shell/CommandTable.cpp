/*
 * Maps each command to an action and to the button that triggers it. run always calls the shared
 * preparation hook first, then the command's action if one is installed, so buttons, keys and code
 * all take one path. addButton routes a button's release to run and its hover to buttonHovered.
 */
#include "app/shell/CommandTable.h"

#include "app/shell/CommandButton.h"

CommandTable::CommandTable(QObject *parent)
    : QObject(parent)
{
}

void CommandTable::set(Command command, Action action)
{
    m_actions[command] = std::move(action);
}

void CommandTable::setBeforeEach(std::function<void()> prepare)
{
    m_prepare = std::move(prepare);
}

void CommandTable::run(Command command, Qt::KeyboardModifiers modifiers)
{
    if (m_prepare)
        m_prepare();
    if (const auto action = m_actions.find(command); action != m_actions.end())
        action->second(modifiers);
}

void CommandTable::addButton(CommandButton *button)
{
    // A second button for the same command replaces the first in the lookup, but the first stays
    // connected and still runs the command.
    m_buttons[button->command()] = button;
    connect(button, &CommandButton::hovered, this, [this, button] { emit buttonHovered(button); });
    connect(button, &CommandButton::released, this,
            [this](Command command, Qt::KeyboardModifiers modifiers) { run(command, modifiers); });
}

CommandButton *CommandTable::button(Command command) const
{
    const auto it = m_buttons.find(command);
    return it == m_buttons.end() ? nullptr : it->second;
}
