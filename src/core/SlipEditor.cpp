/*
 * Keeps the current slip and applies the editing rules to it. Each setter stores the cleaned text
 * and emits fieldChanged when what the screen shows must change. A changed quantity or unit price
 * recomputes the row amount, and marks, modes and amounts lead to a totals recalculation. The
 * typed slip date is settled separately, and settling applies the tax regime and then the row
 * layout. While loadDocument copies a file in, the gate holds Loading, so no recalculation
 * replaces the loaded amounts and totals.
 */
#include "core/SlipEditor.h"

#include "core/Clock.h"
#include "core/EntryRules.h"
#include "core/Numbers.h"
#include "core/Prompt.h"
#include "core/SlipCalculation.h"
#include "core/SlipDates.h"
#include "core/SlipText.h"

namespace {

std::size_t at(int i)
{
    return static_cast<std::size_t>(i);
}

bool validRow(int row)
{
    // Rows 0..27 are addressable whatever the layout; the row setters ignore rows outside that
    // range.
    return row >= 0 && row < SlipRowCount;
}

bool validTotals(int k)
{
    return k >= 0 && k < TotalsRowCount;
}

} // namespace

SlipEditor::SlipEditor(QObject *parent) : QObject(parent)
{
    m_doc.SlipKind = FixedSlipKinds().constFirst();
    m_doc.Honorific = Honorifics().constFirst();
    m_doc.SlipDate = FormatSlipDate(Today());
    m_doc.TaxMode = TaxMode::Inclusive;
    m_doc.Layout = RowLayout::HalfSheet7;
    // Records today's date as settled and applies its tax regime and the half-sheet layout.
    ApplyDateRegime();
}

void SlipEditor::setTaxRates(const TaxRates &rates)
{
    m_rates = rates;
    // Nothing is recalculated here: the new rates reach the totals at the next recalculation.
    emit taxRatesChanged();
}

void SlipEditor::setRoundsExclusiveTax(bool round)
{
    if (m_roundExclusiveTax == round)
        return;
    m_roundExclusiveTax = round;
    Recalculate(); // whatever the gate
}

// --- change rules -----------------------------------------------------------------------------------------

void SlipEditor::textChange(QString &field, const QString &text, SlipField kind, int index)
{
    if (field == text)
        return;
    field = text;
    emit fieldChanged(kind, index);
}

bool SlipEditor::numericChange(QString &field, const QString &text, SlipField kind, int index)
{
    bool commaRemoved = false;
    // Returns whether the rule removed a comma, which setFactor hands back as its result. If the
    // field holds "1200" and the typed text cleans to "1200" but differs from it, the field is not
    // written, yet fieldChanged is still sent so the screen drops what was removed.
    const QString cleaned = NumericFieldText(text, &commaRemoved);
    if (field == cleaned) {
        // The caller's text differs from what the field holds when the rule removed something.
        if (cleaned != text)
            emit fieldChanged(kind, index);
        return commaRemoved;
    }
    field = cleaned;
    emit fieldChanged(kind, index);
    return commaRemoved;
}

void SlipEditor::setSlipKind(const QString &text)
{
    textChange(m_doc.SlipKind, text, SlipField::SlipKind, 0);
}

void SlipEditor::setSlipNumber(const QString &text)
{
    textChange(m_doc.SlipNumber, text, SlipField::SlipNumber, 0);
}

void SlipEditor::typeSlipDate(const QString &text)
{
    // Only stores the text: the tax regime stays that of the settled date until settleDate or a
    // recalculation applies it.
    if (m_doc.SlipDate == text)
        return;
    m_doc.SlipDate = text;
    emit fieldChanged(SlipField::SlipDate, 0);
}

void SlipEditor::setSlipDate(const QString &text)
{
    typeSlipDate(text);
    settleDate();
}

void SlipEditor::settleDate()
{
    // The regime is re-applied only when the date differs from the one last settled, so settling
    // the same date twice does nothing.
    if (m_doc.SlipDate != m_settledDate)
        ApplyDateRegime();
}

