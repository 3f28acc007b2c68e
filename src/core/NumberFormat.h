#pragma once

#include <QString>

// The number patterns of printouts, exports and file names. Values are taken to 15 significant digits first
// and then rounded half away from zero, so 1.005 formats with two decimals as 1.01 and 0.125 as 0.13.

// "#,##0": digit grouping, no decimals (1234.5 gives 1,235; 0 gives 0).
QString FormatGrouped(double value);
// "#,##0.##": digit grouping and at most two decimals. As the pattern writes it, a whole number keeps its
// point (1234 gives "1,234."); GroupedWithDecimals removes that point, as every printout does.
QString FormatGroupedDecimalsPattern(double value);
QString FormatGroupedDecimals(double value);
// "#,###": digit grouping, no decimals, and the empty text for 0.
QString FormatGroupedOrEmpty(double value);
// "000000" and "000": whole number zero-padded to the width (more digits when larger; "-" before negatives).
QString FormatZeroPadded(double value, int width);
inline QString FormatSixDigits(double value) { return FormatZeroPadded(value, 6); }
inline QString FormatThreeDigits(double value) { return FormatZeroPadded(value, 3); }
