/*
 * Reads, writes and steps slip dates. ParseSlipDate narrows full-width characters, trims, turns 元年
 * into 1年, then tries the era, kanji, separated, month-day and eight-digit forms in that order.
 * The first form that matches decides, and makeDate rejects a day the calendar lacks. Every other
 * function reads its text through ParseSlipDate, so a change to the accepted forms moves the tax
 * regime, file names and stepping with it.
 */
#include "core/SlipDates.h"

#include "core/Clock.h"
#include "core/SlipText.h"

#include <QRegularExpression>

namespace {

struct Era
{
    QString name;
    QChar letter;
    // Year n of the era is firstYear + n - 1: 令和1 gives 2019, and 平成31 gives 2019.
    int firstYear; // the Gregorian year of the era's first year (元年)
};

const QList<Era> &eras()
{
    static const QList<Era> list = {
        {QStringLiteral("令和"), u'R', 2019},
        {QStringLiteral("平成"), u'H', 1989},
        {QStringLiteral("昭和"), u'S', 1926},
        {QStringLiteral("大正"), u'T', 1912},
        {QStringLiteral("明治"), u'M', 1868},
    };
    return list;
}

std::optional<QDate> makeDate(int y, int m, int d)
{
    const QDate date(y, m, d);
    // QDate rejects impossible dates such as 2019/2/29 or month 13, so every form returns none for
    // them rather than a corrected date.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// Two-digit years: 00-29 in this century, 30-99 in the last, as Japanese desktop programs read them.
int fullYear(const QString &digits)
{
    const int y = digits.toInt();
    // Three or more digits are taken as written. With two digits, "19" gives 2019 and "45" gives
    // 1945.
    if (digits.size() > 2)
        return y;
    return y < 30 ? 2000 + y : 1900 + y;
}

} // namespace

QString FormatSlipDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}

std::optional<QDate> ParseSlipDate(const QString &input)
{
    QString text = WideToNarrowAscii(input).trimmed();
    text.replace(QStringLiteral("元年"), QStringLiteral("1年"));
    if (text.isEmpty())
        return std::nullopt;

    // Era: a name or letter, then year, month and day with 年月日 or any of / - . as separators.
    static const QRegularExpression eraForm(QStringLiteral(
        "^(令和|平成|昭和|大正|明治|[RHSTMrhstm])\\s*(\\d{1,2})\\s*[年/.\\-]\\s*(\\d{1,2})\\s*[月/.\\-]\\s*"
        "(\\d{1,2})\\s*日?$"));
    if (const auto m = eraForm.match(text); m.hasMatch()) {
        const QString eraText = m.captured(1);
        const int n = m.captured(2).toInt();
        // Year 0 of an era is rejected.
        if (n < 1)
            return std::nullopt;
        for (const Era &era : eras()) {
            // A letter matches in either case: "r1.10.1" is read as 令和1年.
            if (eraText == era.name || eraText.toUpper() == QString(era.letter))
                return makeDate(era.firstYear + n - 1, m.captured(3).toInt(), m.captured(4).toInt());
        }
        return std::nullopt;
    }

    static const QRegularExpression kanjiForm(
        QStringLiteral("^(\\d{2}|\\d{4})\\s*年\\s*(\\d{1,2})\\s*月\\s*(\\d{1,2})\\s*日?$"));
    if (const auto m = kanjiForm.match(text); m.hasMatch())
        return makeDate(fullYear(m.captured(1)), m.captured(2).toInt(), m.captured(3).toInt());

    // The back-reference makes both separators the same: "2019/10/1" reads, but "2019/10-1" does
    // not.
    static const QRegularExpression separated(
        QStringLiteral("^(\\d{2}|\\d{4})\\s*([/.\\-])\\s*(\\d{1,2})\\s*\\2\\s*(\\d{1,2})$"));
    if (const auto m = separated.match(text); m.hasMatch())
        return makeDate(fullYear(m.captured(1)), m.captured(3).toInt(), m.captured(4).toInt());

    static const QRegularExpression monthDay(
        QStringLiteral("^(\\d{1,2})\\s*(?:([/.\\-])\\s*(\\d{1,2})|月\\s*(\\d{1,2})\\s*日?)$"));
    if (const auto m = monthDay.match(text); m.hasMatch()) {
        const QString day = m.captured(3).isEmpty() ? m.captured(4) : m.captured(3);
        // A month and day alone take the year of today.
        return makeDate(Today().year(), m.captured(1).toInt(), day.toInt());
    }

    static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    if (const auto m = compact.match(text); m.hasMatch())
        return makeDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());

    return std::nullopt;
}

std::optional<std::int32_t> DateKey(const QString &dateText)
{
    const auto date = ParseSlipDate(dateText);
    if (!date)
        return std::nullopt;
    // 2019/10/1 gives 2019×10000 + 10×100 + 1 = 20191001, so numeric order is date order.
    return static_cast<std::int32_t>(date->year() * 10000 + date->month() * 100 + date->day());
}

bool TwoRateRegime(const QString &slipDate)
{
    const auto key = DateKey(slipDate);
    // An unreadable date gives no key and so the one-rate regime.
    return key && *key >= ReducedRateStart;
}

QString FormatYymmdd(const QString &dateText)
{
    const auto date = ParseSlipDate(dateText);
    return date ? date->toString(QStringLiteral("yyMMdd")) : dateText;
}

QString ReformattedSlipDate(const QString &text)
{
    const auto date = ParseSlipDate(text);
    return FormatSlipDate(date ? *date : Today());
}

std::optional<QString> SteppedSlipDate(const QString &text, bool down, bool byMonth)
{
    const auto date = ParseSlipDate(text);
    if (!date)
        return std::nullopt;
    // Down moves forward a day or month and Up moves back. addMonths clamps 2019/01/31 plus one
    // month to 2019/02/28.
    const int step = down ? 1 : -1;
    return FormatSlipDate(byMonth ? date->addMonths(step) : date->addDays(step));
}