void SlipEditor::setHonorific(const QString &text)
{
    textChange(m_doc.Honorific, text, SlipField::Honorific, 0);
}

void SlipEditor::setPartyLine(int line, const QString &text)
{
    if (line < 0 || line >= PartyLineCount)
        return;
    const QString cleaned = WithoutLineBreaks(text);
    // As in numericChange, a text that cleans to the held value still emits when line breaks were
    // removed, so the screen drops them.
    if (m_doc.Party[line] == cleaned) {
        if (cleaned != text)
            emit fieldChanged(SlipField::PartyLine, line);
        return;
    }
    m_doc.Party[line] = cleaned;
    emit fieldChanged(SlipField::PartyLine, line);
}

void SlipEditor::setMessage(const QString &text)
{
    textChange(m_doc.Message, text, SlipField::Message, 0);
}

void SlipEditor::setProductName(int row, const QString &text)
{
    // Line breaks are kept while typing; productNameLeft removes them when the field is left.
    if (validRow(row))
        textChange(m_doc.row(row).ProductName, text, SlipField::ProductName, row);
}

void SlipEditor::productNameLeft(int row)
{
    if (validRow(row))
        textChange(m_doc.row(row).ProductName, WithoutLineBreaks(m_doc.row(row).ProductName),
                   SlipField::ProductName, row);
}

bool SlipEditor::setQuantity(int row, const QString &text)
{
    return setFactor(row, &SlipRow::Quantity, text, SlipField::Quantity);
}

bool SlipEditor::setUnitPrice(int row, const QString &text)
{
    return setFactor(row, &SlipRow::UnitPrice, text, SlipField::UnitPrice);
}

bool SlipEditor::setFactor(int row, QString SlipRow::*factor, const QString &text, SlipField kind)
{
    if (!validRow(row))
        return false;
    QString &field = m_doc.row(row).*factor;
    const QString before = field;
    const bool caret = numericChange(field, text, kind, row);
    // Only a real change of the factor recomputes the amount; a text that cleans to the held value
    // does not.
    if (field != before)
        rowAmount(row);
    return caret;
}

void SlipEditor::rowAmount(int row)
{
    // Both factors are read as leading numbers: quantity "3" and unit price "1200" give "3600".
    const QString amount = RowAmountText(m_doc.row(row).Quantity, m_doc.row(row).UnitPrice);
    numericChange(m_doc.row(row).Amount, amount, SlipField::Amount, row);
    // The warning tests the computed text before the field's rule cleans it: a 12-character amount
    // such as "123456789012" warns, since 12 > 11.
    if (amount.size() > RowAmountMaxPrinted)
        prompts().ask(AppTitle(), RowAmountWarning(row), PromptIcon::Exclamation, PromptButtons::Ok);
    recalculateIfOpen();
}

bool SlipEditor::setAmount(int row, const QString &text)
{
    if (!validRow(row))
        return false;
    // A typed amount does not recalculate here; amountKeyReleased does that when the key comes up.
    return numericChange(m_doc.row(row).Amount, text, SlipField::Amount, row);
}

void SlipEditor::amountKeyReleased(int row)
{
    if (validRow(row))
        recalculateIfOpen();
}

void SlipEditor::setRemarks(int row, const QString &text)
{
    if (!validRow(row))
        return;
    const QString cleaned = WithoutLineBreaks(text);
    if (m_doc.row(row).Remarks == cleaned) {
        if (cleaned != text)
            emit fieldChanged(SlipField::Remarks, row);
        return;
    }
    m_doc.row(row).Remarks = cleaned;
    emit fieldChanged(SlipField::Remarks, row);
}

void SlipEditor::setReducedRate(int row, int mark)
{
    if (!validRow(row))
        return;
    // Any nonzero mark is stored as 1, so 2 and 1 are the same mark.
    mark = mark ? 1 : 0;
    if (m_doc.row(row).ReducedRate == mark)
        return;
    m_doc.row(row).ReducedRate = mark;
    emit fieldChanged(SlipField::ReducedRate, row);
    recalculateIfOpen();
}

