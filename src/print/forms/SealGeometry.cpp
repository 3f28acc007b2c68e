#include "print/forms/SealGeometry.h"

#include "core/Millimetres.h"

#include <algorithm>

namespace {

constexpr double ScreenDotsPerInch = 96.0;

// The pixels per mm of one direction: the recorded resolution when it is finer than the screen's (with
// room for the rounding of dots per metre: 96 dpi is stored as 3780 or 3779), else the screen's. A file
// that records no resolution leaves the picture with the one every new picture gets, which depends on
// the display (if any): that value counts as none recorded.
double dotsPerMm(int dotsPerMeter, int unrecorded)
{
    const double dpi = dotsPerMeter * MmPerInch / 1000.0;
    const bool finer = dotsPerMeter != unrecorded && dpi > ScreenDotsPerInch + 0.5;
    return (finer ? dpi : ScreenDotsPerInch) / MmPerInch;
}

bool inside(const QRectF &box, const QRectF &room)
{
    constexpr double slack = 1e-6;
    return box.left() >= room.left() - slack && box.top() >= room.top() - slack &&
           box.right() <= room.right() + slack && box.bottom() <= room.bottom() + slack;
}

} // namespace

QSizeF SealSizeMm(const QImage &seal)
{
    if (seal.isNull()) return {};
    const QImage fresh(1, 1, QImage::Format_Mono);
    return {seal.width() / dotsPerMm(seal.dotsPerMeterX(), fresh.dotsPerMeterX()),
            seal.height() / dotsPerMm(seal.dotsPerMeterY(), fresh.dotsPerMeterY())};
}

QRectF SealOnPage(const QRectF &placed, const IssuerLines &lines,
                  const std::function<QRectF(const QRectF &)> &toPage, const QRectF &room)
{
    const QRectF asPlaced = toPage(placed);
    if (inside(asPlaced, room)) return asPlaced;
    const auto scaled = [&](double factor) {
        const double width = placed.width() * factor;
        const double height = placed.height() * factor;
        const SealPlacement place = PlaceSeal(lines, width, height);
        return toPage(QRectF(place.left, place.top, width, height));
    };
    // Halve the range between a size that fits and one that does not until the step is below a
    // thousandth of a millimetre on the larger side.
    double fits = 1e-3;
    double tooLarge = 1.0;
    if (!inside(scaled(fits), room)) return {};
    const double larger = std::max(placed.width(), placed.height());
    while ((tooLarge - fits) * larger > 1e-3) {
        const double middle = (fits + tooLarge) / 2.0;
        (inside(scaled(middle), room) ? fits : tooLarge) = middle;
    }
    return scaled(fits);
}
