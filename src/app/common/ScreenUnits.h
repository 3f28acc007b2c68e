#pragma once

#include "print/surfaces/BgrColour.h"

#include "print/forms/SlipFormGeometry.h"

#include <QColor>
#include <QRect>
#include <QWidget>

#include <cmath>

// The windows are laid out in millimetres, as the printed forms are. On screen one millimetre is
// 96 / 25.4 pixels (the logical resolution Qt gives a desktop), so a twip is one fifteenth of a pixel.
constexpr double PxPerMm = 96.0 / 25.4;
constexpr double TwipsPerPx = 15.0;

inline int Mm(double mm)
{
    return static_cast<int>(std::lround(mm * PxPerMm));
}

inline double PxToMm(int px)
{
    return px / PxPerMm;
}

inline int TwipsToPx(double twips)
{
    return static_cast<int>(std::lround(twips / TwipsPerPx));
}

inline QRect MmRect(double left, double top, double width, double height)
{
    const int x = Mm(left);
    const int y = Mm(top);
    return QRect(x, y, Mm(left + width) - x, Mm(top + height) - y);
}

inline void PlaceMm(QWidget *widget, double left, double top, double width, double height)
{
    widget->setGeometry(MmRect(left, top, width, height));
}

// Places a widget on a field's box of the slip form.
inline void PlaceBox(QWidget *widget, const FieldBox &box)
{
    PlaceMm(widget, box.left, box.top, box.width, box.height);
}


// Fills a widget's background with a plain colour.
inline void PaintBackground(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}
