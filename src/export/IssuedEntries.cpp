/*
 * Builds the archive entry of an issued slip, combined invoice or receipt. Each builder fills the
 * date key, customer, amount digits and title from its own document; only the slip entry carries a
 * number.
 */
#include "export/IssuedEntries.h"

#include "core/SlipDates.h"
#include "core/SlipDocument.h"
#include "core/SlipText.h"
#include "invoice/CombinedInvoice.h"
#include "receipt/ReceiptDocument.h"
#include "receipt/RevenueStamp.h"
#include "storage/SlipFileName.h"

#include <QDate>

QString ArchiveDateKey(const QString &shownDate)
{
    const std::optional<QDate> date = ParseSlipDate(shownDate);
    // A date that does not parse gives an empty key rather than the typed text.
    return date ? date->toString(QStringLiteral("yyyyMMdd")) : QString();
}

ArchiveEntry ArchiveEntryOfSlip(const SlipDocument &slip)
{
    ArchiveEntry e;
    e.date = ArchiveDateKey(slip.SlipDate);
    e.party = slip.Party[PartyBlock::CustomerName];
    // The last totals row holds the grand total.
    e.amount = AmountDigits(slip.totals(TotalsRowCount - 1).Gross);
    e.kind = slip.SlipKind;
    // The number as the slip file carries it (six digits), whatever was typed.
    e.number = slip.SlipNumber.trimmed().isEmpty() ? QString() : SlipNumberPart(slip.SlipNumber);
    return e;
}

ArchiveEntry ArchiveEntryOfInvoice(const CombinedInvoice &invoice, const QString &date)
{
    ArchiveEntry e;
    e.date = ArchiveDateKey(date);
    e.party = invoice.Party[PartyBlock::CustomerName];
    e.amount = AmountDigits(invoice.Amounts[InvoiceSlot::Billed]);
    // Invoices and receipts get a fixed title, not the document's own kind.
    e.kind = QStringLiteral("請求書");
    return e;
}

ArchiveEntry ArchiveEntryOfReceipt(const ReceiptDocument &receipt)
{
    ArchiveEntry e;
    e.date = ArchiveDateKey(receipt.Date);
    e.party = receipt.Party[PartyBlock::CustomerName];
    e.amount = AmountDigits(receipt.Amount);
    e.kind = QStringLiteral("領収証");
    return e;
}
