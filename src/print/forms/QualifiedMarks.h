#pragma once

#include <QColor>
#include <QString>

class PageSurface;

// The marks a qualified invoice adds to a printout: the issuer's registration number and, on a receipt of
// ¥50,000 or more, the dotted box where the revenue stamp goes. Positions are page millimetres.
namespace QualifiedMarks {

// Size of the registration number when it stands in two lines beside the issuer block.
constexpr double BesideSize = 8.0;

// "登録番号" over the number, left-aligned at `left`, the lower line ending at `bottom`; the size shrinks
// until both lines fit in `room` mm. Nothing is drawn for an empty number.
void PrintRegistrationBeside(PageSurface &surface, double left, double bottom, double room,
                             const QString &number, const QString &fontName, const QColor &colour);

// "登録番号 T…" in one line with its top-left at (left, top).
void PrintRegistrationLine(PageSurface &surface, double left, double top, const QString &number,
                           const QString &fontName, double size, const QColor &colour);

// The dotted box "収入印紙" with its top-left at (left, top), width and height in mm, the caption in
// `captionSize` points centred at its top.
void DrawRevenueStampBox(PageSurface &surface, double left, double top, double width, double height,
                         double captionSize, const QColor &colour);

} // namespace QualifiedMarks
