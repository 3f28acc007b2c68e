#pragma once

#include "core/EntryRules.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;
class SlipEditor;
class SlipSheet;

// Typing a slip without the mouse, on the slip sheet: Enter walks the fields in the order of the printed
// form, Up/Down step the date and the slip number, F5 (in the number and the customer name) and a
// double-click on the number draw the next slip number, a double-click on the date sets today, every text
// field selects its whole text on focus, the date is rewritten when it is left, the message field grows
// while it has the focus, a key released in an amount recalculates and leaving a product name removes its
// line breaks. The rules themselves live in the editor and EntryRules; this class only reads the keys.
class SlipEntry : public QObject
{
    Q_OBJECT

public:
    SlipEntry(SlipEditor &editor, SlipSheet &sheet, QObject *parent = nullptr);
    ~SlipEntry() override;

    // The window's AssignSlipNumber, given the keys held (Shift alone: the next number over all slips).
    void setNumbering(std::function<void(Qt::KeyboardModifiers)> numbering) { m_numbering = std::move(numbering); }
    // Without it, numbering continues from these slip file names in name order (the history list); without
    // either it starts at 000001.
    void setHistoryNames(std::function<QStringList()> names) { m_historyNames = std::move(names); }

    // AssignSlipNumber: the customer's next number, or with Shift alone the next over all slips.
    void assignSlipNumber(Qt::KeyboardModifiers modifiers);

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

    SlipEditor &m_editor;
    SlipSheet &m_sheet;
    QHash<QObject *, EntryField> m_fields;
    std::function<void(Qt::KeyboardModifiers)> m_numbering;
    std::function<QStringList()> m_historyNames;
    std::optional<double> m_messageRestingTopMm;
    bool m_messageEnlarged = false;
};

// The keyboard shift state as a bit set: 1 Shift, 2 Ctrl, 4 Alt.
int ShiftState(Qt::KeyboardModifiers modifiers);
