/*
 * Reads the parcel companion's two files into ParcelSlip and ParcelGift, and turns fee and number
 * texts into whole numbers. Both readers walk an ExchangeReader section by section and read each
 * later section only when everything before it was read whole. Counters and flags record how far
 * they got, so a caller can tell a short or damaged file from a complete one. The reader's problem
 * text is copied out for display.
 */
#include "exchange/ParcelData.h"

#include "core/Numbers.h"
#include "core/SlipDates.h"
#include "exchange/ExchangeFile.h"

#include <cmath>
#include <limits>

namespace {

// Reads fields rows of five lines; the fifth is kept as remarks or skipped. Returns the rows read whole.
template <std::size_t N> int ReadRows(ExchangeReader &reader, std::array<ParcelRow, N> &rows, bool unescape)
{
    // fromPV.sys values are unescaped; pm_gift.sys values are taken as they stand.
    auto value = [unescape](const QString &text) { return unescape ? UnescapeExchange(text) : text; };
    int read = 0;
    for (ParcelRow &row : rows) {
        QString name, quantity, price, amount, fifth;
        // A row counts only when all five lines were read. A partial row leaves its array entry
        // default-constructed, and the loop stops, so no later row is read either.
        if (!reader.next(&name) || !reader.next(&quantity) || !reader.next(&price) || !reader.next(&amount) ||
            !reader.next(&fifth))
            break;
        row = {value(name), value(quantity), value(price), value(amount), value(fifth)};
        ++read;
    }
    return read;
}

} // namespace

ParcelSlip ReadParcelSlip(const QString &path)
{
    ParcelSlip slip;
    ExchangeReader reader(path);
    slip.present = reader.exists();
    if (!slip.present) return slip;
    slip.rowsRead = ReadRows(reader, slip.rows, true);
    QString line;
    if (slip.rowsRead == 2 && reader.next(&line)) {
        slip.date = UnescapeExchange(line);
        slip.dateRead = true;
        if (reader.skip(3)) {
            for (QString &customer : slip.customer) {
                // customerLinesRead counts the customer lines read before the first failure.
                if (!reader.next(&line)) break;
                customer = UnescapeExchange(line);
                ++slip.customerLinesRead;
            }
        }
    }
    slip.problem = reader.problem();
    return slip;
}

ParcelGift ReadParcelGift(const QString &path)
{
    ParcelGift gift;
    ExchangeReader reader(path);
    gift.present = reader.exists();
    if (!gift.present) return gift;
    gift.rowsRead = ReadRows(reader, gift.rows, false);
    QString line;
    if (gift.rowsRead == 6 && reader.skip(1) && reader.next(&line)) {
        gift.taxFlagRead = true;
        // An empty flag line means no tax; otherwise tax is added when its leading number is
        // non-zero.
        gift.taxAdded = !line.isEmpty() && LeadingNumber(line) != 0.0;
        if (reader.next(&gift.fee)) {
            gift.feeRead = true;
            // The expected total is read only after the fee was.
            gift.expectedRead = reader.next(&gift.expected);
        }
    }
    gift.problem = reader.problem();
    return gift;
}

std::int64_t NetShippingFee(const QString &feeText, bool taxAdded, const QString &slipDate, int standardRate,
                            int reducedRate)
{
    const double fee = LeadingNumber(feeText);
    // Without tax, the fee is only rounded half to even.
    if (!taxAdded) return static_cast<std::int64_t>(RoundHalfEven(fee));
    // The slip date chooses between the two rates.
    const int rate = TwoRateRegime(slipDate) ? standardRate : reducedRate;
    // The fee in hundredths of a yen, so the division below is exact for every fee a label can carry.
    constexpr double largest = 9e15;
    const double hundredths = std::round(fee * 100.0);
    // Beyond 9e15 hundredths a double no longer holds every whole number exactly, so such fees
    // fall back to floating division.
    if (std::fabs(hundredths) > largest)
        return static_cast<std::int64_t>(RoundHalfEven(fee / (1.0 + rate / 100.0)));
    const std::int64_t numerator = static_cast<std::int64_t>(hundredths); // 100 × fee
    const std::int64_t divisor = 100 + rate;
    // Rounding the magnitude makes a negative fee give the negated result of its positive.
    const std::int64_t magnitude = numerator < 0 ? -numerator : numerator;
    std::int64_t quotient = magnitude / divisor;
    const std::int64_t twiceRemainder = 2 * (magnitude % divisor);
    // Half to even on the remainder. With a 10% rate, fee 103.95 gives 10395 / 110 = 94 remainder
    // 55, an exact half, and 94 is even, so the result stays 94. Fee 105.05 gives 95 remainder 55,
    // and 95 is odd, so the result is 96.
    if (twiceRemainder > divisor || (twiceRemainder == divisor && quotient % 2 != 0)) ++quotient;
    return numerator < 0 ? -quotient : quotient;
}

std::int32_t RoundedWholeNumber(const QString &text)
{
    const double value = RoundHalfEven(LeadingNumber(text));
    // The value is clamped before the cast, because casting an out-of-range double to an integer
    // is undefined.
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}
