/*
 * Keeps the slip sheet's widgets and the SlipEditor's document in step in both directions. The
 * constructor records each line edit's built length limit and wires every field's user-edit
 * signal, through connectTyping, to an editor setter. It then subscribes to the editor's change
 * signals and calls showDocument once, so the widgets start from the document. Changes come back
 * through showField, which writes one field from the document and sets m_showing around the write,
 * so a handler fired by that write is ignored. showRegime and the sheetReshaped signal carry
 * layout and tax-regime switches to the sheet and to the window that lays it out.
 */
#include "app/slip/SlipSheetBinding.h"

#include "app/slip/Cp932Guard.h"
#include "app/slip/SlipSheet.h"
#include "print/forms/SlipFormGeometry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <algorithm>

namespace {

// The message box shows "\n"; the document keeps CR LF, as files carry it.
QString ToDocumentText(QString text)
{
    // Takes text from the message box, which holds only LF, so each line break becomes exactly one
    // CR LF pair.
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QString ToBoxText(QString text)
{
    // CR LF pairs are replaced first so that each pair becomes a single LF, then any lone CR left
    // is turned into LF too; "a\r\nb\rc" becomes "a\nb\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// The typing limits of the form limit typing only: a longer text that the program sets (a computed amount, a
// loaded file) is shown whole, and the field then takes no further characters until the user has brought it
// back within its limit. The limit a field was built with is kept as the property "typingLimit".
constexpr int NoLimit = 32767;

int typingLimit(const QLineEdit *edit)
{
    // An absent property converts to 0, so a field that keepTypingLimits never recorded reports no
    // limit.
    return edit->property("typingLimit").toInt();
}

void fitTypingLimit(QLineEdit *edit, qsizetype length)
{
    // Sets maxLength to the larger of the built limit and the text's length, capped at NoLimit.
    // With a built limit of 7, a 12-character text gives maxLength 12; once the user deletes down
    // to 5 characters the next edit brings it back to 7. Fields with no recorded limit are left as
    // they are.
    if (const int limit = typingLimit(edit); limit > 0)
        edit->setMaxLength(std::max(limit, static_cast<int>(std::min<qsizetype>(length, NoLimit))));
}

void keepTypingLimits(QWidget *sheet, QObject *context)
{
    // findChildren searches recursively, so line edits inside the sheet's combo boxes are
    // included; only fields built with a smaller limit than the default are recorded and refitted
    // on each edit.
    for (QLineEdit *edit : sheet->findChildren<QLineEdit *>()) {
        if (edit->maxLength() >= NoLimit)
            continue;
        edit->setProperty("typingLimit", edit->maxLength());
        // The binding is the context object, so these connections end when the binding is
        // destroyed.
        QObject::connect(edit, &QLineEdit::textEdited, context,
                         [edit](const QString &text) { fitTypingLimit(edit, text.size()); });
    }
}

// A numeric setter that removed commas puts the caret after the last character.
void caretToEndIf(bool commasRemoved, QLineEdit *edit)
{
    // The numeric setters return true when they took commas out of the typed text; the caret then
    // goes to the end without selecting, because the old position no longer lines up with the same
    // digit.
    if (commasRemoved)
        edit->end(false);
}

} // namespace

SlipSheetBinding::SlipSheetBinding(SlipEditor &editor, SlipSheet &sheet, QObject *parent)
    : QObject(parent)
    , m_editor(editor)
    , m_sheet(sheet)
{
    // This must come before showDocument: setLine raises maxLength for long texts, and a raised
    // value would then be recorded as the field's built limit.
    keepTypingLimits(&m_sheet, this);
    connectTyping();
    connect(&m_editor, &SlipEditor::fieldChanged, this, &SlipSheetBinding::showField);
    // A regime change only re-shows the note and the row visibility, while a layout change also
    // changes rows and height, so it tells the window to lay itself out again.
    connect(&m_editor, &SlipEditor::regimeApplied, this, [this] { showRegime(); });
    connect(&m_editor, &SlipEditor::layoutApplied, this, [this] {
        showRegime();
        emit sheetReshaped();
    });
    connect(&m_editor, &SlipEditor::taxRatesChanged, this, [this] {
        // Rate 0 feeds the first totals caption and rate 1 the second; the note is refreshed with
        // them.
        m_sheet.caption(SlipSlot::FirstRate)->setText(m_editor.totalsCaption(0));
        m_sheet.caption(SlipSlot::SecondRate)->setText(m_editor.totalsCaption(1));
        m_sheet.caption(SlipSlot::ReducedRateNote)->setText(m_editor.reducedRateNote());
    });
    // The typing connections already exist at this point; m_showing keeps any signal these writes
    // cause from going back to the editor.
    showDocument();
}

void SlipSheetBinding::connectTyping()
{
    SlipSheet &s = m_sheet;
    SlipEditor &e = m_editor;
    // guarded wraps a handler so that it runs only while the binding is not writing the fields
    // itself; the inner lambda passes on whatever arguments the signal carries.
    auto guarded = [this](auto action) {
        return [this, action](auto &&...args) {
            if (!m_showing)
                action(args...);
        };
    };

    for (int i = 0; i < PartyLineCount; ++i)
        GuardCp932(s.partyField(i));
    // textEdited fires only for user edits, not for setText, so programmatic writes to these
    // fields never reach the editor's setters.
    for (int i = 0; i < PartyLineCount; ++i)
        connect(s.partyField(i), &QLineEdit::textEdited, this,
                guarded([&e, i](const QString &text) { e.setPartyLine(i, text); }));
    GuardCp932(s.numberField());
    connect(s.numberField(), &QLineEdit::textEdited, this, guarded([&e](const QString &t) { e.setSlipNumber(t); }));
    GuardCp932(s.dateField());
    connect(s.dateField(), &QLineEdit::textEdited, this, guarded([&e](const QString &t) { e.typeSlipDate(t); }));

    for (QComboBox *combo : {s.kindField(), s.honorificField()})
        GuardCp932(combo);
    // Typing into the editable combo text and picking a list entry both go to the same setter;
    // activated, unlike currentIndexChanged, is not sent by setCurrentIndex in showField.
    connect(s.kindField()->lineEdit(), &QLineEdit::textEdited, this,
            guarded([&e](const QString &t) { e.setSlipKind(t); }));
    connect(s.kindField(), &QComboBox::activated, this,
            guarded([&e, &s](int) { e.setSlipKind(s.kindField()->currentText()); }));
    connect(s.honorificField()->lineEdit(), &QLineEdit::textEdited, this,
            guarded([&e](const QString &t) { e.setHonorific(t); }));
    connect(s.honorificField(), &QComboBox::activated, this,
            guarded([&e, &s](int) { e.setHonorific(s.honorificField()->currentText()); }));

    GuardCp932(s.messageField());
    // textChanged fires on setPlainText as well, so this is the handler that depends on m_showing;
    // the box's LF breaks are converted to the document's CR LF before storing.
    connect(s.messageField(), &QPlainTextEdit::textChanged, this,
            guarded([&e, &s] { e.setMessage(ToDocumentText(s.messageField()->toPlainText())); }));

    for (int i = 0; i < SlipRowCount; ++i) {
        // The editor takes the row as int and the sheet accessors take it as size_t; both name the
        // same row.
        const auto k = static_cast<std::size_t>(i);
        for (QLineEdit *edit : {s.rowField(RowField::ProductName, k), s.rowField(RowField::Quantity, k), s.rowField(RowField::UnitPrice, k), s.rowField(RowField::Amount, k), s.rowField(RowField::Remarks, k)})
            GuardCp932(edit);
        connect(s.rowField(RowField::ProductName, k), &QLineEdit::textEdited, this,
                guarded([&e, i](const QString &t) { e.setProductName(i, t); }));
        connect(s.rowField(RowField::Quantity, k), &QLineEdit::textEdited, this,
                guarded([&e, &s, i, k](const QString &t) { caretToEndIf(e.setQuantity(i, t), s.rowField(RowField::Quantity, k)); }));
        connect(s.rowField(RowField::UnitPrice, k), &QLineEdit::textEdited, this,
                guarded([&e, &s, i, k](const QString &t) { caretToEndIf(e.setUnitPrice(i, t), s.rowField(RowField::UnitPrice, k)); }));
        connect(s.rowField(RowField::Amount, k), &QLineEdit::textEdited, this,
                guarded([&e, &s, i, k](const QString &t) { caretToEndIf(e.setAmount(i, t), s.rowField(RowField::Amount, k)); }));
        connect(s.rowField(RowField::Remarks, k), &QLineEdit::textEdited, this,
                guarded([&e, i](const QString &t) { e.setRemarks(i, t); }));
        // clicked is not sent by setChecked, and the checked state is stored as 1 or 0.
        connect(s.reducedRateBox(k), &QCheckBox::clicked, this,
                guarded([&e, i](bool checked) { e.setReducedRate(i, checked ? 1 : 0); }));
    }

    for (int j = 0; j < TotalsRowCount; ++j) {
        const auto k = static_cast<std::size_t>(j);
        for (QLineEdit *edit : {s.totalsField(TotalsField::Base, k), s.totalsField(TotalsField::Tax, k), s.totalsField(TotalsField::Gross, k)})
            GuardCp932(edit);
        connect(s.totalsField(TotalsField::Base, k), &QLineEdit::textEdited, this,
                guarded([&e, &s, j, k](const QString &t) { caretToEndIf(e.setBase(j, t), s.totalsField(TotalsField::Base, k)); }));
        connect(s.totalsField(TotalsField::Tax, k), &QLineEdit::textEdited, this,
                guarded([&e, &s, j, k](const QString &t) { caretToEndIf(e.setTax(j, t), s.totalsField(TotalsField::Tax, k)); }));
        connect(s.totalsField(TotalsField::Gross, k), &QLineEdit::textEdited, this,
                guarded([&e, &s, j, k](const QString &t) { caretToEndIf(e.setGross(j, t), s.totalsField(TotalsField::Gross, k)); }));
    }

    // Button index m is cast straight to TaxMode, and showField casts TaxMode back to a button
    // index, so button 0 and 1 must stay in the enum's order.
    for (int m = 0; m < 2; ++m)
        connect(s.taxModeButton(m), &QRadioButton::clicked, this,
                guarded([&e, m](bool) { e.setTaxMode(static_cast<::TaxMode>(m)); }));
}

void SlipSheetBinding::setLine(QLineEdit *edit, const QString &text)
{
    // Writing only on a difference leaves a field the user is typing in untouched. fitTypingLimit
    // has to run before setText because setText cuts the text to maxLength; a 12-character amount
    // in a field built for 7 would otherwise lose 5 characters. In a focused field the caret is
    // put back, clamped to the new length, so caret 6 with a new 4-character text lands at 4.
    if (edit->text() != text) {
        const bool focused = edit->hasFocus();
        const int caret = edit->cursorPosition();
        fitTypingLimit(edit, text.size());
        edit->setText(text);
        if (focused)
            edit->setCursorPosition(std::min(caret, static_cast<int>(text.size())));
    }
}

void SlipSheetBinding::showField(SlipField field, int index)
{
    // index matters only for party lines, item rows and totals rows; the other fields are shown
    // with 0.
    const SlipDocument &d = m_editor.document();
    SlipSheet &s = m_sheet;
    const auto k = static_cast<std::size_t>(index);
    // Set before any widget is written so that the guarded handlers skip the signals these writes
    // cause; it is cleared again after the switch.
    m_showing = true;
    switch (field) {
    case SlipField::SlipKind:
        if (s.kindField()->currentText() != d.SlipKind)
            s.kindField()->setEditText(d.SlipKind);
        break;
    case SlipField::SlipNumber: setLine(s.numberField(), d.SlipNumber); break;
    case SlipField::SlipDate: setLine(s.dateField(), d.SlipDate); break;
    case SlipField::Honorific:
        // The matching list entry is selected when one exists, and the edit text is then set
        // anyway, so a form of address that is not in the list still shows as typed.
        if (s.honorificField()->currentText() != d.Honorific) {
            const int at = s.honorificField()->findText(d.Honorific);
            if (at >= 0)
                s.honorificField()->setCurrentIndex(at);
            s.honorificField()->setEditText(d.Honorific);
        }
        break;
    case SlipField::PartyLine: setLine(s.partyField(k), d.Party[index]); break;
    case SlipField::ProductName: setLine(s.rowField(RowField::ProductName, k), d.row(index).ProductName); break;
    case SlipField::Quantity: setLine(s.rowField(RowField::Quantity, k), d.row(index).Quantity); break;
    case SlipField::UnitPrice: setLine(s.rowField(RowField::UnitPrice, k), d.row(index).UnitPrice); break;
    case SlipField::Amount: setLine(s.rowField(RowField::Amount, k), d.row(index).Amount); break;
    case SlipField::Remarks: setLine(s.rowField(RowField::Remarks, k), d.row(index).Remarks); break;
    case SlipField::ReducedRate: s.reducedRateBox(k)->setChecked(d.row(index).ReducedRate != 0); break;
    case SlipField::Base: setLine(s.totalsField(TotalsField::Base, k), d.totals(index).Base); break;
    case SlipField::Tax: setLine(s.totalsField(TotalsField::Tax, k), d.totals(index).Tax); break;
    case SlipField::Gross: setLine(s.totalsField(TotalsField::Gross, k), d.totals(index).Gross); break;
    case SlipField::Message:
        // The comparison is made in document form, so the box is not reset, and does not lose its
        // caret, when only the form of the line breaks differs.
        if (ToDocumentText(s.messageField()->toPlainText()) != d.Message)
            s.messageField()->setPlainText(ToBoxText(d.Message));
        break;
    case SlipField::TaxMode:
        // Setting one auto-exclusive radio button checks it and unchecks its sibling.
        s.taxModeButton(static_cast<int>(d.TaxMode))->setChecked(true);
        break;
    case SlipField::Layout:
        showRegime();
        emit sheetReshaped();
        break;
    }
    m_showing = false;
}

void SlipSheetBinding::showRegime()
{
    m_sheet.caption(SlipSlot::ReducedRateNote)->setText(m_editor.reducedRateNote());
    // The sheet gets the layout and the two-rate flag together, which decide the live rows and
    // which totals widgets are visible.
    m_sheet.applyLayout(m_editor.document().Layout, m_editor.twoRatesShown());
}

void SlipSheetBinding::showDocument()
{
    // Party lines, then the header fields, the item rows and the totals rows are shown one by one;
    // showRegime runs last so that the visibility and placement match the document's layout after
    // all values are in.
    for (int i = 0; i < PartyLineCount; ++i)
        showField(SlipField::PartyLine, i);
    for (SlipField f : {SlipField::SlipKind, SlipField::SlipNumber, SlipField::SlipDate, SlipField::Honorific,
                        SlipField::Message, SlipField::TaxMode})
        showField(f, 0);
    for (int i = 0; i < SlipRowCount; ++i)
        for (SlipField f : {SlipField::ProductName, SlipField::Quantity, SlipField::UnitPrice, SlipField::Amount,
                            SlipField::Remarks, SlipField::ReducedRate})
            showField(f, i);
    for (int j = 0; j < TotalsRowCount; ++j)
        for (SlipField f : {SlipField::Base, SlipField::Tax, SlipField::Gross})
            showField(f, j);
    showRegime();
}
