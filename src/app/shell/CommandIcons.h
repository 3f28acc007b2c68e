#pragma once

#include "app/shell/Command.h"

#include <QColor>
#include <QRect>
#include <QString>

class QPainter;

// Draws the picture of a command button into area: a small drawn symbol, with the caption (when not empty)
// in a line under it. All pictures are drawn here with QPainter; the program ships no bitmaps for them.
void PaintCommandIcon(QPainter &painter, Command command, const QRect &area, const QString &caption,
                    const QColor &captionColor);
