#pragma once

#include "core/SlipDocument.h"
#include "print/forms/SlipFormGeometry.h"

#include <QList>
#include <QString>

#include <array>

// The receipt form: where every element of the receipt window stands, in millimetres from the window's
// top-left corner, with its font. The receipt window lays its fields out from here and the printout
// places its texts at the same positions (scaled and moved by the origin, see ReceiptPrinter.h).
namespace ReceiptForm {

// The window (fixed size), the white panel the receipt is drawn on, and the panel's shadow.
constexpr double WindowWidth = 193.1;
constexpr double WindowHeight = 136.5;
constexpr double BandHeight = 12.7; // the dark title band across the top
constexpr double PanelLeft = 14.817;
constexpr double PanelTop = 21.167;
constexpr double PanelWidth = 163.248;
constexpr double PanelHeight = 110.331;
constexpr double ShadowOffset = 2.117;

// A caption of the form: its slot number, caption, place and font.
struct Label
{
    int index = 0;
    QString caption;
    double left = 0;
    double top = 0;
    FieldFont font;
};

// The captions in slots 1-16 that exist (there are none in slots 5, 11, 12 and 13), in slot order, with
// the rate captions of the two totals rows made from the rates.
QList<Label> Labels(const TaxRates &rates = {});
// Caption slot 0: the hidden label that composes the printed amount line ("ＭＳ ゴシック" 24 pt).
FieldFont AmountLineFont();

// The party lines: customer lines 0-4 and issuer lines 5-9, with their fonts.
FieldBox Party(int line);
FieldFont PartyFont(int line);
FieldBox Honorific();   // the honorific box
FieldBox Prefix();      // the mark before the amount
FieldBox Amount();      // the amount, right-aligned
FieldBox Suffix();      // the mark after the amount
FieldBox Proviso();     // the proviso (但し書き)
FieldBox Date();        // the receipt date
FieldFont AmountFont(); // the amount and its two marks
FieldFont ProvisoFont();
FieldFont DateFont();   // the window's default font
FieldFont TotalsFont(); // "ＭＳ 明朝" 9 pt

// The totals fields (base, tax, gross) of row j = 0, 1, 2.
FieldBox TotalsField(TotalsColumn column, int j);

// The amount line is centred between the prefix box's left edge and the suffix box's right edge, at the
// top of "★".
constexpr double AmountSpanLeft = 52.917;
constexpr double AmountSpanRight = 148.431;
// The dotted revenue stamp box (収入印紙) of a receipt of ¥50,000 or more: right of the customer block,
// under the date's rule and above the amount line.
constexpr double StampBoxLeft = 152.0;
constexpr double StampBoxTop = 44.5;
constexpr double StampBoxWidth = 22.0;
constexpr double StampBoxHeight = 22.0;
constexpr double AmountLineTop = 71.173;

// The rules 0-10 of the form: x1, y1, x2, y2. Rule 0 is shown on screen only.
struct Rule
{
    double x1, y1, x2, y2;
};
constexpr int RuleCount = 11;
Rule FormRule(int i);

// The printed totals box and its rules.
constexpr double TotalsBoxLeft = 25.458;
constexpr double TotalsBoxTop = 99.600;
constexpr double TotalsBoxRight = 110.273;
constexpr double TotalsBoxBottom = 120.650;
constexpr std::array<double, 3> TotalsRowTops{104.775, 110.067, 115.358};
// In drawing order: left of 消費税額, 本体, 税込.
constexpr std::array<double, 3> TotalsColumnRules{63.558, 38.158, 84.725};

} // namespace ReceiptForm