bool SlipEditor::setBase(int k, const QString &text)
{
    // An index outside 0..2 returns false and touches nothing.
    return validTotals(k) && numericChange(m_doc.totals(k).Base, text, SlipField::Base, k);
}

bool SlipEditor::setTax(int k, const QString &text)
{
    return validTotals(k) && numericChange(m_doc.totals(k).Tax, text, SlipField::Tax, k);
}

bool SlipEditor::setGross(int k, const QString &text)
{
    return validTotals(k) && numericChange(m_doc.totals(k).Gross, text, SlipField::Gross, k);
}

void SlipEditor::setTaxMode(TaxMode mode)
{
    if (m_doc.TaxMode != mode) {
        m_doc.TaxMode = mode;
        emit fieldChanged(SlipField::TaxMode, 0);
    }
    // The totals are recalculated even when the mode is unchanged.
    recalculateIfOpen();
}

// --- operations -------------------------------------------------------------------------------------------

void SlipEditor::recalculateIfOpen()
{
    if (m_gate != Gate::Loading)
        Recalculate();
}

void SlipEditor::Recalculate()
{
    // Totals are never computed for a date whose regime is not applied yet (a date still being typed).
    if (m_doc.SlipDate != m_settledDate)
        applyRegime();
    // The totals come from the rows, date, rates and rounding option. An overflowing bucket warns
    // once, before the results are written.
    const TotalsResult result = ComputeTotals(m_doc, m_rates, m_roundExclusiveTax);
    if (result.overflow)
        prompts().ask(AppTitle(), TotalsWarning(), PromptIcon::Exclamation, PromptButtons::Ok);
    for (int k = 0; k < TotalsRowCount; ++k) {
        const TotalsRow &row = result.totals[at(k)];
        setBase(k, row.Base);
        setTax(k, row.Tax);
        setGross(k, row.Gross);
    }
}

void SlipEditor::emptyRow(int row, bool *changed)
{
    SlipRow &r = m_doc.row(row);
    // An empty row leaves the flag as it was. The flag is only ever set, so across a loop it tells
    // whether any row was emptied.
    if (r == SlipRow())
        return;
    *changed = true;
    const SlipRow before = r;
    r = SlipRow();
    // One signal is sent per field that held something; fields already at their defaults stay
    // silent.
    if (before.ProductName != r.ProductName)
        emit fieldChanged(SlipField::ProductName, row);
    if (before.Quantity != r.Quantity)
        emit fieldChanged(SlipField::Quantity, row);
    if (before.UnitPrice != r.UnitPrice)
        emit fieldChanged(SlipField::UnitPrice, row);
    if (before.Amount != r.Amount)
        emit fieldChanged(SlipField::Amount, row);
    if (before.Remarks != r.Remarks)
        emit fieldChanged(SlipField::Remarks, row);
    if (before.ReducedRate != r.ReducedRate)
        emit fieldChanged(SlipField::ReducedRate, row);
}

void SlipEditor::NewSlip()
{
    m_filedName.clear();
    for (int line = 0; line <= PartyBlock::CustomerLastLine; ++line)
        setPartyLine(line, QString());
    setSlipNumber(QString());
    bool changed = false;
    for (int row = 0; row < SlipRowCount; ++row)
        emptyRow(row, &changed);
    setHonorific(Honorifics().constFirst());
    // The totals follow the emptied rows (also when a row held only a typed amount).
    if (changed)
        recalculateIfOpen();
}

void SlipEditor::ApplyDateRegime()
{
    applyRegime();
    recalculateIfOpen();
}

void SlipEditor::applyRegime()
{
    const bool two = TwoRateRegime(m_doc.SlipDate);
    m_twoRates = two;
    m_settledDate = m_doc.SlipDate;
    // Before the two-rate date, or with an unreadable one, every reduced-rate mark is cleared,
    // with a signal for each cleared row.
    if (!two) {
        for (int row = 0; row < SlipRowCount; ++row) {
            if (m_doc.row(row).ReducedRate != 0) {
                m_doc.row(row).ReducedRate = 0;
                emit fieldChanged(SlipField::ReducedRate, row);
            }
        }
    }
    emit regimeApplied(two);
    // The current layout is applied again, which sends layoutApplied and, outside loading, empties
    // the rows beyond it.
    SwitchRowLayout(m_doc.Layout);
}

