#pragma once

#include "parties/SealPlacement.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <functional>

// The printed size of a seal and where on paper it goes.

// The size a seal prints at, in mm. A bitmap that records a resolution finer than 96 dots per inch (a
// scan, say 300 dpi) prints at that resolution, that is at its real size; a bitmap at 96 dpi, at a
// coarser one or with none recorded prints one pixel per 1/96 inch, as a picture box shows it.
QSizeF SealSizeMm(const QImage &seal);

// Where a seal prints on the page. `placed` is the seal box on the form (mm, form coordinates) at its
// printed size, `toPage` maps a box of the form onto the page (each printout has its own origin and
// scale), `room` is the part of the page that the copy may use: the sheet, and on a sheet that carries
// several copies the copy's own part of it. A seal that fits is drawn where it was placed. One that would
// leave the room is made smaller, keeping its proportions, as little as needed: at each size it is placed
// again beside `lines` by the seal rule (PlaceSeal). Returns the page box to draw into, or an empty box
// when not even a tiny seal fits (the issuer lines themselves lie outside the room).
QRectF SealOnPage(const QRectF &placed, const IssuerLines &lines,
                  const std::function<QRectF(const QRectF &)> &toPage, const QRectF &room);
