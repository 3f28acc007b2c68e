#pragma once

#include "core/SlipDocument.h"

#include <QList>
#include <QString>

#include <array>

constexpr int InvoiceLabelCount = 17; // LabelQ(0..16); 11 to 13 do not exist
constexpr int InvoiceGridColumns = 8;

// One line of the detail grid: date, slip number, product name, reduced-rate mark, quantity, unit price,
// amount and the slip's gross total. Texts as the slip file holds them; only the total is a plain number.
using InvoiceDetailRow = std::array<QString, InvoiceGridColumns>;

// The contents of the invoice window: every field is a text, as on screen.
struct CombinedInvoice
{
    QString Title = QStringLiteral("ご請求書");   // TextDenpyou
    QString Month = QStringLiteral("1月");        // Combo1(0): "1月" .. "12月"
    PartyBlock Party;                             // Text1(0..9): customer 0..4, issuer 5..9
    QString Honorific = QStringLiteral("様");     // ComboKeisyou
    std::array<QString, 4> Amounts;               // Text2(0..3): carried, purchases, tax, billed
    std::array<TotalsRow, TotalsRowCount> Totals; // LabelShoukei/LabelZeikin/LabelGoukei(0..2)
    std::array<QString, InvoiceLabelCount> Captions = DefaultInvoiceCaptions(); // LabelQ(0..16)
    QString Message;        // TextMss, lines separated by CR LF
    QString SlipNumberList; // TextDnoL
    std::array<QString, InvoiceGridColumns> GridHeadings = DefaultGridHeadings();
    QList<InvoiceDetailRow> Details; // grid rows 1.. (row 0 is the headings)

    // The month number (1..12) of Month, or 0 when it does not start with one.
    int monthNumber() const;

    static std::array<QString, InvoiceLabelCount> DefaultInvoiceCaptions(const TaxRates &rates = {});
    static std::array<QString, InvoiceGridColumns> DefaultGridHeadings();
};

// The text of a closing month in the month list: 10 gives "10月".
QString InvoiceMonthText(int month);

// Text2(3) on every change of Text2(0), Text2(1) or Text2(2): carried forward plus purchases. The tax is
// part of the purchases and is not added.
QString BilledAmount(const QString &carried, const QString &purchases);

// LabelQ(10): "※軽減税率(8%)適用商品", or empty for an invoice of 2019 closing before October.
QString ReducedRateCaption(const TaxRates &rates, int todayYear, int month);
