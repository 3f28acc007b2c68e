/*
 * Routes the slip sheet's key, mouse and focus events to the SlipEditor, to the command table and
 * to signals. The constructor installs this object as event filter on each field and records a
 * widget-to-EntryField map, which eventFilter looks up. It also filters the whole application to
 * see modal windows appear and vanish. Enter moves the focus along NextOnEnter, and Up/Down step
 * the date or the number. Focus changes enlarge or shrink the message field, whose resting top is
 * remembered in millimetres between the two calls.
 */
#include "app/slip/SlipEntry.h"

#include "app/common/ScreenUnits.h"
#include "app/common/CommandTable.h"
#include "app/slip/SlipSheet.h"
#include "core/SlipEditor.h"
#include "storage/SlipFileName.h"
#include "storage/SlipNumbering.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QApplication>
#include <QTimer>

int ShiftState(Qt::KeyboardModifiers modifiers)
{
    // Example: Shift+Ctrl gives 1 | 2 = 3; no modifier gives 0.
    int state = 0;
    if (modifiers & Qt::ShiftModifier)
        state |= 1;
    if (modifiers & Qt::ControlModifier)
        state |= 2;
    if (modifiers & Qt::AltModifier)
        state |= 4;
    return state;
}

SlipEntry::SlipEntry(CommandTable &commands, SlipEditor &editor, SlipSheet &sheet, QObject *parent)
    : QObject(parent), m_commands(commands), m_editor(editor), m_sheet(sheet)
{
    SlipSheet &s = m_sheet;
    QLineEdit *dateField = s.dateField();
    SlipEditor *slip = &editor;
    // Registered here, so the double-click on the date can run it by id through m_commands.
    commands.add({Command::TodaysDate, QString(), QStringLiteral("伝票No取得"), CommandPictures::calendar,
                  HoverArea::SlipSheet},
                 [slip, dateField](const CommandTrigger &) {
                     slip->setDateToday();
                     dateField->setFocus(Qt::OtherFocusReason);
                 });
    // Each widget maps to its kind and an index: the row or party line, or 0 for a single field.
    watch(s.dateField(), {EntryKind::Day, 0});
    watch(s.kindField(), {EntryKind::SlipKind, 0});
    watch(s.numberField(), {EntryKind::SlipNumber, 0});
    for (int i = 0; i < PartyLineCount; ++i)
        watch(s.partyField(i), {EntryKind::Party, i});
    watch(s.honorificField(), {EntryKind::Honorific, 0});
    for (int i = 0; i < SlipRowCount; ++i) {
        watch(s.rowField(RowField::ProductName, i), {EntryKind::ProductName, i});
        watch(s.rowField(RowField::Quantity, i), {EntryKind::Quantity, i});
        watch(s.rowField(RowField::UnitPrice, i), {EntryKind::UnitPrice, i});
        watch(s.rowField(RowField::Amount, i), {EntryKind::Amount, i});
        watch(s.rowField(RowField::Remarks, i), {EntryKind::Remarks, i});
    }
    watch(s.messageField(), {EntryKind::Message, 0});
    // Without a window manager a dialog may open without taking the focus from the message, which would
    // then stay enlarged over the totals: every modal window shown or hidden is watched as well.
    qApp->installEventFilter(this);
}

SlipEntry::~SlipEntry()
{
    qApp->removeEventFilter(this);
}

void SlipEntry::watch(QWidget *widget, EntryField field)
{
    // A null widget is neither filtered nor recorded.
    if (!widget)
        return;
    widget->installEventFilter(this);
    m_fields.insert(widget, field);
    // An editable list box types into its own line edit, which sees the keys and the focus first.
    if (auto *combo = qobject_cast<QComboBox *>(widget); combo && combo->lineEdit()) {
        combo->lineEdit()->installEventFilter(this);
        // The combo and its line edit map to the same field, so events on either one are handled
        // alike.
        m_fields.insert(combo->lineEdit(), field);
    }
}

QWidget *SlipEntry::widgetFor(EntryField field) const
{
    const SlipSheet &s = m_sheet;
    const int i = field.index;
    // One range check serves the five row kinds; an out-of-range row gives nullptr instead of
    // indexing the sheet's arrays.
    const bool row = i >= 0 && i < SlipRowCount;
    switch (field.kind) {
    case EntryKind::Day: return s.dateField();
    case EntryKind::SlipKind: return s.kindField();
    case EntryKind::SlipNumber: return s.numberField();
    case EntryKind::Party: return i >= 0 && i < PartyLineCount ? s.partyField(i) : nullptr;
    case EntryKind::Honorific: return s.honorificField();
    case EntryKind::ProductName: return row ? s.rowField(RowField::ProductName, i) : nullptr;
    case EntryKind::Quantity: return row ? s.rowField(RowField::Quantity, i) : nullptr;
    case EntryKind::UnitPrice: return row ? s.rowField(RowField::UnitPrice, i) : nullptr;
    case EntryKind::Amount: return row ? s.rowField(RowField::Amount, i) : nullptr;
    case EntryKind::Remarks: return row ? s.rowField(RowField::Remarks, i) : nullptr;
    case EntryKind::Message: return s.messageField();
    case EntryKind::Total: return nullptr;
    }
    return nullptr;
}

