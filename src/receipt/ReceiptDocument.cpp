/*
 * Builds receipt hand-overs from a slip or a combined invoice and copies them into a receipt. Both
 * builders take the amount from a gross-total text through ReceiptAmountText. ApplyHandOver writes
 * only party, honorific, amount, proviso, date and totals, so the receipt's Prefix, Suffix and
 * Reduced keep the window's own settings.
 */
#include "receipt/ReceiptDocument.h"

#include "core/Clock.h"
#include "core/NumberFormat.h"
#include "core/Numbers.h"
#include "core/SlipDates.h"

void ApplyHandOver(ReceiptDocument &receipt, const ReceiptHandOver &h)
{
    receipt.Party = h.Party;
    receipt.Honorific = h.Honorific;
    receipt.Amount = h.Amount;
    receipt.Proviso = h.Proviso;
    receipt.Date = h.Date;
    receipt.Totals = h.Totals;
}

QString ReceiptAmountText(const QString &grossTotal)
{
    return FormatGroupedOrEmpty(LeadingNumber(grossTotal));
}

SlipReceiptHandOver ReceiptFromSlip(const SlipDocument &slip, int provisoIndex)
{
    SlipReceiptHandOver out;
    ReceiptHandOver &h = out.fields;
    h.Party = slip.Party;
    h.Honorific = slip.Honorific;
    // The amount is taken from the Gross of slip.totals(2).
    h.Amount = ReceiptAmountText(slip.totals(2).Gross);
    switch (provisoIndex) {
    case static_cast<int>(ProvisoSource::Blank):
        break;
    case static_cast<int>(ProvisoSource::FirstProduct):
        h.Proviso = slip.row(0).ProductName;
        break;
    case static_cast<int>(ProvisoSource::SlipNumber):
        h.Proviso = slip.SlipNumber;
        break;
    case static_cast<int>(ProvisoSource::SlipNumberAndDate):
        h.Proviso = slip.SlipNumber + QLatin1Char(' ') + slip.SlipDate;
        break;
    // An index outside 0..3, such as -1, leaves Proviso empty in the hand-over and clears
    // provisoSet, which tells the caller not to overwrite the receipt's proviso.
    default:
        out.provisoSet = false;
        break;
    }
    h.Date = slip.SlipDate;
    h.Totals = slip.Totals;
    return out;
}

ReceiptHandOver ReceiptFromInvoice(const InvoiceReceiptSource &invoice)
{
    ReceiptHandOver h;
    h.Party = invoice.Party;
    h.Honorific = invoice.Honorific;
    h.Amount = ReceiptAmountText(invoice.GrossTotal);
    h.Proviso = invoice.ClosingMonth + QStringLiteral("締分");
    // The date comes from the program's clock, not from the invoice.
    h.Date = FormatSlipDate(Today());
    h.Totals = invoice.Totals;
    return h;
}

std::uint32_t ReceiptColour(std::uint32_t ruleColour, std::uint32_t whiteRuleTextColor)
{
    // Only the low 24 bits are compared. Both 0x00FFFFFF and 0xFFFFFFFF give whiteRuleTextColor,
    // while 0x00C00000 is returned as it is.
    return (ruleColour & 0xFFFFFF) == 0xFFFFFF ? whiteRuleTextColor : ruleColour;
}

double ReceiptZoom(bool reduced)
{
    // The float literal is widened, so the result is the single-precision value and not the
    // nearest double.
    return reduced ? static_cast<double>(0.7070707f) : 1.0;
}
