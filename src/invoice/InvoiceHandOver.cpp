/*
 * Fills the invoice window from the totals panel's hand-over: amounts, customer and issuer lines,
 * month, notes and the detail grid read from the selected slip files.
 */
#include "invoice/InvoiceHandOver.h"

#include "core/SlipDates.h"
#include "invoice/InvoiceDetails.h"
#include "totals/SlipTotals.h"

QString SlipNumberListText(const QStringList &selected)
{
    QString list;
    int appended = 0;
    for (const QString &name : selected) {
        // Seven entries give five, then CR LF, then two, each entry followed by a blank.
        list += name.left(13) + QLatin1Char(' ');
        if (++appended % 5 == 0) list += QStringLiteral("\r\n");
    }
    return list;
}

QString HandOverToInvoice(CombinedInvoice &invoice, const InvoiceHandOverInput &input)
{
    using namespace InvoiceSlot;
    std::array<QString, 4> &amounts = invoice.Amounts;
    // Row 2 of the sums, the total row, supplies the purchases and the tax.
    amounts[Purchases] = input.sums[2].Gross;
    amounts[TaxOfWhich] = input.sums[2].Tax;
    invoice.Totals = input.sums;
    amounts[CarriedForward] = input.owed;
    // Set after the carried and purchases amounts, which it adds.
    amounts[Billed] = BilledAmount(amounts[CarriedForward], amounts[Purchases]);

    if (!input.selected.isEmpty()) {
        // A copy is read, so a failed read leaves the invoice's customer lines and honorific as
        // they were.
        PartyBlock customer = invoice.Party;
        QString honorific;
        if (ReadSlipCustomer(SlipPathIn(input.slipFolder, input.selected.constLast()), customer, honorific)) {
            for (int i = 0; i <= PartyBlock::CustomerLastLine; ++i)
                invoice.Party[i] = customer[i];
            invoice.Honorific = honorific;
        }
        invoice.Month = InvoiceMonthText(input.period ? input.period->month : input.today.month());
        invoice.Period = input.period ? input.period->label() : QString();
    }
    invoice.IssueDate = FormatSlipDate(input.today);
    invoice.TaxBasis = input.taxBasis;
    // monthNumber() reads the Month set above, so this must follow it; with no selection it uses
    // the month already there.
    invoice.Captions[ReducedRateNote] = ReducedRateCaption(input.rates, input.period ? input.period->year : input.today.year(),
                                              invoice.monthNumber());
    for (int i = PartyBlock::IssuerFirst; i <= PartyBlock::IssuerLastLine; ++i)
        invoice.Party[i] = input.issuer[i];
    invoice.SlipNumberList = SlipNumberListText(input.selected);

    InvoiceDetailsResult details = FillInvoiceDetails(input.slipFolder, input.selected);
    invoice.Details = std::move(details.rows);
    return details.failedFile;
}
