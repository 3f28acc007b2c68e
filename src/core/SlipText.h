#pragma once

#include <QString>

// Text rules of the slip's fields and the width conversions of Japanese text.

// The text without line breaks: every CR LF pair, lone CR and lone LF removed.
QString WithoutLineBreaks(const QString &text);

// The change rule of the numeric fields (quantity, unit price, amount, totals): line breaks removed,
// full-width digits, minus signs, points and commas made half-width, then every comma removed. *commaRemoved (when given) tells whether a comma was removed, so the caret goes to the end.
QString NumericFieldText(const QString &text, bool *commaRemoved = nullptr);

// The value of an amount as a numeric field holds it: the change rule above, then the leading number, so
// that "5,000", "５，０００" and "5000" are all 5000. Stored amounts (the totals a slip file keeps) are read
// this way wherever they are read.
double NumericFieldValue(const QString &text);

// Narrow-to-wide conversion: printable ASCII becomes its full-width form (the backslash becomes "￥", the
// quotes ” and ’, the space the ideographic space), half-width katakana becomes full-width katakana with a following voiced or
// semi-voiced mark combined (ｶﾞ → ガ, ﾊﾟ → パ, ｳﾞ → ヴ). Everything else stays.
QString NarrowToWide(const QString &text);

// Wide-to-narrow conversion of the full-width ASCII forms and the ideographic space (used to read what a
// Japanese input method typed, such as dates in full-width digits). Everything else stays.
QString WideToNarrowAscii(const QString &text);
