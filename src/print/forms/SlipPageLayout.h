#pragma once

#include "core/SlipDocument.h"

#include <QColor>
#include <QString>

#include <array>

class PageSurface;
struct SlipPrintOptions;

// The colour of printed rules and coloured texts: the ruled-line colour, or whiteRuleTextColor when the
// ruled-line colour is white (eco printing).
QColor RuleInk(const QColor &ruleColour, const QColor &whiteRuleTextColor);
QColor RuleInk(const SlipPrintOptions &options);
bool IsEcoColour(const QColor &ruleColour);

// The postal code as printed after the form's own "〒" caption: a code typed with its own mark loses that
// mark and the blanks around it, so the printout shows one mark. Any other code is printed as typed.
QString PostalCodeAfterMark(const QString &code);

// Copies printed after a slip: 控1, 控2 only with 控1, 控3 only with both (0..3).
int CopyCount(const std::array<bool, 3> &copies);

// The part of its sheet that copy k (0 = the slip, 1..3 = 控1..控3) of a layout takes, as page
// millimetres from the top: a half or a third of the sheet for the 7-row layouts, the whole sheet for the
// 28-row one. Nothing of one copy may reach into another's part.
struct SheetPart
{
    double top = 0;
    double bottom = 0;
};
SheetPart SlipCopyPart(RowLayout layout, int copy);

// The vertical compression of a layout: 2/3 for three slips per sheet, 1 otherwise.
double VerticalScale(RowLayout layout);

// Where one printed copy of a slip lands: a page point is (x + left, scale * (y + top)) for a sheet
// position (left, top).
struct SlipOrigin
{
    double x = 11.0;   // OX
    double y = 14.0;   // OY
    double scale = 1.0;

    double pageX(double left) const { return x + left; }
    double pageY(double top) const { return scale * (y + top); }
};

// The origin of copy k (0 = the slip itself, 1..3 = 控1..控3) in a layout, from the print position
// adjustments; starts a new page first where the layout puts the copy on a sheet of its own.
SlipOrigin PlaceSlipCopy(PageSurface &surface, RowLayout layout, int copy, const SlipPrintOptions &options);

// Draws the ruled frame of one copy: header band, table, row and column rules, totals box with its rules
// and the side box. Outside the two-rate regime the totals box has one row rule. A date that does
// not read as a date stops the frame after the totals box.
void DrawSlipFrame(PageSurface &surface, const SlipOrigin &origin, RowLayout layout, const QString &slipDate,
                   const SlipPrintOptions &options);
