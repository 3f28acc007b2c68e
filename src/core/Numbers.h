#pragma once

#include <QString>

// The half-width twin of a full-width digit, sign, decimal point, comma or exponent letter ("１" → "1",
// "－" and "−" → "-", "．" → ".", "，" → ","); any other character unchanged.
char16_t NarrowNumberChar(char16_t c);

// The number at the start of a text, full-width digits and signs read as their half-width twins. Blanks (space, tab, CR, LF) are skipped wherever they stand; an
// optional sign, digits with at most one "." and an optional exponent are read; the first other character
// (a comma too) ends the number. A text without a number, or one too large for a double, gives 0.
double LeadingNumber(const QString &text);

// The shortest decimal text of a value with at most 15 significant digits (rounded): no grouping, "." as
// decimal mark, "-" for negatives, integers without a point, exponent form ("1E+15") from 1E+15 on.
QString PlainNumberText(double value);

// Rounds to the nearest integer, an exact half to the even integer.
double RoundHalfEven(double value);
