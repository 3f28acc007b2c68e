/*
 * Supplies the slip's typeface names, the designed font of each field and the millimetre box of
 * every caption, party line, header field, item row, totals cell and message. Header and party
 * boxes are fixed; item rows step down from RowTop, and everything in the totals area adds
 * TotalsOffset, so the 7-row layouts lift it by SevenRowLift. A slot without a field comes back
 * with `valid` false. applyTypefaceMarker only copies names between the fonts designed() fills, so
 * it must run after them.
 */
#include "print/forms/SlipFormGeometry.h"

QString MinchoFontName() { return QStringLiteral("ＭＳ 明朝"); }
QString GothicFontName() { return QStringLiteral("ＭＳ ゴシック"); }
QString PMinchoFontName() { return QStringLiteral("ＭＳ Ｐ明朝"); }
QString PGothicFontName() { return QStringLiteral("ＭＳ Ｐゴシック"); }

SlipFormFonts SlipFormFonts::designed()
{
    SlipFormFonts f;
    f.label = {GothicFontName(), 9.0, false};
    // Giving every party line a font first leaves no entry with an empty name before the overrides
    // below.
    for (int i = 0; i < PartyLineCount; ++i)
        f.party[static_cast<std::size_t>(i)] = {PGothicFontName(), 9.0, false};
    for (int i : {0, 1, 2, 4})
        f.party[static_cast<std::size_t>(i)] = {PMinchoFontName(), 9.0, false};
    f.party[3] = {PMinchoFontName(), 11.25, false};
    f.party[8] = {PGothicFontName(), 11.25, false};
    f.lineNumber = {PGothicFontName(), 9.0, false};
    f.row = {MinchoFontName(), 9.0, false};
    f.totals = {MinchoFontName(), 9.0, false};
    f.slipNumber = {MinchoFontName(), 9.0, false};
    f.slipDate = {MinchoFontName(), 9.0, false};
    f.slipKind = {GothicFontName(), 14.25, false};
    f.message = {PMinchoFontName(), 9.0, false};
    return f;
}

void SlipFormFonts::applyTypefaceMarker()
{
    const QString issuerFace = party[5].name;
    for (int i = 0; i <= PartyBlock::CustomerLastLine; ++i)
        party[static_cast<std::size_t>(i)].name = issuerFace;
    message.name = issuerFace;
    row.name = slipKind.name;
    totals.name = slipKind.name;
}