void SlipEditor::SwitchRowLayout(RowLayout layout)
{
    if (m_doc.Layout != layout) {
        m_doc.Layout = layout;
        emit fieldChanged(SlipField::Layout, 0);
    }
    // Rows from LiveRows onward (7..27 for the 7-row layouts) are emptied; while loading they are
    // kept as the file has them.
    if (layout != RowLayout::FullSheet28 && m_gate != Gate::Loading) {
        bool changed = false;
        for (int row = LiveRows(layout); row < SlipRowCount; ++row)
            emptyRow(row, &changed);
        if (changed)
            recalculateIfOpen();
    }
    emit layoutApplied(layout);
}

void SlipEditor::stepDate(bool down, bool anyModifier)
{
    // An unreadable date is left as typed.
    if (const auto stepped = SteppedSlipDate(m_doc.SlipDate, down, anyModifier))
        setSlipDate(*stepped);
}

void SlipEditor::reformatDate()
{
    setSlipDate(ReformattedSlipDate(m_doc.SlipDate));
}

void SlipEditor::setDateToday()
{
    setSlipDate(FormatSlipDate(Today()));
}

void SlipEditor::stepSlipNumber(bool down)
{
    setSlipNumber(SlipNumberStep(m_doc.SlipNumber, down));
}

void SlipEditor::loadDocument(const SlipDocument &doc)
{
    m_filedName.clear();
    // Loading holds for the whole copy, so none of the setters below recalculates the totals and
    // SwitchRowLayout empties no rows.
    m_gate = Gate::Loading;
    for (int line = 0; line < PartyLineCount; ++line)
        setPartyLine(line, doc.Party[line]);
    for (int row = 0; row < SlipRowCount; ++row) {
        const SlipRow &r = doc.row(row);
        SlipRow &mine = m_doc.row(row);
        // The row texts are set as loaded: the amount comes from the file, not from quantity × price.
        textChange(mine.ProductName, r.ProductName, SlipField::ProductName, row);
        numericChange(mine.Quantity, r.Quantity, SlipField::Quantity, row);
        numericChange(mine.UnitPrice, r.UnitPrice, SlipField::UnitPrice, row);
        numericChange(mine.Amount, r.Amount, SlipField::Amount, row);
        setRemarks(row, r.Remarks);
        setReducedRate(row, r.ReducedRate);
    }
    setTaxMode(doc.TaxMode);
    // The date is typed, not set, so it settles once, in the next call, while recalculation is
    // still gated.
    typeSlipDate(doc.SlipDate);
    ApplyDateRegime(); // the marks just loaded follow the date
    setSlipKind(doc.SlipKind);
    setSlipNumber(doc.SlipNumber);
    for (int k = 0; k < TotalsRowCount; ++k) {
        // The file's totals are written after the regime is applied and are not recomputed during
        // the load.
        setTax(k, doc.totals(k).Tax);
        setBase(k, doc.totals(k).Base);
        setGross(k, doc.totals(k).Gross);
    }
    setMessage(doc.Message);
    setHonorific(doc.Honorific);
    SwitchRowLayout(doc.Layout);
    // Running is restored only once every field holds the file's value.
    m_gate = Gate::Running;
    // The loaded slip becomes the clean snapshot, and the forced-modified flag is cleared.
    markClean();
}

void SlipEditor::markClean()
{
    m_clean = m_doc;
    m_forcedModified = false;
}

QString SlipEditor::totalsCaption(int k) const
{
    // A rate of 10 gives "10%対象".
    return RateCaption(m_rates[k]);
}

QString SlipEditor::reducedRateNote() const
{
    // A reduced rate of 8 gives "※軽減税率(8%)適用商品".
    return QStringLiteral("※軽減税率(") + QString::number(m_rates[1]) + QStringLiteral("%)適用商品");
}
