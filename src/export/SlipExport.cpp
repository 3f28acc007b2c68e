/*
 * Turns a slip into the lines of a text or CSV export and names the export file. Both line
 * builders follow the same order: header, customer block, rows with an amount, totals, tax-mode
 * line, then the message. The totals section switches on whether the slip date falls in the
 * two-rate regime. The CSV builder passes every field through CsvField or CsvLine, while the text
 * builder joins the raw texts. ExportFileName rewrites the customer name in the slip itself, so
 * lines built after it carry the rewritten name.
 */
#include "export/SlipExport.h"

#include "core/NumberFormat.h"
#include "core/Numbers.h"
#include "core/SlipDates.h"
#include "core/SlipSlots.h"
#include "export/CsvField.h"
#include "storage/SlipFileName.h"

#include <QRegularExpression>

namespace {

// A rule of 40 dashes frames the rows and totals in the text export.
const QString Rule = QString(40, QLatin1Char('-'));

QString plain(const QString &field)
{
    return PlainNumberText(LeadingNumber(field));
}

QString honorific(const SlipDocument &slip)
{
    return slip.Honorific.isEmpty() ? QStringLiteral("様") : slip.Honorific;
}

// "〒" before the postal code line; a code typed with its own mark keeps one.
QString postalLine(const SlipDocument &slip)
{
    QString line = QStringLiteral("〒") + slip.Party[PartyBlock::CustomerPostalCode];
    // A code typed as "〒123" would otherwise read "〒〒123".
    line.replace(QStringLiteral("〒〒"), QStringLiteral("〒"));
    return line;
}

// "※" after a row that is marked for the reduced rate while its mark is shown.
QString rowMark(const SlipDocument &slip, int row)
{
    // The mark shows only in the two-rate regime and only for rows within the layout's live rows,
    // and only when ReducedRate is exactly 1.
    const bool shown = TwoRateRegime(slip.SlipDate) && row < LiveRows(slip.Layout);
    return shown && slip.row(row).ReducedRate == 1 ? QStringLiteral("※") : QString();
}

QStringList messageLines(const QString &message)
{
    // Built once. CR LF is tried first, so "a\r\nb" splits into two lines, not three.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return message.split(breaks);
}

const QString &cap(const ExportCaptions &c, std::size_t slot)
{
    return c.label[slot];
}

} // namespace

QString TaxModeLine(const SlipDocument &slip, const QString &exclusiveTaxCaption)
{
    // An empty caption still yields a line in the output, just a blank one.
    if (exclusiveTaxCaption.isEmpty()) return {};
    return slip.TaxMode == TaxMode::Exclusive ? QStringLiteral("外税表示です")
                                              : QStringLiteral("内税表示です");
}

QString ExportFileName(SlipDocument &slip, ExportKind kind)
{
    QString &customer = slip.Party[PartyBlock::CustomerName];
    // customer refers into the slip, so the caller's slip is changed.
    customer = CustomerCommaRewritten(customer);
    // A date text that does not read as a date comes back as typed; widened, it can never name a folder.
    QString date = slip.SlipDate.isEmpty() ? QString() : WidenUnsafeText(FormatYymmdd(slip.SlipDate));
    // Characters are removed from the end backwards, so the indices still to be checked stay
    // valid.
    for (qsizetype i = date.size() - 1; i >= 0; --i) // no control character (a typed NUL) in a file name
        if (date.at(i).unicode() < 0x20 || date.at(i).unicode() == 0x7F) date.remove(i, 1);
    // An empty date makes the name start with a space.
    const QString head = date + QLatin1Char(' ') + FormatSixDigits(LeadingNumber(slip.SlipNumber)) + QLatin1Char(' ');
    const QString extension = kind == ExportKind::Text ? QStringLiteral(".txt") : QStringLiteral(".csv");
    // The customer part as in a slip file's name: control characters left out, a name too long for the file
    // system shortened by the same rule.
    const int budget = 255 - int(head.toUtf8().size() + extension.toUtf8().size());
    return head + FileCustomerPart(customer, budget) + extension;
}

