/*
 * Holds the receipt form's fixed geometry in window millimetres: caption slots with their fonts,
 * the ten party boxes, the amount, proviso, date and totals boxes, and the form's rules. Every
 * value is built on demand by a small function. The box helper fills a FieldBox, and gothic makes
 * a non-bold Gothic font of a given size. A party line outside 0 to 9 comes back as a box marked
 * invalid instead of a position.
 */
#include "print/forms/ReceiptFormGeometry.h"

#include "core/SlipCalculation.h"

namespace ReceiptForm {

namespace {

constexpr double LineHeight = 4.233;

FieldBox box(double left, double top, double width, double height, FieldAlign align = FieldAlign::Left)
{
    FieldBox b;
    b.left = left;
    b.top = top;
    b.width = width;
    b.height = height;
    b.align = align;
    return b;
}

FieldFont gothic(double size) { return {GothicFontName(), size, false}; }

} // namespace

QList<Label> Labels(const TaxRates &rates)
{
    // Slots 14 and 15 take their captions from rates[0] and rates[1], so the totals rows always
    // name the current rates.
    return {
        {1, QStringLiteral("領　収　証"), 84.667, 27.517, gothic(14.25)},
        {2, QStringLiteral("日付"), 138.642, 35.983, gothic(9)},
        {3, QStringLiteral("但"), 46.567, 86.783, gothic(9)},
        {4, QStringLiteral("上記正に領収いたしました"), 46.567, 93.133, gothic(9)},
        {6, QStringLiteral("〒"), 27.517, 35.983, gothic(9)},
        {7, QStringLiteral("消費税額"), 64.558, 101.600, gothic(9)},
        {8, QStringLiteral("本　 体"), 39.158, 101.600, gothic(9)},
        {9, QStringLiteral("税　 込"), 85.725, 101.600, gothic(9)},
        {10, QStringLiteral("★"), 44.450, 71.173, gothic(24)},
        {14, RateCaption(rates[0]), 26.458, 105.833, gothic(9)},
        {15, RateCaption(rates[1]), 26.458, 111.125, gothic(9)},
        {16, QStringLiteral("合　 計"), 26.458, 116.417, gothic(9)},
    };
}

FieldFont AmountLineFont() { return gothic(24); }

FieldBox Party(int line)
{
    switch (line) {
    case 0: return box(31.750, 35.983, 40.0, LineHeight);
    case 1: return box(27.517, 40.217, 69.850, LineHeight);
    case 2: return box(27.517, 44.450, 69.850, LineHeight);
    case 3: return box(27.517, 48.683, 52.916, 6.086);
    case 4: return box(27.517, 55.033, 69.850, LineHeight);
    case 5: return box(122.767, 100.542, SlipFormGeometry::IssuerLineWidth, LineHeight);
    case 6: return box(122.767, 104.775, SlipFormGeometry::IssuerLineWidth, LineHeight);
    case 7: return box(122.767, 109.008, SlipFormGeometry::IssuerLineWidth, LineHeight);
    case 8: return box(122.767, 113.242, SlipFormGeometry::IssuerLineWidth, 6.085);
    case 9: return box(122.767, 119.327, SlipFormGeometry::IssuerLineWidth, LineHeight);
    // Callers reading an index outside 0 to 9 must check valid before using the position.
    default: {
        FieldBox none;
        none.valid = false;
        return none;
    }
    }
}

FieldFont PartyFont(int line)
{
    // The name checks come before the range check, so both names get 11.25 pt. Other customer
    // lines fall to PMincho 9 pt, and other issuer lines to PGothic 9 pt.
    if (line == PartyBlock::CustomerName)
        return {PMinchoFontName(), 11.25, false};
    if (line == PartyBlock::IssuerName)
        return {PGothicFontName(), 11.25, false};
    if (line <= PartyBlock::CustomerLastLine)
        return {PMinchoFontName(), 9.0, false};
    return {PGothicFontName(), 9.0, false};
}

// The honorific box is 0.8 mm taller than a standard line.
FieldBox Honorific() { return box(80.433, 50.800, 16.0, LineHeight + 0.8); }
FieldBox Prefix() { return box(52.917, 69.850, 15.081, 9.0); }
FieldBox Amount() { return box(67.733, 69.850, 65.617, 9.0, FieldAlign::Right); }
FieldBox Suffix() { return box(133.350, 69.850, 15.081, 9.0); }
FieldBox Proviso() { return box(50.800, 86.783, 59.267, LineHeight); }
FieldBox Date() { return box(147.108, 35.983, 27.517, LineHeight); }
FieldFont AmountFont() { return gothic(24); }
FieldFont ProvisoFont() { return {PMinchoFontName(), 9.0, false}; }
FieldFont DateFont() { return {PGothicFontName(), 9.0, false}; }
FieldFont TotalsFont() { return {MinchoFontName(), 9.0, false}; }

FieldBox TotalsField(TotalsColumn column, int j)
{
    // j indexes a three-element array, so it must be 0, 1 or 2.
    const double top = TotalsRowTops[static_cast<std::size_t>(j)];
    switch (column) {
    case TotalsColumn::Base: return box(39.158, top, 23.548, 5.292, FieldAlign::Right);
    case TotalsColumn::Tax: return box(64.558, top, 19.315, 5.292, FieldAlign::Right);
    case TotalsColumn::Gross: return box(85.725, top, 23.548, 5.292, FieldAlign::Right);
    }
    // A default box is returned for any column value the switch does not name.
    return {};
}

Rule FormRule(int i)
{
    switch (i) {
    case 0: return {25.400, 98.425, 110.067, 98.425};
    case 1: return {25.400, 61.383, 97.367, 61.383};
    case 2: return {136.525, 42.333, 174.625, 42.333};
    default: {
        const double y = 67.733 + 2.117 * (i - 3);
        return {42.333, y, 150.283, y};
    }
    }
}

} // namespace ReceiptForm
