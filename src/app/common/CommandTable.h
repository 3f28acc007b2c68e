#pragma once

#include "app/common/CommandDescription.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <optional>

class CommandButton;
class QWidget;

// The commands of a window and the actions behind them. The object that does a command's work registers
// it once with its description (add); buttons, keys, the companions' key messages and code all run
// commands through the table, so every way in gets the same preparation and the same enabled state.
// A command without an action does nothing.
class CommandTable : public QObject
{
    Q_OBJECT

public:
    using Action = std::function<void(const CommandTrigger &)>;

    // window: where the commands' window-wide shortcuts act (the table's parent when it is a widget).
    explicit CommandTable(QWidget *window, QObject *parent = nullptr);

    // Registers a command: its description and its action. A command is registered once.
    void add(CommandDescription description, Action action);
    bool has(Command command) const;
    // The command's description (nullptr before it is registered).
    const CommandDescription *description(Command command) const;

    // Runs before every command (the window settles a date still being typed).
    void setBeforeEach(std::function<void()> prepare);
    // Runs the command when it is registered and enabled; false when nothing ran.
    bool run(Command command, const CommandTrigger &trigger);
    bool run(Command command, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    bool isEnabled(Command command) const;
    // Asks every command's enabled state again and shows it on the buttons.
    void refresh();

    // The command whose window-wide shortcut is this key combination.
    std::optional<Command> commandForShortcut(QKeyCombination key) const;

    // The buttons that run the commands: the button takes the command's description; a release runs the
    // command with the release's modifiers and mouse button. Adding a button again changes nothing.
    void addButton(CommandButton *button);
    CommandButton *button(Command command) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry
    {
        CommandDescription description;
        Action action;
    };
    void showOnButton(const Entry &entry, CommandButton *button) const;
    void installShortcut(const CommandDescription &description);

    QPointer<QWidget> m_window;
    std::map<Command, Entry> m_entries;
    std::map<Command, QPointer<CommandButton>> m_buttons;
    std::function<void()> m_prepare;
};
