#pragma once

#include "core/SlipDocument.h"
#include "totals/SlipTotals.h"

#include <QList>
#include <QString>

#include <array>

constexpr int InvoiceLabelCount = 17; // caption slots 0-16; 11 to 13 do not exist
// The invoice form's caption slots. The label file addresses the first four by these numbers.
namespace InvoiceSlot {
constexpr std::size_t CarriedForward = 0, Purchases = 1, TaxOfWhich = 2, Billed = 3; // the amount captions
constexpr std::size_t RightEdge = 4;  // the hidden right-edge marker
constexpr std::size_t ClosingMonth = 5, PostalMark = 6;
constexpr std::size_t TaxColumn = 7, BaseColumn = 8, GrossColumn = 9; // the breakdown's column headers
constexpr std::size_t ReducedRateNote = 10;
constexpr std::size_t FirstRate = 14, SecondRate = 15, Total = 16; // the breakdown's row captions
} // namespace InvoiceSlot
constexpr int InvoiceGridColumns = 8;

// One line of the detail grid: date, slip number, product name, reduced-rate mark, quantity, unit price,
// amount and the slip's gross total. Texts as the slip file holds them; only the total is a plain number.
using InvoiceDetailRow = std::array<QString, InvoiceGridColumns>;

// The contents of the invoice window: every field is a text, as on screen.
struct CombinedInvoice
{
    QString Title = QStringLiteral("ご請求書");   // the invoice title
    QString Month = QStringLiteral("1月");        // the closing month: "1月" .. "12月"
    QString Period;    // the billing period as printed: "2026年12月締分" or "2026年11月21日～12月20日"; when
                       // empty the month and "締分" are printed instead
    QString IssueDate; // 発行日, the day the invoice is made, as typed (yyyy/MM/dd)
    InvoiceTaxBasis TaxBasis = InvoiceTaxBasis::Slips; // whose tax the invoice states
    PartyBlock Party;                             // party lines: customer 0..4, issuer 5..9
    QString Honorific = QStringLiteral("様");     // the honorific
    // Carried forward, purchases, tax, billed: each at the slot of its caption (InvoiceSlot::CarriedForward
    // to InvoiceSlot::Billed).
    std::array<QString, 4> Amounts;
    std::array<TotalsRow, TotalsRowCount> Totals; // the breakdown: base, tax, gross of rows 0..2
    std::array<QString, InvoiceLabelCount> Captions = DefaultInvoiceCaptions(); // caption slots 0-16
    QString Message;        // the message, lines separated by CR LF
    QString SlipNumberList; // the list of the billed slips' numbers
    std::array<QString, InvoiceGridColumns> GridHeadings = DefaultGridHeadings();
    QList<InvoiceDetailRow> Details; // grid rows 1.. (row 0 is the headings)

    // The month number (1..12) of Month, or 0 when it does not start with one.
    int monthNumber() const;

    static std::array<QString, InvoiceLabelCount> DefaultInvoiceCaptions(const TaxRates &rates = {});
    static std::array<QString, InvoiceGridColumns> DefaultGridHeadings();
};

// The issue date as printed: "発行日 2026年12月13日" (a text that is no date is printed as typed); empty
// when there is none.
QString IssueDateLine(const QString &issueDate);
// The line an invoice prints about its tax: under InvoiceTaxBasis::Slips "消費税額は各納品書の消費税額の合計
// です"; under InvoiceTaxBasis::Invoice "消費税額は税率ごとの合計額から計算しています".
QString TaxBasisLine(InvoiceTaxBasis basis);
// The same in the two lines the printed invoice gives it, left of the breakdown.
QStringList TaxBasisLines(InvoiceTaxBasis basis);

// The text of a closing month in the month list: 10 gives "10月".
QString InvoiceMonthText(int month);

// The billed amount, on every change of the carried-forward, purchases or tax amount: carried forward
// plus purchases. The tax is part of the purchases and is not added.
QString BilledAmount(const QString &carried, const QString &purchases);

// Caption slot 10, the reduced-rate note: "※軽減税率(8%)適用商品", or empty for an invoice of 2019
// closing before October.
QString ReducedRateCaption(const TaxRates &rates, int todayYear, int month);