namespace SlipFormGeometry {

// The full sheet is 222.183 mm high; every 7-row layout uses 110 mm.
double SheetHeight(RowLayout layout) { return layout == RowLayout::FullSheet28 ? 222.183 : 110.0; }

namespace {

// Column headers and the row fields below them share lefts and widths.
constexpr std::array<double, 5> ColumnLeft{14.817, 64.558, 83.608, 104.775, 130.175};
constexpr std::array<double, 5> ColumnWidth{47.625, 17.992, 20.108, 24.342, 23.283};
constexpr double CaptionHeight = 3.175;
constexpr double LineHeight = 4.233;

// Every box built here is valid; invalid ones are made directly in the switch defaults.
FieldBox box(double left, double top, double width, double height, FieldAlign align = FieldAlign::Left)
{
    return FieldBox{left, top, width, height, align, true};
}

} // namespace

FieldBox Caption(int i, RowLayout layout)
{
    const double d = TotalsOffset(layout);
    switch (i) {
    case 0: case 1: case 2: case 3: case 4:
        return box(ColumnLeft[static_cast<std::size_t>(i)], 38.894, ColumnWidth[static_cast<std::size_t>(i)],
                   LineHeight, FieldAlign::Center);
    case 5: return box(154.517, 38.894, 1.0, LineHeight);                // right edge marker, hidden
    case 6: return box(11.642, 198.967 + d, 40.217, CaptionHeight);      // reduced-rate note
    case 7: return box(92.075, 194.734 + d, 19.315, CaptionHeight, FieldAlign::Center); // 消費税額
    case 8: return box(66.675, 194.734 + d, 23.548, CaptionHeight, FieldAlign::Center); // 本体
    case 9: return box(113.242, 194.734 + d, 23.548, CaptionHeight, FieldAlign::Center); // 税込
    case 10: return box(12.700, 10.583, 4.233, LineHeight);              // 〒
    case 11: return box(12.700, HeaderTop, 10.583, LineHeight);          // 伝票No
    case 13: return box(11.642, 194.734 + d, 38.100, CaptionHeight);     // tax-mode note, hidden
    case 14: return box(53.975, 198.967 + d, 11.642, CaptionHeight);     // 10%対象
    case 15: return box(53.975, 204.259 + d, 11.642, CaptionHeight);     // 8%対象
    case 16: return box(53.975, 209.550 + d, 11.642, CaptionHeight);     // 合計
    default: {
        FieldBox none;
        none.valid = false;
        return none;
    }
    }
}

FieldBox Party(int line)
{
    switch (line) {
    case 0: return box(16.933, 10.583, 29.633, LineHeight);
    case 1: return box(12.700, 14.817, 84.667, LineHeight);
    case 2: return box(12.700, 19.050, 84.667, LineHeight);
    case 3: return box(12.700, 23.283, 84.667, 6.086);
    case 4: return box(12.700, 29.369, 84.667, LineHeight);
    case 5: return box(99.483, 12.700, IssuerLineWidth, LineHeight);
    case 6: return box(99.483, 16.933, IssuerLineWidth, LineHeight);
    case 7: return box(99.483, 21.167, IssuerLineWidth, LineHeight);
    case 8: return box(99.483, 25.400, IssuerLineWidth, 6.085);
    case 9: return box(99.483, 31.485, IssuerLineWidth, LineHeight);
    default: {
        FieldBox none;
        none.valid = false;
        return none;
    }
    }
}

FieldBox SlipNumber() { return box(23.283, HeaderTop, 21.167, 4.763); }
FieldBox SlipKind() { return box(55.033, HeaderTop, 63.500, 6.615); }
FieldBox SlipDate() { return box(124.883, HeaderTop, 28.575, 4.763); }

// Quantity through remarks reuse the header columns, so each cell lines up with its caption. Row
// 2, for example, has its top at 44.450 + 2 × 5.2917 = 55.033.
FieldBox RowField(RowColumn column, int row)
{
    const double top = RowTop(row);
    switch (column) {
    case RowColumn::LineNumber: return box(8.467, top, 4.233, RowHeight, FieldAlign::Right);
    case RowColumn::ProductName: return box(12.700, top, 46.038, RowHeight);
    case RowColumn::ReducedMark: return box(59.267, top, 4.233, RowHeight, FieldAlign::Center);
    case RowColumn::Quantity: return box(ColumnLeft[1], top, ColumnWidth[1], RowHeight, FieldAlign::Right);
    case RowColumn::UnitPrice: return box(ColumnLeft[2], top, ColumnWidth[2], RowHeight, FieldAlign::Right);
    case RowColumn::Amount: return box(ColumnLeft[3], top, ColumnWidth[3], RowHeight, FieldAlign::Right);
    case RowColumn::Remarks: return box(ColumnLeft[4], top, ColumnWidth[4], RowHeight);
    }
    // A value outside the enum gets a zero-sized box.
    return {};
}

// `j` indexes `tops` unchecked and must be 0, 1 or 2. In a 7-row layout, row 1 stands at 203.200 -
// 112.183 = 91.017.
FieldBox TotalsField(TotalsColumn column, int j, RowLayout layout)
{
    constexpr std::array<double, 3> tops{197.909, 203.200, 208.492};
    const double top = tops[static_cast<std::size_t>(j)] + TotalsOffset(layout);
    switch (column) {
    case TotalsColumn::Base: return box(66.675, top, 23.548, RowHeight, FieldAlign::Right);
    case TotalsColumn::Tax: return box(92.075, top, 19.315, RowHeight, FieldAlign::Right);
    case TotalsColumn::Gross: return box(113.242, top, 23.548, RowHeight, FieldAlign::Right);
    }
    return {};
}

FieldBox Message(RowLayout layout) { return box(15.875, 214.842 + TotalsOffset(layout), 137.583, MessageHeight); }

// Only the line number and the product name keep their sheet position on paper. Every column to
// their right moves by PaperShift.
bool ShiftedOnPaper(RowColumn column)
{
    return column != RowColumn::LineNumber && column != RowColumn::ProductName;
}

} // namespace SlipFormGeometry
