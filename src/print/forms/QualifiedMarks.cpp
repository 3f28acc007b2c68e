/*
 * Draws the qualified-invoice marks straight onto a PageSurface in page millimetres: the
 * registration number in two lines or one, and the dotted revenue stamp box. Each routine sets its
 * font through setFont, which always clears bold, and places every text with at before printing.
 * Both registration routines return without drawing when the number is empty.
 */
#include "print/forms/QualifiedMarks.h"

#include "core/Millimetres.h"
#include "print/surfaces/PageSurface.h"
#include "print/forms/SlipFormGeometry.h"

#include <algorithm>

namespace QualifiedMarks {

namespace {

void setFont(PageSurface &s, const QString &name, double size, const QColor &colour)
{
    s.FontName = name;
    s.FontSize = size;
    s.FontBold = false;
    s.ForeColor = colour;
}

void at(PageSurface &s, double x, double y, const QString &text)
{
    s.CurrentX = x;
    s.CurrentY = y;
    s.printText(text);
}

} // namespace

void PrintRegistrationBeside(PageSurface &s, double left, double bottom, double room, const QString &number,
                             const QString &fontName, const QColor &colour)
{
    if (number.isEmpty()) return;
    const QString caption = QStringLiteral("登録番号");
    setFont(s, fontName, BesideSize, colour);
    // Both lines are measured at BesideSize, and the wider one sets the scale. With 20 mm of room
    // and a widest line of 25 mm, the size becomes 8 * 20 / 25 = 6.4 pt. The widest > 0 test keeps
    // the division safe.
    const double widest = std::max(s.textWidth(caption), s.textWidth(number));
    double size = BesideSize;
    if (widest > room && widest > 0) size = BesideSize * room / widest;
    s.FontSize = size;
    // One line is the font size in millimetres. The caption sits two lines above bottom and the
    // number one line above, so the number ends at bottom.
    const double line = PointsToMm(size);
    at(s, left, bottom - 2 * line, caption);
    at(s, left, bottom - line, number);
}

void PrintRegistrationLine(PageSurface &s, double left, double top, const QString &number,
                           const QString &fontName, double size, const QColor &colour)
{
    if (number.isEmpty()) return;
    setFont(s, fontName, size, colour);
    at(s, left, top, QStringLiteral("登録番号 ") + number);
}

void DrawRevenueStampBox(PageSurface &s, double left, double top, double width, double height,
                         double captionSize, const QColor &colour)
{
    // The caller's draw width and style are saved and put back after the dotted box.
    const int drawWidth = s.DrawWidth;
    const PageSurface::LineStyle style = s.DrawStyle;
    s.DrawWidth = 6; // a 600-dpi dot pattern of this width reads as dots on paper
    s.DrawStyle = PageSurface::LineStyle::Dot;
    s.Line(left, top, left + width, top + height, colour, PageSurface::LineKind::Box);
    s.DrawStyle = style;
    s.DrawWidth = drawWidth;
    const QString caption = QStringLiteral("収入印紙");
    setFont(s, PGothicFontName(), captionSize, colour);
    // The caption is centred horizontally by its measured width, 1 mm below the box top.
    at(s, left + (width - s.textWidth(caption)) / 2.0, top + 1.0, caption);
}

} // namespace QualifiedMarks
