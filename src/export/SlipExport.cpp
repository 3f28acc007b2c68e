#include "export/SlipExport.h"

#include "core/NumberFormat.h"
#include "core/Numbers.h"
#include "core/SlipDates.h"
#include "export/CsvField.h"
#include "storage/SlipFileName.h"

#include <QRegularExpression>

namespace {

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
    line.replace(QStringLiteral("〒〒"), QStringLiteral("〒"));
    return line;
}

// "※" after a row that is marked for the reduced rate while its mark is shown.
QString rowMark(const SlipDocument &slip, int row)
{
    const bool shown = TwoRateRegime(slip.SlipDate) && row < LiveRows(slip.Layout);
    return shown && slip.row(row).ReducedRate == 1 ? QStringLiteral("※") : QString();
}

QStringList messageLines(const QString &message)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return message.split(breaks);
}

const QString &cap(const ExportCaptions &c, int i)
{
    return c.label[static_cast<std::size_t>(i)];
}

} // namespace

QString TaxModeLine(const SlipDocument &slip, const QString &exclusiveTaxCaption)
{
    if (exclusiveTaxCaption.isEmpty()) return {};
    return slip.TaxMode == TaxMode::Exclusive ? QStringLiteral("外税表示です")
                                              : QStringLiteral("内税表示です");
}

QString ExportFileName(SlipDocument &slip, ExportKind kind)
{
    QString &customer = slip.Party[PartyBlock::CustomerName];
    customer = CustomerCommaRewritten(customer);
    // A date text that does not read as a date comes back as typed; widened, it can never name a folder.
    QString date = slip.SlipDate.isEmpty() ? QString() : WidenUnsafeText(FormatYymmdd(slip.SlipDate));
    for (qsizetype i = date.size() - 1; i >= 0; --i) // no control character (a typed NUL) in a file name
        if (date.at(i).unicode() < 0x20 || date.at(i).unicode() == 0x7F) date.remove(i, 1);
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
    out << postalLine(slip) << p[1] << p[2];
    out << p[3] + QLatin1Char(' ') + honorific(slip) << p[4] << QString();
    out << QStringLiteral("(品名) (数量) (単価) (金額) (備考)") << Rule;
    for (int i = 0; i < SlipRowCount; ++i) {
        const SlipRow &r = slip.row(i);
        if (r.Amount.isEmpty()) continue;
        out << r.ProductName + QStringLiteral(" (数量)") + r.Quantity + rowMark(slip, i) +
                   QStringLiteral(" (単価)") + r.UnitPrice + QStringLiteral(" (金額)") + r.Amount +
                   QStringLiteral(" (備考)") + r.Remarks;
    }
    out << QString();
    const TotalsRow &all = slip.totals(2);
    if (TwoRateRegime(slip.SlipDate)) {
        out << cap(c, 6) << QString();
        for (int k = 0; k < 2; ++k) {
            const TotalsRow &t = slip.totals(k);
            out << QLatin1Char('(') + cap(c, 14 + k) + QLatin1Char(')');
            out << cap(c, 8) + QLatin1Char(' ') + plain(t.Base);
            out << cap(c, 7) + QLatin1Char(' ') + plain(t.Tax);
            out << cap(c, 9) + QStringLiteral(" \\") + plain(t.Gross) + QLatin1Char('-');
        }
        out << QLatin1Char('(') + cap(c, 16) + QLatin1Char(')');
        out << cap(c, 8) + QLatin1Char(' ') + plain(all.Base);
        out << cap(c, 7) + QLatin1Char(' ') + plain(all.Tax);
    } else {
        out << cap(c, 8) + QLatin1Char(' ') + plain(all.Base);
        out << cap(c, 7) + QLatin1Char(' ') + plain(all.Tax) + QStringLiteral(" (税率8%)");
    }
    out << cap(c, 9) + QStringLiteral(" \\") + plain(all.Gross) + QLatin1Char('-');
    out << Rule << TaxModeLine(slip, c.exclusiveTaxCaption) << QString();
    out << messageLines(slip.Message);
    return out;
}

QStringList SlipCsvLines(const SlipDocument &slip, const ExportCaptions &c)
{
    const PartyBlock &p = slip.Party;
    QStringList out;
    out << CsvLine({slip.SlipKind, QStringLiteral("   No."), slip.SlipNumber}) << CsvField(slip.SlipDate)
        << QString();
    out << CsvField(postalLine(slip)) << CsvField(p[1]) << CsvField(p[2]);
    out << CsvLine({p[3], QLatin1Char(' ') + honorific(slip)}) << CsvField(p[4]) << QString();
    QStringList captions;
    for (int i = 0; i < 5; ++i)
        captions << QLatin1Char('(') + cap(c, i) + QLatin1Char(')');
    out << CsvLine(captions) << QString();
    for (int i = 0; i < SlipRowCount; ++i) {
        const SlipRow &r = slip.row(i);
        if (r.Amount.isEmpty()) continue;
        out << CsvLine({r.ProductName + rowMark(slip, i), r.Quantity, r.UnitPrice, r.Amount, r.Remarks});
    }
    out << QString();
    const TotalsRow &all = slip.totals(2);
    if (TwoRateRegime(slip.SlipDate)) {
        out << CsvField(cap(c, 6)) << QString();
        out << CsvLine({QString(), cap(c, 8), cap(c, 7), cap(c, 9)});
        for (int k = 0; k < 3; ++k) {
            const TotalsRow &t = slip.totals(k);
            out << CsvLine({QLatin1Char('(') + cap(c, 14 + k) + QLatin1Char(')'), plain(t.Base), plain(t.Tax),
                            plain(t.Gross)});
        }
    } else {
        out << CsvLine({QString(), QString(), cap(c, 8), plain(all.Base)});
        out << CsvLine({QString(), QString(), cap(c, 7), plain(all.Tax), QStringLiteral(" (税率8%)")});
        out << CsvLine({QString(), QString(), cap(c, 9), plain(all.Gross)});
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
