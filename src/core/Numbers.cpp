/*
 * Reads numbers out of typed text and writes them back as plain text. NarrowNumberChar() maps
 * full-width digits and signs to ASCII. LeadingNumber() uses that mapping to parse the number at
 * the start of a string. PlainNumberText() prints a double with at most 15 significant digits, and
 * RoundHalfEven() rounds to a whole number.
 */
#include "core/Numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// An input method in full-width mode types "１２０" and "－５"; they read as the numbers they show.
char16_t narrowed(char16_t c)
{
    return NarrowNumberChar(c);
}

} // namespace

char16_t NarrowNumberChar(char16_t c)
{
    // The full-width digits form one contiguous range, so the offset from ０ gives the digit.
    if (c >= 0xFF10 && c <= 0xFF19) // ０..９
        return static_cast<char16_t>(u'0' + (c - 0xFF10));
    switch (c) {
    case 0xFF0D: // －
    case 0x2212: // − (minus sign)
        return u'-';
    case 0xFF0B: return u'+'; // ＋
    case 0xFF0E: return u'.'; // ．
    case 0xFF0C: return u','; // ，
    case 0xFF25: return u'E'; // Ｅ
    case 0xFF45: return u'e'; // ｅ
    default: return c;
    }
}

// Collects the sign, digits, one point and an optional exponent into an ASCII string, then hands
// it to strtod.
double LeadingNumber(const QString &text)
{
    std::string number;
    number.reserve(static_cast<std::size_t>(text.size()));
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Blanks are skipped before the sign and between digits, so " 1 234" reads as 1234.
    auto skipBlanks = [&] {
        while (i < n && isBlank(text.at(i).unicode()))
            ++i;
    };

    skipBlanks();
    if (i < n && (narrowed(text.at(i).unicode()) == u'-' || narrowed(text.at(i).unicode()) == u'+')) {
        number.push_back(static_cast<char>(narrowed(text.at(i).unicode())));
        ++i;
    }
    bool sawDigit = false;
    bool sawPoint = false;
    for (;; ++i) {
        skipBlanks();
        if (i >= n)
            break;
        const char16_t c = narrowed(text.at(i).unicode());
        if (isDigit(c)) {
            sawDigit = true;
            number.push_back(static_cast<char>(c));
        } else if (c == u'.' && !sawPoint) {
            sawPoint = true;
            number.push_back('.');
        } else {
            break;
        }
    }
    // A sign or point alone, such as "-" or ".", has no digit and gives 0.
    if (!sawDigit)
        return 0.0;

    // An exponent counts only when digits follow the "E" (and its sign).
    if (i < n && (narrowed(text.at(i).unicode()) == u'e' || narrowed(text.at(i).unicode()) == u'E')) {
        qsizetype j = i + 1;
        std::string exponent = "e";
        while (j < n && isBlank(text.at(j).unicode()))
            ++j;
        if (j < n && (narrowed(text.at(j).unicode()) == u'-' || narrowed(text.at(j).unicode()) == u'+'))
            exponent.push_back(static_cast<char>(narrowed(text.at(j++).unicode())));
        bool expDigit = false;
        for (; j < n; ++j) {
            const char16_t c = narrowed(text.at(j).unicode());
            if (isBlank(c))
                continue;
            if (!isDigit(c))
                break;
            expDigit = true;
            // The exponent string keeps at most 8 characters: "e", an optional sign and the
            // digits. "1e" or "1e+" with no digits after reads as 1.
            if (exponent.size() < 8) // beyond this the value is 0 or infinite anyway
                exponent.push_back(static_cast<char>(c));
        }
        if (expDigit)
            number += exponent;
    }

    const double value = std::strtod(number.c_str(), nullptr);
    // A result that overflows to infinity is reported as 0.
    return std::isfinite(value) ? value : 0.0;
}

QString PlainNumberText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", value); // 15 significant digits, d.dddddddddddddde±XX
    std::string s(buf);
    const auto ePos = s.find('e');
    const bool negative = s[0] == '-';
    std::string mantissa = s.substr(negative ? 1 : 0, ePos - (negative ? 1 : 0));
    const int exponent = std::atoi(s.c_str() + ePos + 1);

    std::string digits;
    for (char c : mantissa)
        if (c != '.')
            digits.push_back(c);
    // Trailing zeros among the 15 digits are dropped. A zero value leaves just "0", so 0 and -0
    // both give "0".
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    if (digits == "0")
        return QStringLiteral("0");

    std::string out;
    // From 10^15 on, the number is written in scientific form: 1.5e20 gives "1.5E+20".
    if (exponent >= 15) {
        out = digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        out += "E+" + std::to_string(exponent);
    } else if (exponent >= 0) {
        // Example: 1234.5 has digits "12345" and exponent 3, so four integer digits, giving
        // "1234.5". 1200 has digits "12", padded to "1200".
        const auto intLen = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intLen) {
            out = digits + std::string(intLen - digits.size(), '0');
        } else {
            out = digits.substr(0, intLen) + "." + digits.substr(intLen);
        }
    } else {
        // Below 1, zeros follow the point: 0.05 (exponent -2) gives "0.05".
        out = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    if (negative)
        out.insert(out.begin(), '-');
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

double RoundHalfEven(double value)
{
    // Example: 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(value); // the default rounding mode rounds halves to even
}
