/*
 * Formats doubles as decimal text by working on digit strings rather than floating-point
 * arithmetic. toDecimal() turns a value into a sign, integer digits and fraction digits, rounded
 * to a given number of decimals. grouped() inserts thousands commas. Each public formatter
 * combines the two into one pattern.
 */
#include "core/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// A value as sign, integer digits and fraction digits, rounded half away from zero to `decimals` decimals
// after being taken to 15 significant digits.
struct Decimal
{
    bool negative = false;
    std::string integer; // no leading zeros, "0" for zero
    std::string fraction;
};

// Non-finite values (infinity, NaN) format as zero.
Decimal toDecimal(double value, int decimals)
{
    Decimal d;
    if (!std::isfinite(value))
        value = 0;
    char buf[64];
    // The %.14e form gives 15 significant digits, which become the digit string, and a decimal
    // exponent.
    std::snprintf(buf, sizeof buf, "%.14e", value);
    std::string s(buf);
    const auto ePos = s.find('e');
    d.negative = s[0] == '-';
    std::string digits;
    for (std::size_t i = d.negative ? 1 : 0; i < ePos; ++i)
        if (s[i] != '.')
            digits.push_back(s[i]);
    const int exponent = std::atoi(s.c_str() + ePos + 1);
    // digits = d0 d1 ... d14, value = 0.d0d1... × 10^(exponent+1)
    int pointPos = exponent + 1; // digits before the decimal point
    std::string all;
    // Example: 0.004 is 4.0…e-03, so pointPos is -2. Two zeros are prepended, and all becomes
    // "004000…" with no integer digits.
    if (pointPos <= 0) {
        all = std::string(static_cast<std::size_t>(-pointPos), '0') + digits;
        pointPos = 0;
    } else if (static_cast<std::size_t>(pointPos) > digits.size()) {
        all = digits + std::string(static_cast<std::size_t>(pointPos) - digits.size(), '0');
    } else {
        all = digits;
    }
    // all: integer digits [0, pointPos), fraction after. Round to `decimals` fraction digits.
    const std::size_t keep = static_cast<std::size_t>(pointPos + decimals);
    if (all.size() > keep) {
        // Rounding looks only at the first dropped digit. For 1.005, all is "100500…" and keep is
        // 3; the digit there is '5', so "100" rounds up to "101", giving 1.01.
        const bool up = all[keep] >= '5';
        all.resize(keep);
        if (up) {
            int i = static_cast<int>(keep) - 1;
            for (; i >= 0; --i) {
                if (all[static_cast<std::size_t>(i)] == '9') {
                    all[static_cast<std::size_t>(i)] = '0';
                } else {
                    ++all[static_cast<std::size_t>(i)];
                    break;
                }
            }
            // A carry out of every digit adds a leading 1 and one more integer digit. Example:
            // 0.999 rounded to no decimals is cut to "" and becomes "1".
            if (i < 0) {
                all.insert(all.begin(), '1');
                ++pointPos;
            }
        }
    }
    d.integer = all.substr(0, static_cast<std::size_t>(pointPos));
    d.fraction = all.size() > static_cast<std::size_t>(pointPos) ? all.substr(static_cast<std::size_t>(pointPos)) : "";
    // Trailing fraction zeros are dropped, so the result has at most `decimals` fraction digits
    // and may have none.
    while (!d.fraction.empty() && d.fraction.back() == '0')
        d.fraction.pop_back();
    const auto firstNonZero = d.integer.find_first_not_of('0');
    d.integer = firstNonZero == std::string::npos ? "0" : d.integer.substr(firstNonZero);
    // A value that rounds to zero loses its sign: -0.004 with two decimals gives "0", not "-0".
    if (d.integer == "0" && d.fraction.empty())
        d.negative = false;
    return d;
}

// A comma goes before each digit whose remaining length is a multiple of 3. Example: "1234567"
// gets commas before indexes 1 and 4, giving "1,234,567".
std::string grouped(const std::string &integer)
{
    std::string out;
    const std::size_t n = integer.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out.push_back(',');
        out.push_back(integer[i]);
    }
    return out;
}

QString latin(const std::string &s)
{
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

QString FormatGrouped(double value)
{
    const Decimal d = toDecimal(value, 0);
    return latin((d.negative ? "-" : "") + grouped(d.integer));
}

QString FormatGroupedDecimalsPattern(double value)
{
    const Decimal d = toDecimal(value, 2);
    // The point is written even when there are no fraction digits. FormatGroupedDecimals then
    // removes that trailing point.
    return latin((d.negative ? "-" : "") + grouped(d.integer) + "." + d.fraction);
}

QString FormatGroupedDecimals(double value)
{
    QString text = FormatGroupedDecimalsPattern(value);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

QString FormatGroupedOrEmpty(double value)
{
    const Decimal d = toDecimal(value, 0);
    // Anything that rounds to zero, including 0.4 and -0.4, gives the empty text.
    if (d.integer == "0")
        return {};
    return latin((d.negative ? "-" : "") + grouped(d.integer));
}

QString FormatZeroPadded(double value, int width)
{
    const Decimal d = toDecimal(value, 0);
    std::string digits = d.integer;
    // Only the digits are padded, and the minus sign goes before them, so -1 with width 6 gives
    // "-000001".
    if (digits.size() < static_cast<std::size_t>(width))
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return latin((d.negative ? "-" : "") + digits);
}
