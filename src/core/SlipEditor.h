#pragma once

#include "core/Numbers.h"
#include "core/SlipDocument.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>

// The fields of the slip, as named in signals. Row fields carry the row index (0..27), party lines their line
// (0..9), totals fields their totals row (0..2); the others carry 0.
enum class SlipField {
    SlipKind,
    SlipNumber,
    SlipDate,
    Honorific,
    PartyLine,
    ProductName,
    Quantity,
    UnitPrice,
    Amount,
    Remarks,
    ReducedRate,
    Base,
    Tax,
    Gross,
    Message,
    TaxMode,
    Layout,
};

// Most characters the user may type into each field (the program itself may set longer texts).
namespace FieldLimit {
constexpr int SlipNumber = 6;
constexpr int Quantity = 7;
constexpr int UnitPrice = 9;
constexpr int Amount = 14;
constexpr int FirstRowAmount = 16;
constexpr int Base = 14;
constexpr int Tax = 9;
constexpr int Gross = 14;
} // namespace FieldLimit

// The recalculation gate: start-up, running, and a slip being filled in bulk (no automatic recalculation and
// no emptying of rows while it is Loading).
enum class Gate : std::uint8_t { StartingUp, Running, Loading };

// The one place where the slip's events happen. Every setter is what a user's change of that field does: it
// runs the field's change rule, then the rules that follow from it (row amount, tax regime, row layout,
// recalculation), and emits fieldChanged for every field whose text it changed (the field set by the caller
// included, when its rule altered the text). Setting a field to the text it already holds does nothing, as a
// change event fires only on a change.
//
// Numeric setters return true when commas were removed: the caller then puts the caret after the last
// character.
class SlipEditor : public QObject
{
    Q_OBJECT

public:
    explicit SlipEditor(QObject *parent = nullptr);

    const SlipDocument &document() const { return m_doc; }

    // Automatic recalculation runs unless the gate is Gate::Loading.
    Gate RecalcGate() const { return m_gate; }
    void setRecalcGate(Gate gate) { m_gate = gate; }

    const TaxRates &taxRates() const { return m_rates; }
    void setTaxRates(const TaxRates &rates);

    // Whether the exclusive tax is rounded half away from zero (else the fraction is cut off). A change
    // recalculates, whatever the gate.
    bool roundsExclusiveTax() const { return m_roundExclusiveTax; }
    void setRoundsExclusiveTax(bool round);

    // --- the fields -----------------------------------------------------------------------------------
    void setSlipKind(const QString &text);
    void setSlipNumber(const QString &text);
    // A date set at once (by the program, a step, a load): its text, then settleDate.
    void setSlipDate(const QString &text);
    // A keystroke in the date field: only the text. On the way to "2019/10/15" the partial texts would read
    // as single-rate dates and clear every reduced-rate mark, so the regime waits for settleDate.
    void typeSlipDate(const QString &text);
    // The date is settled (the field left, Enter, an arrow step, a save or a print): when its text differs
    // from the one the regime was last applied for, ApplyDateRegime.
    void settleDate();
    void setHonorific(const QString &text);
    // Line breaks removed.
    void setPartyLine(int line, const QString &text);
    void setMessage(const QString &text);

    // The product name keeps what was typed; leaving the field removes its line breaks.
    void setProductName(int row, const QString &text);
    void productNameLeft(int row);
    // Line breaks and commas removed, then the row amount, its length warning and the recalculation.
    bool setQuantity(int row, const QString &text);
    bool setUnitPrice(int row, const QString &text);
    // Line breaks and commas removed; no recalculation (a key released in the field recalculates).
    bool setAmount(int row, const QString &text);
    void amountKeyReleased(int row);
    void setRemarks(int row, const QString &text);
    // A click on the reduced-rate mark (0 or 1); recalculates (unless loading).
    void setReducedRate(int row, int mark);

    // The totals texts may be edited by hand; line breaks and commas removed, no recalculation.
    bool setBase(int k, const QString &text);
    bool setTax(int k, const QString &text);
    bool setGross(int k, const QString &text);

    // A click on a tax-mode button; recalculates (unless loading).
    void setTaxMode(::TaxMode mode);
    // A click on a row-layout button: SwitchRowLayout.
    void setLayout(RowLayout layout) { SwitchRowLayout(layout); }

