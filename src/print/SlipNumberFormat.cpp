/*
 * Reformats texts that read as plain decimal numbers, with grouping for rows or totals, and passes
 * any other text through unchanged; RightAligned pads a text or cuts it to a width.
 */
#include "print/SlipNumberFormat.h"

#include "core/NumberFormat.h"

#include <QRegularExpression>

#include <cmath>

namespace {

bool readNumber(const QString &text, double &value)
{
    // Accepts optional spaces and sign, digits with an optional point, and an exponent, such as "
    // -12.5e3 "; "1,000", hex and words are refused, as are values that are not finite.
    static const QRegularExpression plain(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    if (!plain.match(text).hasMatch())
        return false;
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
}

} // namespace

QString RowFormat(const QString &text)
{
    double v = 0;
    if (!readNumber(text, v))
        return text;
    return FormatGroupedDecimals(v);
}

QString TotalsFormat(const QString &text)
{
    double v = 0;
    if (!readNumber(text, v))
        return text;
    return FormatGrouped(v);
}

QString RightAligned(const QString &text, int width)
{
    if (width <= 0)
        return {};
    if (text.size() >= width)
        return text.right(width);
    return QString(width - text.size(), QLatin1Char(' ')) + text;
}
