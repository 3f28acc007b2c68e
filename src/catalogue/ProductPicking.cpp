/*
 * Turns a catalogue entry into the values of a slip item row, decides which catalogue slot a typed
 * or existing product name points at, and places the picker list and the page scroll. The
 * functions share no state; each takes plain values and returns one result.
 */
#include "catalogue/ProductPicking.h"

#include "catalogue/ProductCatalogue.h"
#include "core/Numbers.h"
#include "core/SlipDates.h"

#include <algorithm>
#include <cmath>

PickedRow PickedProductRow(const QString &entryText, const QString &priceLine, const QString &remarksLine,
                           const QString &slipDate, bool omitNumber)
{
    PickedRow row;
    QString name = entryText;
    // The mark is always stripped; only the reduced-rate flag depends on the slip date.
    if (name.endsWith(ReducedRateMark())) {
        name.chop(ReducedRateMark().size());
        row.reducedRate = TwoRateRegime(slipDate);
    }
    // mid(3) drops the first three characters, so a name shorter than three becomes empty.
    row.name = omitNumber ? name.mid(3) : name;
    row.unitPrice = PlainNumberText(LeadingNumber(priceLine));
    row.remarks = remarksLine;
    return row;
}

std::optional<int> SlotCalledByName(const QString &productName)
{
    if (productName.size() != 3)
        return std::nullopt;
    const double n = RoundHalfEven(LeadingNumber(productName));
    if (!std::isfinite(n))
        return std::nullopt;
    // Zero is accepted only when the name starts with '0'.
    if ((n >= 1 && n <= 999) || (productName.at(0) == u'0' && n >= 0 && n <= 999))
        return static_cast<int>(n);
    return std::nullopt;
}

std::optional<int> PreselectedSlot(const QString &productName)
{
    const double n = RoundHalfEven(LeadingNumber(productName.left(3)));
    if (!std::isfinite(n) || n < 0 || n >= ProductSlotCount)
        return std::nullopt;
    return static_cast<int>(n);
}

double PickerTop(double rowTop, double rowHeight, double listHeight, double pageHeight)
{
    // Positions are compared in whole units: rowTop 250, rowHeight 8 and listHeight 40 reach 298,
    // which on a 297 page puts the list at 210, above the row.
    if (std::lround(rowTop + rowHeight + listHeight) > std::lround(pageHeight))
        return rowTop - listHeight;
    return rowTop + rowHeight;
}

int ScrollValueForRow(bool lastRow, int value, int maximum, double rowTop, double rowHeight, double bandTop,
                      double bandBottom)
{
    if (lastRow)
        return maximum;
    const long top = std::lround(bandTop);
    const long bottom = std::lround(bandBottom);
    const long rowStart = std::lround(rowTop);
    const long rowEnd = std::lround(rowTop + rowHeight);
    long next = value;
    if (rowStart < top)
        next = value - (top - rowStart);
    else if (rowEnd > bottom)
        next = value + (rowEnd - bottom);
    return static_cast<int>(std::clamp<long>(next, 0, maximum));
}
