#pragma once

#include <cstddef>

#include "core/SlipDocument.h"
#include "core/SlipSlots.h"
#include "parties/SealPlacement.h"

#include <QString>

#include <array>

// The slip form: where every field of the slip sheet stands, in millimetres from the sheet's top-left corner,
// with its size, font and alignment. The on-screen slip sheet lays its fields out from here, and the printout
// places its texts at the same positions (moved by the copy's origin, see SlipPageLayout.h).

enum class FieldAlign { Left, Right, Center };

struct FieldFont
{
    QString name;
    double size = 9.0; // points, fractional sizes occur (11.25, 14.25)
    bool bold = false;

    bool operator==(const FieldFont &) const = default;
};

// A field's place and size on the sheet (mm). `top` already holds the value for the layout asked for.
struct FieldBox
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    FieldAlign align = FieldAlign::Left;
    bool valid = true; // false for a slot without a field (caption slot 12)
};

// The issuer lines of a form (party lines 5-9), from its party boxes, as the seal is placed beside them.
inline IssuerLines IssuerLinesOf(FieldBox (*party)(int line))
{
    IssuerLines lines;
    for (int i = 0; i < IssuerLineCount; ++i) {
        const FieldBox box = party(PartyBlock::IssuerFirst + i);
        lines.top[static_cast<std::size_t>(i)] = box.top;
        lines.height[static_cast<std::size_t>(i)] = box.height;
    }
    lines.left = party(PartyBlock::IssuerFirst).left;
    return lines;
}

// The typeface names of the slip (the on-screen names; the print surface maps them to installed fonts).
QString MinchoFontName();   // "ＭＳ 明朝"   fixed pitch
QString GothicFontName();   // "ＭＳ ゴシック" fixed pitch
QString PMinchoFontName();  // "ＭＳ Ｐ明朝"  proportional
QString PGothicFontName();  // "ＭＳ Ｐゴシック" proportional, the window's default font

// The fonts of the slip's fields as designed. The typeface marker file may change the names (see
// applyTypefaceMarker); sizes and weights stay.
struct SlipFormFonts
{
    FieldFont label;                       // captions 0-16; column headers 0..4 are bold
    std::array<FieldFont, PartyLineCount> party; // party lines 0-9
    FieldFont lineNumber;                  // the printed line number of a row
    FieldFont row;                         // product name, quantity, unit price, amount, remarks
    FieldFont totals;                      // base, tax and gross of the totals rows
    FieldFont slipNumber;                  // the slip number
    FieldFont slipDate;                    // the slip date
    FieldFont slipKind;                    // the slip kind
    FieldFont message;                     // the message

    static SlipFormFonts designed();
    // "pelmfont.txt" present: the customer lines and the message take the typeface of the first issuer
    // line; rows and totals take the typeface of the slip kind box.
    void applyTypefaceMarker();

    bool operator==(const SlipFormFonts &) const = default;
};

// Columns of an item row.
enum class RowColumn { LineNumber, ProductName, ReducedMark, Quantity, UnitPrice, Amount, Remarks };
// Columns of a totals row.
enum class TotalsColumn { Base, Tax, Gross };


namespace SlipFormGeometry {

constexpr double RowTop0 = 44.450;
constexpr double RowPitch = 127.0 / 24.0; // 5.2917
constexpr double RowHeight = 5.292;
constexpr double SevenRowLift = 112.183;  // the totals block of the 7-row layouts stands this much higher
constexpr double PaperShift = 20.0;       // on paper the product-name column is 20 mm wider
constexpr double IssuerLineWidth = 51.065;
constexpr double MessageHeight = 4.762;
constexpr double HeaderTop = 2.117;       // slip number, title and date
constexpr double SheetWidth = 166.0;      // the slip sheet on screen
double SheetHeight(RowLayout layout);     // 222.183 full sheet, 110 otherwise

// Top of item row i (0..27).
constexpr double RowTop(int i) { return RowTop0 + RowPitch * i; }
// The move of the totals block, its captions, notes and the message: 0 or -112.183.
constexpr double TotalsOffset(RowLayout layout) { return layout == RowLayout::FullSheet28 ? 0.0 : -SevenRowLift; }
// The last live row: 27 or 6.
constexpr int LastRow(RowLayout layout) { return LiveRows(layout) - 1; }

FieldBox Caption(int i, RowLayout layout); // caption slot i = 0..16; slot 12 has no field
FieldBox Party(int line);                 // party lines 0-9, at full issuer width
FieldBox SlipNumber();                    // the slip number
FieldBox SlipKind();                      // the slip kind
FieldBox SlipDate();                      // the slip date
FieldBox RowField(RowColumn column, int row);
FieldBox TotalsField(TotalsColumn column, int j, RowLayout layout); // j = 0, 1, 2
FieldBox Message(RowLayout layout);       // the message

// The dotted revenue stamp box (収入印紙) of a slip that is a receipt of ¥50,000 or more, on paper: right of
// the issuer lines, under the date, inside the table's right edge; its bottom stays clear of the
// registration number beside the issuer lines.
constexpr double StampBoxLeft = 151.8;
constexpr double StampBoxTop = 7.6;
constexpr double StampBoxWidth = 21.5;

// Whether the printout draws an element 20 mm right of its sheet position.
bool ShiftedOnPaper(RowColumn column);
constexpr bool LabelShiftedOnPaper(int i) { return i >= 1 && i <= 4; }

} // namespace SlipFormGeometry

// The ruled frame of a printed slip: reference points in millimetres, before the copy origin and the
// vertical scale are applied. These are paper values (the 20 mm shift is included); the on-screen sheet
// subtracts PaperShift from the x values that are marked shifted.
namespace SlipFrameGeometry {

constexpr double TableLeft = 13.817;
constexpr double TableRight = 173.517;     // shifted
constexpr double BandTop = 36.894;
constexpr double BandBottom = 43.950;
constexpr std::array<double, 4> ColumnRules{83.558, 102.608, 123.775, 149.175}; // shifted
constexpr double TableBottom(RowLayout layout) { return layout == RowLayout::FullSheet28 ? 193.117 : 81.992; }
constexpr double RowRule(int i) { return BandBottom + SlipFormGeometry::RowPitch * i; }

constexpr double TotalsLeft = 52.975;
constexpr double TotalsRight = 137.790;
constexpr double TotalsTop(RowLayout layout) { return layout == RowLayout::FullSheet28 ? 197.734 : 85.551; }
constexpr double TotalsBottom(RowLayout layout) { return layout == RowLayout::FullSheet28 ? 218.784 : 106.601; }
// Rules under the totals rows: k = 0 under the caption row, 1 and 2 between the rate rows.
constexpr double TotalsRowRule(int k, RowLayout layout)
{
    constexpr std::array<double, 3> full{202.909, 208.200, 213.492};
    return full[static_cast<std::size_t>(k)] + SlipFormGeometry::TotalsOffset(layout);
}
// Totals column rules, in drawing order: left of 消費税額, 本体, 税込.
constexpr std::array<double, 3> TotalsColumnRules{91.075, 65.675, 112.242};
constexpr double SideBoxRight = 142.790;
constexpr double SideBoxBottom(RowLayout layout) { return TotalsBottom(layout) + 0.5; }

} // namespace SlipFrameGeometry