bool SlipEntry::eventFilter(QObject *watched, QEvent *event)
{
    // Runs for events of every object in the application, because qApp carries this filter too.
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && watched->isWidgetType()) {
        auto *window = static_cast<QWidget *>(watched);
        // A modal window that contains the message field does not count, so the sheet's own window
        // never shrinks it.
        if (window->isWindow() && window->isModal() && !window->isAncestorOf(m_sheet.messageField())) {
            if (event->type() == QEvent::Show)
                shrinkMessage();
            else if (m_sheet.messageField() && m_sheet.messageField()->window()->focusWidget() == m_sheet.messageField())
                enlargeMessage(); // the focus goes back to the message
        }
    }
    const auto found = m_fields.constFind(watched);
    // Events of objects outside m_fields pass on untouched.
    if (found == m_fields.constEnd())
        return QObject::eventFilter(watched, event);
    const EntryField field = *found;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Returning true swallows the key, so the field does not also act on it.
        if (keyPressed(field, key->key(), key->modifiers()))
            return true;
        break;
    }
    case QEvent::KeyRelease:
        // Auto-repeat releases are skipped, so a held key recalculates once, when it is let go.
        if (field.kind == EntryKind::Amount && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
            m_editor.amountKeyReleased(field.index);
        break;
    case QEvent::MouseButtonDblClick:
        if (field.kind == EntryKind::Day) {
            // Both double-clicks are consumed, so the field does not also select a word.
            m_commands.run(Command::TodaysDate, CommandTrigger{CommandSource::Key, Qt::NoModifier, Qt::NoButton});
            return true;
        }
        if (field.kind == EntryKind::SlipNumber) {
            m_commands.run(Command::NextSlipNumber, CommandTrigger{CommandSource::Key, Qt::NoModifier, Qt::NoButton});
            return true;
        }
        break;
    case QEvent::FocusIn:
        focusIn(watched, field);
        break;
    case QEvent::FocusOut:
        focusOut(field, static_cast<QFocusEvent *>(event)->reason());
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool SlipEntry::keyPressed(EntryField field, int key, Qt::KeyboardModifiers modifiers)
{
    const bool up = key == Qt::Key_Up;
    const bool down = key == Qt::Key_Down;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (field.kind == EntryKind::Message) // a line break in the message
            return false;
        // NextOnEnter reads the document's row layout. With no next field, Enter goes on to the
        // widget unhandled.
        const auto next = NextOnEnter(field, m_editor.document().Layout);
        if (!next)
            return false;
        // A field with no widget, such as Total, still consumes Enter and leaves the focus where
        // it is.
        if (QWidget *target = widgetFor(*next))
            target->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (field.kind == EntryKind::Day && (up || down)) {
        // Any modifier at all passes true as the second argument.
        m_editor.stepDate(down, ShiftState(modifiers) != 0);
        return true;
    }
    if (field.kind == EntryKind::ProductName && (up || down)) {
        emit productListKeyPressed(field.index);
        return true;
    }
    if (field.kind == EntryKind::SlipNumber && (up || down)) {
        m_editor.stepSlipNumber(down);
        return true;
    }
    return false;
}

void SlipEntry::focusIn(QObject *watched, EntryField field)
{
    // The message returns early: it grows instead, and it gets no selectAll.
    if (field.kind == EntryKind::Message) {
        enlargeMessage();
        return;
    }
    if (field.kind == EntryKind::Day)
        emit dateFocused();
    if (field.kind == EntryKind::ProductName)
        emit productNameFocused(field.index);
    // The whole text is selected once the click that brought the focus has placed the caret.
    if (auto *edit = qobject_cast<QLineEdit *>(watched); edit && field.kind != EntryKind::SlipKind
                                                         && field.kind != EntryKind::Honorific)
        QTimer::singleShot(0, edit, &QLineEdit::selectAll);
}

void SlipEntry::focusOut(EntryField field, Qt::FocusReason reason)
{
    // The enlarged message would stay over the totals while a dialog has the focus: it shrinks whatever
    // took the focus, and grows again when the focus comes back.
    if (field.kind == EntryKind::Message) {
        shrinkMessage();
        return;
    }
    // Another window or a pop-up taking the focus does not leave the field.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    switch (field.kind) {
    // Runs only for a real leave, after the window and pop-up reasons have returned above.
    case EntryKind::Day: m_editor.reformatDate(); break;
    case EntryKind::ProductName:
        m_editor.productNameLeft(field.index);
        emit productNameLeft(field.index);
        break;
    default: break;
    }
}


void SlipEntry::enlargeMessage()
{
    QPlainTextEdit *mss = m_sheet.messageField();
    // The flag makes repeated focus-ins and modal hides enlarge the field only once.
    if (!mss || m_messageEnlarged)
        return;
    m_messageEnlarged = true;
    // Where it rests, in millimetres to a thousandth, to go back there.
    m_messageRestingTopMm = QString::number(PxToMm(mss->y()), 'f', 3).toDouble();
    const QRect g = mss->geometry();
    // The top rises by MessageLift and the height grows by the same amount, so the bottom edge
    // stays in place.
    mss->setGeometry(g.x(), g.y() - Mm(MessageLift), g.width(), g.height() + Mm(MessageLift));
    // Raised so it covers the totals beneath it.
    mss->raise();
}

void SlipEntry::shrinkMessage()
{
    QPlainTextEdit *mss = m_sheet.messageField();
    if (!mss || !m_messageEnlarged)
        return;
    m_messageEnlarged = false;
    // With no recorded top, the lifted top is lowered by MessageLift again.
    const int y = m_messageRestingTopMm ? Mm(*m_messageRestingTopMm) : mss->y() + Mm(MessageLift);
    // The height goes back to MessageRestingHeight, not to whatever height the field had before it
    // was enlarged.
    mss->setGeometry(mss->x(), y, mss->width(), Mm(MessageRestingHeight));
}
