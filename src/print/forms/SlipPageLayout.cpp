/*
 * Decides where each printed copy of a slip lands and draws its ruled frame. PlaceSlipCopy turns
 * the print adjustments and the layout into an origin and starts new pages on the surface, so
 * copies must be placed in order 0, 1, 2, 3. DrawSlipFrame then maps every frame point through
 * that origin. SlipCopyPart gives the page band that each copy stays within.
 */
#include "print/forms/SlipPageLayout.h"

#include "core/Numbers.h"
#include "core/SlipDates.h"
#include "print/surfaces/PageSurface.h"
#include "print/forms/SlipFormGeometry.h"
#include "print/forms/SlipPrintOptions.h"

// Alpha is masked off, so only a pure white RGB counts as eco.
bool IsEcoColour(const QColor &ruleColour) { return (ruleColour.rgb() & 0xFFFFFF) == 0xFFFFFF; }

QColor RuleInk(const QColor &ruleColour, const QColor &whiteRuleTextColor)
{
    return IsEcoColour(ruleColour) ? whiteRuleTextColor : ruleColour;
}

QColor RuleInk(const SlipPrintOptions &options) { return RuleInk(options.ruleColour, options.whiteRuleTextColor); }

// "〒 123-4567" gives "123-4567". A code without the mark, including one with only blanks, is
// returned whole, leading blanks and all.
QString PostalCodeAfterMark(const QString &code)
{
    qsizetype i = 0;
    while (i < code.size() && code.at(i).isSpace()) ++i;
    if (i == code.size() || code.at(i) != QChar(0x3012)) return code; // 〒
    ++i;
    while (i < code.size() && code.at(i).isSpace()) ++i;
    return code.mid(i);
}

// The products break the chain at the first unticked box: {true, false, true} counts 1 and {false,
// true, true} counts 0.
int CopyCount(const std::array<bool, 3> &copies)
{
    const int c1 = copies[0] ? 1 : 0;
    const int c2 = copies[1] ? 1 : 0;
    const int c3 = copies[2] ? 1 : 0;
    return c1 + c1 * c2 + c1 * c2 * c3;
}

// Half sheets alternate halves (copy 2 takes 0..148.5 again on a new page). Thirds repeat every
// three copies, so copy 3 takes 0..99.
SheetPart SlipCopyPart(RowLayout layout, int copy)
{
    switch (layout) {
    case RowLayout::HalfSheet7:
        return {148.5 * (copy % 2), 148.5 * (copy % 2 + 1)};
    case RowLayout::ThirdSheet7:
        return {99.0 * (copy % 3), 99.0 * (copy % 3 + 1)};
    case RowLayout::FullSheet28:
        break;
    }
    return {0.0, 297.0};
}

double VerticalScale(RowLayout layout) { return layout == RowLayout::ThirdSheet7 ? 2.0 / 3.0 : 1.0; }

// In thirds the origin is scaled by 2/3. With zero adjustments, copy 2 gets y = 14 + 297 - 9 =
// 302, and page top 2/3 × 302 = 201.33 falls inside its part 198..297.
SlipOrigin PlaceSlipCopy(PageSurface &surface, RowLayout layout, int copy, const SlipPrintOptions &options)
{
    SlipOrigin o;
    o.x = LeadingNumber(options.horizontalAdjust) + 11.0;
    o.y = LeadingNumber(options.verticalAdjust) + 14.0;
    o.scale = VerticalScale(layout);
    switch (layout) {
    case RowLayout::HalfSheet7:
        if (copy == 2)
            surface.NewPage();
        if (copy % 2 == 1)
            o.y += 148.5;
        break;
    case RowLayout::ThirdSheet7:
        if (copy == 3) {
            surface.NewPage();
            o.y -= 9.0;
        } else {
            o.y += 148.5 * copy - 9.0;
        }
        break;
    case RowLayout::FullSheet28:
        if (copy > 0)
            surface.NewPage();
        break;
    }
    return o;
}

void DrawSlipFrame(PageSurface &surface, const SlipOrigin &origin, RowLayout layout, const QString &slipDate,
                   const SlipPrintOptions &options)
{
    namespace F = SlipFrameGeometry;
    // The frame is drawn with the single-precision two thirds the rules were always drawn with.
    SlipOrigin o = origin;
    // The round trip through float matches the scale the rules use, so the frame can differ
    // slightly from the text positions.
    if (layout == RowLayout::ThirdSheet7)
        o.scale = static_cast<double>(static_cast<float>(origin.scale));
    const QColor ink = RuleInk(options);
    const QColor band = options.ruleColour;
    const double yb = F::TableBottom(layout);
    const int lastRow = SlipFormGeometry::LastRow(layout);
    auto line = [&](double x1, double y1, double x2, double y2, const QColor &c, PageSurface::LineKind kind) {
        surface.Line(o.pageX(x1), o.pageY(y1), o.pageX(x2), o.pageY(y2), c, kind);
    };
    // Width and style are surface state and must be set before the first line.
    surface.DrawWidth = 1;
    surface.DrawStyle = PageSurface::LineStyle::Solid;

    // a. header band, b. table outline
    line(F::TableLeft, F::BandTop, F::TableRight, F::BandBottom, band, PageSurface::LineKind::FilledBox);
    // The filled band is drawn first so that the outline lies on top of it.
    line(F::TableLeft, F::BandTop, F::TableRight, yb, ink, PageSurface::LineKind::Box);
    // c. row rules, d. column rules
    for (int i = 0; i <= lastRow; ++i)
        line(F::TableLeft, F::RowRule(i), F::TableRight, F::RowRule(i), ink, PageSurface::LineKind::Line);
    for (double x : F::ColumnRules)
        line(x, F::BandTop, x, yb, ink, PageSurface::LineKind::Line);
    // e. totals box
    const double top = F::TotalsTop(layout);
    const double bottom = F::TotalsBottom(layout);
    // The totals box is drawn before the date check, so it appears even for an unreadable date.
    line(F::TotalsLeft, top, F::TotalsRight, bottom, ink, PageSurface::LineKind::Box);

    // A date that does not read as a date ends the frame here.
    if (!ParseSlipDate(slipDate))
        return;
    // f. totals row rules: three in the two-rate regime, else the one under the captions
    const int rules = TwoRateRegime(slipDate) ? 3 : 1;
    // With one rule, only k = 0, the rule under the captions, is drawn.
    for (int k = 0; k < rules; ++k) {
        const double y = F::TotalsRowRule(k, layout);
        line(F::TotalsLeft, y, F::TotalsRight, y, ink, PageSurface::LineKind::Line);
    }
    // g. totals column rules, h. side box
    for (double x : F::TotalsColumnRules)
        line(x, top, x, bottom, ink, PageSurface::LineKind::Line);
    // The side box shares the totals box's top and reaches 0.5 mm below its bottom.
    line(F::TableRight, top, F::SideBoxRight, F::SideBoxBottom(layout), ink, PageSurface::LineKind::Box);
}
