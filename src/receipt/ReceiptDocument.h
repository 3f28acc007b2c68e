#pragma once

#include "core/SlipDocument.h"

#include <QString>

#include <array>
#include <cstdint>

// The receipt (領収証) as the receipt window holds it: every field as the text shown.
struct ReceiptDocument
{
    PartyBlock Party;                             // party lines: customer 0..4, issuer 5..9
    QString Honorific = QStringLiteral("様");     // the honorific
    QString Prefix = QStringLiteral("\\");        // the mark before the amount ("\" or "金")
    QString Amount = QStringLiteral("\\-");       // the amount as shown ("12,345")
    QString Suffix = QStringLiteral("-");         // the mark after the amount ("-", "※", "也")
    QString Proviso;                              // the proviso (但し書き)
    QString Date;                                 // the receipt date
    std::array<TotalsRow, TotalsRowCount> Totals; // base, tax, gross of totals rows 0..2
    bool Reduced = false;                         // "縮小して印刷する"

    // The amount line as printed: prefix, amount and suffix joined (金12,345也).
    QString amountLine() const { return Prefix + Amount + Suffix; }
};

// What a hand-over puts into the receipt window; the prefix, suffix and reduced-print switch are the
// window's own settings and stay as they are.
struct ReceiptHandOver
{
    PartyBlock Party;
    QString Honorific;
    QString Amount;
    QString Proviso;
    QString Date;
    std::array<TotalsRow, TotalsRowCount> Totals;
};

// Copies a hand-over into the receipt's fields.
void ApplyHandOver(ReceiptDocument &receipt, const ReceiptHandOver &handOver);

// The receipt amount of a gross total: "#,###" (digit grouping, no decimals, the empty text for 0).
QString ReceiptAmountText(const QString &grossTotal);

// The proviso sources of the settings panel's "領収証の但し書き" list.
enum class ProvisoSource : int { Blank = 0, FirstProduct = 1, SlipNumber = 2, SlipNumberAndDate = 3 };

// The hand-over from the slip (the receipt button beside the slip's totals): parties and honorific, the
// grand total as the amount, the proviso by the index of the proviso source (0 empty, 1 the first row's
// product name, 2 the slip number, 3 the slip number, a blank and the date; any other index leaves the
// receipt's proviso as it is: provisoSet is then false), the slip date, the totals rows.
struct SlipReceiptHandOver
{
    ReceiptHandOver fields;
    bool provisoSet = true;
};
SlipReceiptHandOver ReceiptFromSlip(const SlipDocument &slip, int provisoIndex);

// What the combined invoice hands over for a receipt.
struct InvoiceReceiptSource
{
    PartyBlock Party;  // the invoice's party lines
    QString Honorific; // the invoice's honorific
    // The gross of the invoice's last totals row: the gross of both rates (the carried-forward amount
    // not included).
    QString GrossTotal;
    QString ClosingMonth;                         // the month list's text, for example "10月"
    std::array<TotalsRow, TotalsRowCount> Totals; // the invoice's three totals rows
};

// The hand-over from the invoice: parties and honorific, the gross total as the amount, the proviso
// "<month>締分" (10月締分), today's date (yyyy/MM/dd from the program's clock), the totals rows. The window
// that shows it puts the main window's seal and the receipt colour beside it (ReceiptColour).
ReceiptHandOver ReceiptFromInvoice(const InvoiceReceiptSource &invoice);

// The receipt colour (&H00BBGGRR): whiteRuleTextColor when the ruled-line colour is white, else the
// ruled-line colour.
std::uint32_t ReceiptColour(std::uint32_t ruleColour, std::uint32_t whiteRuleTextColor);

// ReceiptZoom: 0.7070707 in single precision for the reduced print, else 1.
double ReceiptZoom(bool reduced);
