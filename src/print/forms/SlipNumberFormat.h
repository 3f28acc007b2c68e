#pragma once

#include <QString>

// Number forms of the printed slip. A text counts as a number when, apart from surrounding blanks, it is a
// plain decimal (optional sign, digits with at most one ".", optional exponent); other texts print as they
// are, an empty text stays empty.

// "#,##0.##": thousands separators, at most two decimals rounded half away from zero, no trailing zeros and
// no bare point (1234 -> 1,234; 12.5 -> 12.5; 0.125 -> 0.13; 2.00 -> 2).
QString RowFormat(const QString &text);
// "#,##0": thousands separators, rounded to a whole number.
QString TotalsFormat(const QString &text);
// Padded on the left with blanks to `width` characters; only the last `width` characters are kept.
QString RightAligned(const QString &text, int width);
