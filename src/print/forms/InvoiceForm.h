#pragma once

#include "invoice/CombinedInvoice.h"
#include "print/forms/SlipFormGeometry.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <array>

// The invoice form: where the fields of the invoice window stand, in millimetres from its top-left corner.
// The window lays its fields out from here and the printout places its texts at the same points, moved by
// the print origin.
namespace InvoiceForm {

struct Point
{
    double x;
    double y;
};

// Caption slots 0-16; 11 to 13 do not exist, 4 is the hidden right-edge marker.
constexpr std::array<Point, InvoiceLabelCount> Caption{{{27.517, 64.294},
                                                        {61.383, 64.294},
                                                        {97.367, 64.294},
                                                        {129.117, 64.294},
                                                        {169.333, 63.500},
                                                        {137.583, 27.517},
                                                        {27.517, 25.400},
                                                        {103.717, 79.375},
                                                        {78.317, 79.375},
                                                        {124.883, 79.375},
                                                        {76.994, 100.500},
                                                        {0, 0},
                                                        {0, 0},
                                                        {0, 0},
                                                        {65.617, 83.608},
                                                        {65.617, 88.900},
                                                        {65.617, 94.192}}};
// The party lines: customer 0-4, issuer 5-9.
constexpr std::array<Point, PartyLineCount> Party{{{31.750, 25.400},
                                                   {27.517, 29.633},
                                                   {27.517, 33.867},
                                                   {27.517, 38.100},
                                                   {27.517, 44.450},
                                                   {114.300, 35.983},
                                                   {114.300, 40.217},
                                                   {114.300, 44.450},
                                                   {114.300, 48.683},
                                                   {114.300, 54.769}}};
// The amounts (carried forward, purchases, tax, billed): left edges, all at the same top.
constexpr std::array<double, 4> AmountLeft{25.400, 61.383, 97.367, 129.117};
constexpr double AmountTop = 69.850;
// Rows of the breakdown (tops) and its columns (lefts): base, tax, gross.
constexpr std::array<double, 3> BreakdownTop{82.550, 87.842, 93.133};
constexpr std::array<double, 3> BreakdownLeft{78.317, 103.717, 124.883};
constexpr double GrossWidth = 23.548;
constexpr double GrossHeight = 5.292;
constexpr double AmountsRule = 76.200; // the rule under the amounts
constexpr Point Title{114.300, 16.933};
constexpr Point Month{114.300, 27.517};
constexpr Point IssueDate{114.300, 31.750};   // 発行日, under the period
constexpr Point TaxBasisNote{27.517, 86.000}; // whose tax the breakdown states, left of the breakdown,
constexpr double TaxBasisLinePitch = 3.5;       // in two lines
constexpr Point DesignedSeal{158.750, 52.917};
constexpr double MessageTop = 267.0;
constexpr double MessageMaxHeight = 18.0;

// The detail list.
constexpr double ListLeft = 27.517; // L: the left of "繰越額"
constexpr double HeadingTop = 100.0;
constexpr double FirstLineTop = 105.0;
constexpr double LinePitch = 4.0;
constexpr int LinesPerSheet = 39;
constexpr double FootLineTop = 261.0;
constexpr double FrameLeft = 26.517;
constexpr double FrameTop = 104.0;
constexpr double FrameRight = 188.333;
constexpr double FrameBottom = 265.0;
constexpr std::array<double, 6> ColumnRules{46.517, 66.517, 111.517, 126.517, 146.517, 166.517};
// Offsets of the eight columns from L.
constexpr std::array<double, InvoiceGridColumns> ColumnOffset{0, 20, 40, 80, 85, 100, 120, 140};
constexpr double NameMaxWidth = 38.0;

} // namespace InvoiceForm

// Everything the invoice printout reads besides the invoice: the main window's print settings, the fonts
// of the invoice window's fields and its seal.
struct InvoicePrintOptions
{
    bool secondCopy = false; // the first copy box "控１を印刷する": a second copy titled "（控）"
    QColor ruleColour = QColor(0, 0, 192); // white means eco printing
    QColor whiteRuleTextColor = QColor(0x60, 0x60, 0x60);
    QString verticalAdjust = QStringLiteral("0");
    QString horizontalAdjust = QStringLiteral("0");
    bool suppressTelephone = false;                  // the customer's last line (telephone) is not printed
    QString currencyMark;                            // empty = "\" (the yen sign)
    SlipFormFonts fonts = SlipFormFonts::designed(); // label, party, row (amounts and list), message
    FieldFont title{GothicFontName(), 14.25, false};
    FieldFont breakdown{MinchoFontName(), 9.0, false};
    double monthSize = 9.0; // the closing-month list
    // The issuer's registration number (登録番号), printed beside the issuer lines; empty prints nothing.
    QString registrationNumber;

    // The seal picture at its place in the invoice window (mm); null = no seal. It prints at its real
    // size (SealSizeMm), smaller only where it would leave the sheet.
    QImage seal;
    double sealLeft = InvoiceForm::DesignedSeal.x;
    double sealTop = InvoiceForm::DesignedSeal.y;
};

// The issuer lines (party lines 5-9) of the invoice window, one line of their font high each, as the seal is
// placed beside them.
IssuerLines InvoiceIssuerLines(const SlipFormFonts &fonts);

// Puts a seal into the options, placed beside the issuer lines of the invoice window as the seal box is.
void SetInvoiceSeal(InvoicePrintOptions &options, const QImage &seal);

struct SlipPrintOptions;

// The invoice's print settings as the main window holds them for the slip: "控１を印刷する", the ruled-line
// colours, the print position, the telephone line, the currency mark and the typefaces. No seal.
InvoicePrintOptions InvoicePrintOptionsFrom(const SlipPrintOptions &slip);
