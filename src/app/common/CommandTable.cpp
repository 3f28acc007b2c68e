/*
 * Keeps one entry per command (its description and action) and the buttons that show commands,
 * each in a map keyed by command. Registering an entry installs its shortcut and updates a button
 * that is already there; adding a button connects its release to run. Button releases, window
 * shortcuts, field keys caught by the event filter and code calls all end in run, which checks
 * registration and the enabled state, calls the before-each hook, runs a copy of the action and
 * then refreshes every button. Shortcuts with fields are handled by filtering key presses on those
 * fields; all others become QShortcut objects on the window.
 */
#include "app/common/CommandTable.h"

#include "app/common/CommandButton.h"

#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

#include <algorithm>

CommandTable::CommandTable(QWidget *window, QObject *parent)
    : QObject(parent ? parent : window)
    , m_window(window)
{
}

void CommandTable::add(CommandDescription description, Action action)
{
    const Command command = description.command;
    if (has(command))
        qWarning("CommandTable: %s registered twice; the later registration wins", qPrintable(commandName(command)));
    installShortcut(description);
    // emplace does not overwrite an existing key, so the earlier entry is erased first for the
    // later registration to win.
    m_entries.erase(command);
    // The reference stays valid because std::map nodes do not move when other commands are added.
    const Entry &entry = m_entries.emplace(command, Entry{std::move(description), std::move(action)}).first->second;
    if (CommandButton *shown = button(command))
        showOnButton(entry, shown);
}

bool CommandTable::has(Command command) const
{
    return m_entries.count(command) != 0;
}

const CommandDescription *CommandTable::description(Command command) const
{
    const auto it = m_entries.find(command);
    return it == m_entries.end() ? nullptr : &it->second.description;
}

void CommandTable::setBeforeEach(std::function<void()> prepare)
{
    m_prepare = std::move(prepare);
}

bool CommandTable::run(Command command, const CommandTrigger &trigger)
{
    const auto it = m_entries.find(command);
    // An unregistered or disabled command returns false before the before-each hook is called.
    if (it == m_entries.end() || !isEnabled(command))
        return false;
    if (m_prepare)
        m_prepare();
    // A copy: the action may register or replace other commands while it runs.
    const Action action = it->second.action;
    if (action)
        action(trigger);
    // The action may change what is enabled (for example by turning on a mode), so every button is
    // asked again afterwards.
    refresh();
    return true;
}

bool CommandTable::run(Command command, Qt::KeyboardModifiers modifiers)
{
    return run(command, CommandTrigger{CommandSource::Program, modifiers, Qt::NoButton});
}

bool CommandTable::isEnabled(Command command) const
{
    const CommandDescription *described = description(command);
    // A description with no enabled predicate is always enabled; an unregistered command never is.
    return described && (!described->enabled || described->enabled());
}

void CommandTable::refresh()
{
    for (const auto &[command, shown] : m_buttons) {
        // A QPointer turns null once its button is destroyed, so such buttons are skipped.
        if (shown)
            shown->setEnabled(isEnabled(command));
    }
}

std::optional<Command> CommandTable::commandForShortcut(QKeyCombination key) const
{
    // Only shortcuts without fields match, and only their first key combination, modifiers
    // included, is compared; if two commands share it, the one earlier in the map's order wins.
    for (const auto &[command, entry] : m_entries) {
        const CommandDescription &d = entry.description;
        if (d.shortcutFields.empty() && !d.shortcut.isEmpty() && d.shortcut[0] == key)
            return command;
    }
    return std::nullopt;
}

void CommandTable::addButton(CommandButton *shown)
{
    const Command command = shown->command();
    // Without this return a second connection would run the command twice per release.
    if (button(command) == shown)
        return; // already runs its command
    m_buttons[command] = shown;
    connect(shown, &CommandButton::released, this,
            [this](Command released, Qt::KeyboardModifiers modifiers, Qt::MouseButton mouseButton) {
                run(released, CommandTrigger{CommandSource::Button, modifiers, mouseButton});
            });
    // A button added before its command is registered gets the description later, from add.
    if (const auto it = m_entries.find(command); it != m_entries.end())
        showOnButton(it->second, shown);
}

CommandButton *CommandTable::button(Command command) const
{
    const auto it = m_buttons.find(command);
    return it == m_buttons.end() ? nullptr : it->second.data();
}

void CommandTable::showOnButton(const Entry &entry, CommandButton *shown) const
{
    shown->describe(entry.description);
    shown->setEnabled(!entry.description.enabled || entry.description.enabled());
}

void CommandTable::installShortcut(const CommandDescription &description)
{
    // An empty shortcut installs nothing.
    if (description.shortcut.isEmpty())
        return;
    const Command command = description.command;
    if (!description.shortcutFields.empty()) {
        for (QWidget *field : description.shortcutFields)
            field->installEventFilter(this);
        return;
    }
    // With no window, or once the window is destroyed, there is nowhere to put a window-wide
    // shortcut.
    if (!m_window)
        return;
    auto *shortcut = new QShortcut(description.shortcut, m_window);
    shortcut->setContext(Qt::WindowShortcut);
    // The shortcut's own modifiers become the trigger's modifiers, so an action sees, for example,
    // Shift for a Shift+F12 shortcut.
    const Qt::KeyboardModifiers modifiers = description.shortcut[0].keyboardModifiers();
    connect(shortcut, &QShortcut::activated, this,
            [this, command, modifiers] { run(command, CommandTrigger{CommandSource::Key, modifiers, Qt::NoButton}); });
}

bool CommandTable::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    // A field shortcut: the key in one of the command's fields, with any modifiers.
    const auto *key = static_cast<QKeyEvent *>(event);
    for (const auto &[command, entry] : m_entries) {
        const CommandDescription &d = entry.description;
        // Only the key is compared, not the modifiers, so the field shortcut fires with any
        // modifiers held.
        if (d.shortcut.isEmpty() || d.shortcut[0].key() != key->key())
            continue;
        if (std::find(d.shortcutFields.begin(), d.shortcutFields.end(), watched) == d.shortcutFields.end())
            continue;
        run(command, CommandTrigger{CommandSource::Key, key->modifiers(), Qt::NoButton});
        // The key press is consumed even when run returned false, so the field never receives it.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
