#pragma once

#include "core/SlipDocument.h"
#include "invoice/CombinedInvoice.h"
#include "totals/BillingPeriod.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// What the totals panel hands to the invoice window when "次へ" is pressed.
struct InvoiceHandOverInput
{
    std::array<TotalsRow, TotalsRowCount> sums; // the panel's totals rows: base, tax, gross
    QString owed;                               // the owed amount of the panel
    QString slipFolder;
    QStringList selected; // the selected entries of the customer's slip list, in list order
    PartyBlock issuer;    // the main window's issuer lines 5..9 (lines 0..4 unused)
    QDate today;
    TaxRates rates;
    std::optional<BillingPeriod> period; // the billing period chosen; none: the current month
    InvoiceTaxBasis taxBasis = InvoiceTaxBasis::Slips; // how the sums stated their tax
};

// Fills the invoice as the hand-over does: the amounts and the breakdown, the billed amount, the customer
// block and honorific of the selected slip nearest the end of the list (with the month and label of the
// billing period, or the current month when there is none), the issue date (today), the issuer
// lines, the slip number list and the detail grid. Title and message stay as they are. With no selection
// the customer block, honorific and month stay as they were. Returns the name of a slip that could not be
// read (the grid then stops before it), or an empty text.
QString HandOverToInvoice(CombinedInvoice &invoice, const InvoiceHandOverInput &input);

// The slip number list: the first 13 characters of each entry and a blank, a line break after every
// fifth entry.
QString SlipNumberListText(const QStringList &selected);
