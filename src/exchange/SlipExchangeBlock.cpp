/*
 * Builds the line lists of the files that send a slip to the address, money-transfer and
 * accounting companions. WriteSlipExchangeBlock lays out the shared block: customer lines, the
 * grand total, and a free text ending in "[TextEnd]". The transfer and address writers only put
 * their own header lines in front of that block. The accounting entry is a separate five-line
 * record.
 */
#include "exchange/SlipExchangeBlock.h"

#include "core/NumberFormat.h"
#include "core/Numbers.h"
#include "core/SlipDocument.h"
#include "exchange/ExchangeFile.h"

namespace {

// A value stands on one line of the file: a line break inside it (a product name still being typed) would
// move every following value to the wrong line.
QString OneLine(QString text)
{
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

} // namespace

QStringList WriteSlipExchangeBlock(const SlipDocument &doc, bool sendSlipData)
{
    const PartyBlock &party = doc.Party;
    QStringList lines;
    for (int i = 0; i < 3; ++i)
        lines << EscapeExchange(party[i]);
    lines << QString() << EscapeExchange(party[3]) << QString() << EscapeExchange(party[4]);
    for (int i = 0; i < 14; ++i)
        lines << QString();
    // The total is read as a number and rewritten in plain decimal.
    lines << PlainNumberText(LeadingNumber(doc.totals(2).Gross));
    if (sendSlipData) {
        lines << QStringLiteral("伝票No : ") + EscapeExchange(doc.SlipNumber) +
                     QStringLiteral("　　年月日 : ") + EscapeExchange(doc.SlipDate);
        for (const SlipRow &row : doc.Rows) {
            // Rows lacking a name or a quantity are left out of the free text.
            if (row.ProductName.isEmpty() || row.Quantity.isEmpty()) continue;
            lines << QStringLiteral(" ") + OneLine(row.ProductName) + QStringLiteral(" \\") +
                         FormatGroupedDecimals(LeadingNumber(row.UnitPrice)) + QStringLiteral(" x ") +
                         FormatGroupedDecimals(LeadingNumber(row.Quantity));
        }
        // A rule of 55 dashes separates the rows from the totals.
        lines << QString(55, QLatin1Char('-'));
        const TotalsRow &sum = doc.totals(2);
        lines << QStringLiteral("本体:\\") + FormatGrouped(LeadingNumber(sum.Base)) +
                     QStringLiteral("　消費税:\\") + FormatGrouped(LeadingNumber(sum.Tax)) +
                     QStringLiteral("　税込:\\") + FormatGrouped(LeadingNumber(sum.Gross));
    } else {
        // Without slip data the date comes first, then the number; with slip data, one line
        // carries the number and then the date.
        lines << QStringLiteral("年月日 : ") + EscapeExchange(doc.SlipDate);
        lines << QStringLiteral("伝票No : ") + EscapeExchange(doc.SlipNumber);
    }
    lines << QStringLiteral("[TextEnd]");
    return lines;
}

QStringList TransferHandOverLines(const SlipDocument &doc, bool sendSlipData)
{
    return QStringList{QStringLiteral("0"), QStringLiteral("0")} + WriteSlipExchangeBlock(doc, sendSlipData);
}

QStringList AddressSendLines(const SlipDocument &doc, bool sendSlipData)
{
    return QStringList{QStringLiteral("[SendData]")} + WriteSlipExchangeBlock(doc, sendSlipData);
}

QStringList AccountingEntryLines(const SlipDocument &doc)
{
    // Any slip kind containing 領収 counts as a receipt.
    const bool receipt = doc.SlipKind.contains(QStringLiteral("領収"));
    // The gross total is sent as its text, escaped, without reading it as a number.
    return {EscapeExchange(doc.SlipDate), receipt ? QStringLiteral("00") : QStringLiteral("08"),
            QStringLiteral("40"),
            EscapeExchange(QStringLiteral("＃") + doc.SlipNumber + doc.Party[PartyBlock::CustomerName]),
            EscapeExchange(doc.totals(2).Gross)};
}
