#pragma once

#include "core/EntryRules.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class CommandTable;
class QWidget;
class SlipEditor;
class SlipSheet;

// Typing a slip without the mouse, on the slip sheet: Enter walks the fields in the order of the printed
// form, Up/Down step the date and the slip number, a double-click on the number draws the next slip number
// (the command, whose F5 acts in the number and the customer name), a double-click on the date sets today
// (the command 今日, which this class registers), every text
// field selects its whole text on focus, the date is rewritten when it is left, the message field grows
// while it has the focus, a key released in an amount recalculates and leaving a product name removes its
// line breaks. The rules themselves live in the editor and EntryRules; this class only reads the keys.
class SlipEntry : public QObject
{
    Q_OBJECT

public:
    SlipEntry(CommandTable &commands, SlipEditor &editor, SlipSheet &sheet, QObject *parent = nullptr);
    ~SlipEntry() override;

    // The widget that shows an entry field.
    QWidget *widgetFor(EntryField field) const;

signals:
    // The date field got the focus: the settings panel hides.
    void dateFocused();
    // Up or Down in a product name: the row's ▼ button is pressed.
    void productListKeyPressed(int row);
    // A product name got the focus, or was left (after its line breaks were removed).
    void productNameFocused(int row);
    void productNameLeft(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QWidget *widget, EntryField field);
    bool keyPressed(EntryField field, int key, Qt::KeyboardModifiers modifiers);
    void focusIn(QObject *watched, EntryField field);
    void focusOut(EntryField field, Qt::FocusReason reason);
    void enlargeMessage();
    void shrinkMessage();

    CommandTable &m_commands;
    SlipEditor &m_editor;
    SlipSheet &m_sheet;
    QHash<QObject *, EntryField> m_fields;
    std::optional<double> m_messageRestingTopMm;
    bool m_messageEnlarged = false;
};

// The keyboard shift state as a bit set: 1 Shift, 2 Ctrl, 4 Alt.
int ShiftState(Qt::KeyboardModifiers modifiers);
