#pragma once

#include "app/common/Command.h"
#include "app/common/CommandIcons.h"
#include "app/common/HoverArea.h"

#include <QKeySequence>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QWidget;

// Where a run of a command came from. Most actions ignore it; a few differ by it (the number button moves
// the focus to the number field, F5 in a field leaves it where it is).
enum class CommandSource {
    Program,    // code (start-up, tests, another command)
    Button,     // a release over the command's picture button
    Key,        // the command's shortcut, or a gesture of the field it serves (a double-click)
    KeyMessage, // a companion's key message, which names the command's shortcut
};

struct CommandTrigger
{
    CommandSource source = CommandSource::Program;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    Qt::MouseButton mouseButton = Qt::NoButton; // the button released over the picture (Button only)
};

// Everything about a command except its work, in one place: the object that does the work declares it and
// registers it with the action (CommandTable::add). The buttons take their caption, picture, hover area and
// enabled state from here.
struct CommandDescription
{
    CommandDescription(Command command, QString caption, QString toolTip, CommandPicture picture = nullptr,
                       HoverArea hoverArea = HoverArea::Toolbar)
        : command(command)
        , caption(std::move(caption))
        , toolTip(std::move(toolTip))
        , picture(picture)
        , hoverArea(hoverArea)
    {
    }
    CommandDescription &withShortcut(QKeySequence key, std::vector<QWidget *> fields = {})
    {
        shortcut = std::move(key);
        shortcutFields = std::move(fields);
        return *this;
    }
    CommandDescription &enabledWhen(std::function<bool()> test)
    {
        enabled = std::move(test);
        return *this;
    }

    Command command;
    QString caption;           // under the picture ("" none)
    QString toolTip;
    CommandPicture picture = nullptr; // nullptr: a plain square
    HoverArea hoverArea = HoverArea::Toolbar;
    // The key that runs the command; empty: none. Without shortcutFields the exact key combination acts
    // anywhere in the table's window (and a companion's key message naming it runs the command too). With
    // shortcutFields the key acts only in those fields, with whatever modifiers are held, which the action
    // receives (Shift+F5 numbers over all slips).
    QKeySequence shortcut;
    std::vector<QWidget *> shortcutFields;
    // Whether the command can run now; empty: always. A disabled command does nothing and its button shows
    // greyed (the table asks again after every command and on refresh()).
    std::function<bool()> enabled;
};
