#include "invoice/InvoiceHandOver.h"

#include "core/SlipDates.h"
#include "invoice/InvoiceDetails.h"
#include "totals/SlipTotals.h"

QString SlipNumberListText(const QStringList &selected)
{
    QString list;
    int appended = 0;
    for (const QString &name : selected) {
        list += name.left(13) + QLatin1Char(' ');
        if (++appended % 5 == 0) list += QStringLiteral("\r\n");
    }
    return list;
}

QString HandOverToInvoice(CombinedInvoice &invoice, const InvoiceHandOverInput &input)
{
    invoice.Amounts[1] = input.sums[2].Gross;
    invoice.Amounts[2] = input.sums[2].Tax;
    invoice.Totals = input.sums;
    invoice.Amounts[0] = input.owed;
    invoice.Amounts[3] = BilledAmount(invoice.Amounts[0], invoice.Amounts[1]);

    if (!input.selected.isEmpty()) {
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
    invoice.Captions[10] = ReducedRateCaption(input.rates, input.period ? input.period->year : input.today.year(),
                                              invoice.monthNumber());
    for (int i = PartyBlock::IssuerFirst; i <= PartyBlock::IssuerLastLine; ++i)
        invoice.Party[i] = input.issuer[i];
    invoice.SlipNumberList = SlipNumberListText(input.selected);

    InvoiceDetailsResult details = FillInvoiceDetails(input.slipFolder, input.selected);
    invoice.Details = std::move(details.rows);
    return details.failedFile;
}
