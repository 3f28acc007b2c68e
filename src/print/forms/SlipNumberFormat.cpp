#include "print/forms/SlipNumberFormat.h"

#include "core/NumberFormat.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>

namespace {

// The pattern below for texts of ASCII characters only, where \s is one of " \t\n\v\f\r" and \d is 0-9:
// the same answer without running the pattern, which matters for the many cells of a slip.
// Returns 1 for a match, 0 for none, -1 when the text is not ASCII.
int matchesAsciiNumber(const QString &text)
{
    const auto isSpace = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    const auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return -1;
    }
    const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *end = p + text.size();
    while (p < end && isSpace(*p)) ++p;
    if (p < end && (*p == u'+' || *p == u'-')) ++p;
    const char16_t *intStart = p;
    while (p < end && isDigit(*p)) ++p;
    const bool intDigits = p > intStart;
    bool fracDigits = false;
    if (p < end && *p == u'.') {
        ++p;
        const char16_t *fracStart = p;
        while (p < end && isDigit(*p)) ++p;
        fracDigits = p > fracStart;
    }
    if (!intDigits && !fracDigits)
        return 0;
    if (p < end && (*p == u'e' || *p == u'E')) {
        const char16_t *mark = p;
        ++p;
        if (p < end && (*p == u'+' || *p == u'-')) ++p;
        const char16_t *expStart = p;
        while (p < end && isDigit(*p)) ++p;
        if (p == expStart)
            p = mark; // no exponent after all: "e" has to be trailing space, which it is not
    }
    while (p < end && isSpace(*p)) ++p;
    return p == end ? 1 : 0;
}

bool readNumber(const QString &text, double &value)
{
    const int ascii = matchesAsciiNumber(text);
    if (ascii == 0)
        return false;
    static const QRegularExpression plain(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    if (ascii < 0 && !plain.match(text).hasMatch())
        return false;
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
}

} // namespace

QString RowFormat(const QString &text)
{
    // Every copy of a slip prints the same rows: the forms made are remembered.
    static QHash<QString, QString> made;
    auto it = made.constFind(text);
    if (it != made.constEnd())
        return *it;
    double v = 0;
    const QString form = readNumber(text, v) ? FormatGroupedDecimals(v) : text;
    if (made.size() > 4096)
        made.clear();
    made.insert(text, form);
    return form;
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
