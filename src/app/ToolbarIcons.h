#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QPainter;

// Draws the picture of image i of Image1 into area: a small drawn symbol, with the caption (when not empty)
// in a line under it. All pictures are drawn here with QPainter; the program ships no bitmaps for them.
void PaintImageIcon(QPainter &painter, int index, const QRect &area, const QString &caption,
                    const QColor &captionColor);