QStringList SlipTextLines(const SlipDocument &slip, const ExportCaptions &c)
{
    const PartyBlock &p = slip.Party;
    QStringList out;
    out << slip.SlipKind + QStringLiteral("   No.") + slip.SlipNumber << slip.SlipDate << QString();
    out << postalLine(slip) << p[PartyBlock::CustomerAddress1] << p[PartyBlock::CustomerAddress2];
    out << p[PartyBlock::CustomerName] + QLatin1Char(' ') + honorific(slip) << p[PartyBlock::CustomerLastLine]
        << QString();
    out << QStringLiteral("(品名) (数量) (単価) (金額) (備考)") << Rule;
    for (int i = 0; i < SlipRowCount; ++i) {
        const SlipRow &r = slip.row(i);
        // A row without an amount is left out, even when it has a name.
        if (r.Amount.isEmpty()) continue;
        // In the text export, "※" follows the quantity; in the CSV export it follows the name.
        out << r.ProductName + QStringLiteral(" (数量)") + r.Quantity + rowMark(slip, i) +
                   QStringLiteral(" (単価)") + r.UnitPrice + QStringLiteral(" (金額)") + r.Amount +
                   QStringLiteral(" (備考)") + r.Remarks;
    }
    out << QString();
    const TotalsRow &all = slip.totals(2);
    using SlipSlot::ReducedRateNote, SlipSlot::BaseColumn, SlipSlot::TaxColumn, SlipSlot::GrossColumn,
        SlipSlot::FirstRate, SlipSlot::Total;
    // Two-rate layout: the note, then each rate's base, tax and gross, then the total's base and
    // tax. The total's gross follows after the branch for both layouts.
    if (TwoRateRegime(slip.SlipDate)) {
        out << cap(c, ReducedRateNote) << QString();
        // Only the two rate rows are written here; the total comes from totals(2) below.
        for (std::size_t k = 0; k < 2; ++k) {
            const TotalsRow &t = slip.Totals[k];
            out << QLatin1Char('(') + cap(c, FirstRate + k) + QLatin1Char(')');
            out << cap(c, BaseColumn) + QLatin1Char(' ') + plain(t.Base);
            out << cap(c, TaxColumn) + QLatin1Char(' ') + plain(t.Tax);
            out << cap(c, GrossColumn) + QStringLiteral(" \\") + plain(t.Gross) + QLatin1Char('-');
        }
        out << QLatin1Char('(') + cap(c, Total) + QLatin1Char(')');
        out << cap(c, BaseColumn) + QLatin1Char(' ') + plain(all.Base);
        out << cap(c, TaxColumn) + QLatin1Char(' ') + plain(all.Tax);
    } else {
        out << cap(c, BaseColumn) + QLatin1Char(' ') + plain(all.Base);
        // The single-rate layout names a fixed 8% rate.
        out << cap(c, TaxColumn) + QLatin1Char(' ') + plain(all.Tax) + QStringLiteral(" (税率8%)");
    }
    out << cap(c, GrossColumn) + QStringLiteral(" \\") + plain(all.Gross) + QLatin1Char('-');
    // The tax-mode line sits between the closing rule and a blank line.
    out << Rule << TaxModeLine(slip, c.exclusiveTaxCaption) << QString();
    out << messageLines(slip.Message);
    return out;
}

QStringList SlipCsvLines(const SlipDocument &slip, const ExportCaptions &c)
{
    const PartyBlock &p = slip.Party;
    QStringList out;
    // Kind, "   No." and number go in three separate columns.
    out << CsvLine({slip.SlipKind, QStringLiteral("   No."), slip.SlipNumber}) << CsvField(slip.SlipDate)
        << QString();
    out << CsvField(postalLine(slip)) << CsvField(p[PartyBlock::CustomerAddress1])
        << CsvField(p[PartyBlock::CustomerAddress2]);
    // The honorific gets its own column, led by a space.
    out << CsvLine({p[PartyBlock::CustomerName], QLatin1Char(' ') + honorific(slip)})
        << CsvField(p[PartyBlock::CustomerLastLine]) << QString();
    using SlipSlot::ReducedRateNote, SlipSlot::BaseColumn, SlipSlot::TaxColumn, SlipSlot::GrossColumn,
        SlipSlot::FirstRate;
    QStringList captions;
    for (std::size_t slot : {SlipSlot::ProductName, SlipSlot::Quantity, SlipSlot::UnitPrice, SlipSlot::Amount,
                             SlipSlot::Remarks})
        captions << QLatin1Char('(') + cap(c, slot) + QLatin1Char(')');
    out << CsvLine(captions) << QString();
    for (int i = 0; i < SlipRowCount; ++i) {
        const SlipRow &r = slip.row(i);
        if (r.Amount.isEmpty()) continue;
        out << CsvLine({r.ProductName + rowMark(slip, i), r.Quantity, r.UnitPrice, r.Amount, r.Remarks});
    }
    out << QString();
    const TotalsRow &all = slip.totals(2);
    if (TwoRateRegime(slip.SlipDate)) {
        out << CsvField(cap(c, ReducedRateNote)) << QString();
        // The empty first cell puts the column captions over the number columns.
        out << CsvLine({QString(), cap(c, BaseColumn), cap(c, TaxColumn), cap(c, GrossColumn)});
        // Unlike the text export, this loop writes every totals row, each under its row caption.
        for (std::size_t k = 0; k < TotalsRowCount; ++k) {
            const TotalsRow &t = slip.Totals[k];
            out << CsvLine({QLatin1Char('(') + cap(c, FirstRate + k) + QLatin1Char(')'), plain(t.Base), plain(t.Tax),
                            plain(t.Gross)});
        }
    } else {
        // The single-rate rows put the caption in the third column and the value in the fourth.
        out << CsvLine({QString(), QString(), cap(c, BaseColumn), plain(all.Base)});
        out << CsvLine({QString(), QString(), cap(c, TaxColumn), plain(all.Tax), QStringLiteral(" (税率8%)")});
        out << CsvLine({QString(), QString(), cap(c, GrossColumn), plain(all.Gross)});
    }
    out << QString() << TaxModeLine(slip, c.exclusiveTaxCaption) << QString();
    for (const QString &line : messageLines(slip.Message))
        out << CsvField(line);
    return out;
}

QStringList SlipExportLines(const SlipDocument &slip, const ExportCaptions &captions, ExportKind kind)
{
    return kind == ExportKind::Text ? SlipTextLines(slip, captions) : SlipCsvLines(slip, captions);
}
