/*
 * Turns a typed registration number into one canonical text and checks it.
 * IsValidRegistrationNumber, the warning and the printed caption all take that canonical form.
 */
#include "parties/RegistrationNumber.h"

#include "core/SlipText.h"

QString CanonicalRegistrationNumber(const QString &typed)
{
    const QString narrow = WideToNarrowAscii(typed);
    QString out;
    out.reserve(narrow.size());
    for (const QChar c : narrow) {
        // Blanks of either width and the hyphens and dashes an input method may type.
        if (c.isSpace() || c == QLatin1Char('-') || c == QChar(0x2010) || c == QChar(0x2011) ||
            c == QChar(0x2012) || c == QChar(0x2013) || c == QChar(0x2014) || c == QChar(0x2015) ||
            c == QChar(0x2212) || c == QChar(0x30FC) || c == QChar(0xFF70))
            continue;
        out += c == QLatin1Char('t') ? QChar(QLatin1Char('T')) : c;
    }
    // Only a bare 13-digit text gains the "T": "1234567890123" becomes "T1234567890123". A text
    // already starting with "T" is left as it is.
    if (out.size() == 13 && !out.isEmpty() && out.front().isDigit()) {
        bool digits = true;
        for (const QChar c : out)
            digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (digits) out.prepend(QLatin1Char('T'));
    }
    return out;
}

int RegistrationCheckDigit(const QString &twelveDigits)
{
    if (twelveDigits.size() != 12) return -1;
    int sum = 0;
    for (int n = 1; n <= 12; ++n) {
        // n counts from the right, so the last character has weight 1. Example: "000000000001"
        // sums to 1, giving 9 - 1 = 8. The result is always 1 to 9, never 0.
        const QChar c = twelveDigits.at(12 - n);
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
        sum += (c.unicode() - u'0') * (n % 2 == 1 ? 1 : 2);
    }
    return 9 - sum % 9;
}

bool IsValidRegistrationNumber(const QString &canonical)
{
    if (canonical.size() != 14 || canonical.front() != QLatin1Char('T')) return false;
    const QChar first = canonical.at(1);
    // A leading 0 can never match, since the check digit is never 0.
    if (first < QLatin1Char('1') || first > QLatin1Char('9')) return false;
    // A non-digit among the rest gives -1, which no digit matches.
    return RegistrationCheckDigit(canonical.mid(2)) == first.unicode() - u'0';
}

QString RegistrationNumberWarning(const QString &canonical)
{
    if (canonical.isEmpty() || IsValidRegistrationNumber(canonical)) return {};
    return QStringLiteral("登録番号が正しくありません（「T」と13桁の数字で、先頭の検査数字が合いません）。"
                          "このまま保存しますが、国税庁の公表サイトで番号をご確認ください。");
}

QString RegistrationNumberCaption(const QString &canonical)
{
    return canonical.isEmpty() ? QString() : QStringLiteral("登録番号 ") + canonical;
}
