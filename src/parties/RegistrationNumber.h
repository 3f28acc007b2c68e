#pragma once

#include <QString>

// The issuer's registration number (登録番号) printed on qualified invoices: "T" followed by 13 digits,
// the first of which is a check digit over the other twelve.

// The number as typed made canonical: full-width letters and digits narrowed, blanks and hyphens (of any
// width) dropped, a lower-case "t" raised. A text without a leading "T" gets one when it is 13 digits.
// Anything else is returned narrowed and without blanks, so an invalid number is kept as typed.
QString CanonicalRegistrationNumber(const QString &typed);

// The check digit for the twelve digits that follow it: 9 - (sum of Pn * Qn mod 9), Pn the n-th digit
// counted from the right, Qn 1 for odd n and 2 for even n. -1 when the text is not twelve digits.
int RegistrationCheckDigit(const QString &twelveDigits);

// True for "T" + 13 digits whose first digit is the check digit of the rest.
bool IsValidRegistrationNumber(const QString &canonical);

// The warning shown beside a number that fails the check (empty for a valid or empty number).
QString RegistrationNumberWarning(const QString &canonical);

// "登録番号 T…" as printed, or empty when no number is set.
QString RegistrationNumberCaption(const QString &canonical);
