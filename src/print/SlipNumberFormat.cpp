#include "print/SlipNumberFormat.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdio>

namespace {

bool readNumber(const QString &text, double &value)
{
    static const QRegularExpression plain(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    if (!plain.match(text).hasMatch())
        return false;
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
}

// The value with `decimals` decimals, rounded half away from zero on its 15-digit decimal form (so 0.125
// and 1.005 round up as written), thousands grouped, trailing fraction zeros removed.
QString formatGrouped(double value, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    // buffer: d.dddddddddddddde[+-]XX
    const QString s = QString::fromLatin1(buffer);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    QString digits = s.left(1) + s.mid(2, e - 2); // 15 significant digits
    int exponent = s.mid(e + 1).toInt();
    // Position of the decimal point within digits: after (exponent + 1) digits.
    int point = exponent + 1;
    if (point < 0) {
        digits = QString(-point, QLatin1Char('0')) + digits;
        point = 0;
    }
    if (digits.size() < point)
        digits += QString(point - digits.size(), QLatin1Char('0'));
    // Keep point + decimals digits, rounding on the next one.
    const qsizetype keep = point + decimals;
    QString kept = digits.left(keep);
    if (kept.size() < keep)
        kept += QString(keep - kept.size(), QLatin1Char('0'));
    if (keep < digits.size() && digits[keep] >= QLatin1Char('5')) {
        qsizetype i = kept.size() - 1;
        while (i >= 0 && kept[i] == QLatin1Char('9')) {
            kept[i] = QLatin1Char('0');
            --i;
        }
        if (i >= 0)
            kept[i] = QChar(kept[i].unicode() + 1);
        else {
            kept.prepend(QLatin1Char('1'));
            ++point;
        }
    }
    QString whole = kept.left(point);
    QString fraction = kept.mid(point);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += QLatin1Char(',');
        grouped += whole[i];
    }
    const bool zero = whole == QStringLiteral("0") && fraction.isEmpty();
    QString out = (value < 0 && !zero ? QStringLiteral("-") : QString()) + grouped;
    if (!fraction.isEmpty())
        out += QLatin1Char('.') + fraction;
    return out;
}

} // namespace

QString RowFormat(const QString &text)
{
    double v = 0;
    if (!readNumber(text, v))
        return text;
    return formatGrouped(v, 2);
}

QString TotalsFormat(const QString &text)
{
    double v = 0;
    if (!readNumber(text, v))
        return text;
    return formatGrouped(v, 0);
}

QString RightAligned(const QString &text, int width)
{
    if (width <= 0)
        return {};
    if (text.size() >= width)
        return text.right(width);
    return QString(width - text.size(), QLatin1Char(' ')) + text;
}