    // --- operations -----------------------------------------------------------------------------------
    void Recalculate();
    // Empties the customer, the number and the rows; keeps kind, date, message, issuer, tax mode, layout.
    // The new slip has no file yet (filedName empty).
    void NewSlip();
    // Marks, per-rate totals rows and the reduced-rate note follow the date; then the layout; then the
    // recalculation (unless loading).
    void ApplyDateRegime();
    // Shows the rows of the layout and moves the totals block; a 7-row layout empties rows 7..27 unless a
    // slip is loading.
    void SwitchRowLayout(RowLayout layout);

    // --- entry behaviour of the date and number fields ----------------------------------------------------
    // Up (down false) a day back, Down a day forward; with any modifier a month. A text that does not read
    // as a date stays.
    void stepDate(bool down, bool anyModifier);
    // Leaving the date field: the date rewritten yyyy/MM/dd, or today when it does not read as a date.
    void reformatDate();
    // Double-click on the date: today.
    void setDateToday();
    // Up/Down in the slip number.
    void stepSlipNumber(bool down);

    // Fills the whole slip at once as a file load does: the gate at Loading for the duration (no
    // recalculation, no rows emptied), every field through its change rule, the regime and layout applied,
    // then the gate back to Running.
    // The totals stay as given. The loaded slip counts as kept (markClean) and has no file (filedName empty)
    // until the caller names the one it was read from.
    void loadDocument(const SlipDocument &doc);

    // --- the slip's file ---------------------------------------------------------------------------------
    // The name of the slip file this slip was last read whole from or saved to: saving it under another
    // name (a new date or customer) may replace that file. Empty for a slip that has no file yet.
    const QString &filedName() const { return m_filedName; }
    void setFiledName(const QString &fileName) { m_filedName = fileName; }

    // --- unsaved changes ---------------------------------------------------------------------------------
    // True when the slip differs from what was last opened, saved or started afresh (or markModified was
    // called since): closing or replacing it would lose typing.
    bool isModified() const { return m_forcedModified || !(m_doc == m_clean); }
    // The slip as it stands counts as kept (after a save, an open, a new slip, the start-up).
    void markClean();
    // The slip counts as unsaved until the next markClean (a slip restored after a crash).
    void markModified() { m_forcedModified = true; }

    // --- state the window shows -----------------------------------------------------------------------
    // The regime of the settled date (as ApplyDateRegime last applied it): marks and totals rows 0 and 1 shown.
    bool twoRatesShown() const { return m_twoRates; }
    bool totalsRowShown(int k) const { return k == 2 || twoRatesShown(); }
    bool rowShown(int row) const { return row < LiveRows(m_doc.Layout); }
    bool reducedRateMarkShown(int row) const { return twoRatesShown() && rowShown(row); }
    // "10%対象", "8%対象" for totals rows 0 and 1.
    QString totalsCaption(int k) const;
    // "※軽減税率(8%)適用商品", shown with the two rates.
    QString reducedRateNote() const;

signals:
    void fieldChanged(SlipField field, int index);
    // Visibility of the marks, the per-rate totals rows, their captions and the note.
    void regimeApplied(bool twoRates);
    // Rows shown and totals block position follow the layout.
    void layoutApplied(RowLayout layout);
    void taxRatesChanged();

private:
    bool numericChange(QString &field, const QString &text, SlipField kind, int index);
    void textChange(QString &field, const QString &text, SlipField kind, int index);
    // Quantity or unit price of a row: its change rule, then the row amount when the text changed.
    bool setFactor(int row, QString SlipRow::*factor, const QString &text, SlipField kind);
    void rowAmount(int row);
    void recalculateIfOpen();
    // ApplyDateRegime without its recalculation.
    void applyRegime();
    void emptyRow(int row, bool *changed);

    SlipDocument m_doc;
    TaxRates m_rates;
    bool m_roundExclusiveTax = false;
    Gate m_gate = Gate::StartingUp;
    SlipDocument m_clean;
    bool m_forcedModified = false;
    QString m_filedName;
    // The regime as last applied, and the date text it was applied for.
    bool m_twoRates = false;
    QString m_settledDate;
};
