/*
 * Billing-period arithmetic: the allowed closing days, the period closing in a given month, the
 * period a date falls in, the period named by a year-and-month text, and a period's label and key.
 * Every entry point passes the closing day through ValidClosingDay, so an unknown value becomes
 * the month end. BillingPeriodOf and ParseBillingPeriod both build their result through
 * BillingPeriodClosingIn.
 */
#include "totals/BillingPeriod.h"

#include <QRegularExpression>

QList<int> ClosingDays()
{
    return {5, 10, 15, 20, 25, MonthEndClosing};
}

QString ClosingDayText(int closingDay)
{
    const int day = ValidClosingDay(closingDay);
    return day == MonthEndClosing ? QStringLiteral("末日") : QString::number(day) + QStringLiteral("日");
}

int ValidClosingDay(int closingDay)
{
    // For example, 20 stays 20, while 31 or -1 becomes MonthEndClosing.
    return ClosingDays().contains(closingDay) ? closingDay : MonthEndClosing;
}

QString BillingPeriod::label() const
{
    if (!isValid()) return {};
    if (closingDay == MonthEndClosing)
        return QStringLiteral("%1年%2月締分").arg(year).arg(month);
    QString text = QStringLiteral("%1年%2月%3日～").arg(first.year()).arg(first.month()).arg(first.day());
    // The closing year is written only when it differs from the first day's, as for a period from
    // 21 December to 20 January.
    if (last.year() != first.year()) text += QString::number(last.year()) + QStringLiteral("年");
    return text + QStringLiteral("%1月%2日").arg(last.month()).arg(last.day());
}

QString BillingPeriod::key() const
{
    return QStringLiteral("%1-%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

BillingPeriod BillingPeriodClosingIn(int year, int month, int closingDay)
{
    BillingPeriod p;
    p.year = year;
    p.month = month;
    p.closingDay = ValidClosingDay(closingDay);
    const QDate firstOfMonth(year, month, 1);
    // An invalid year or month gives a period with year, month and closing day set but no dates,
    // so isValid() is false and label() is empty.
    if (!firstOfMonth.isValid()) return p;
    if (p.closingDay == MonthEndClosing) {
        p.first = firstOfMonth;
        p.last = firstOfMonth.addMonths(1).addDays(-1);
    } else {
        // Every closing day offered (at most the 25th) exists in every month.
        p.last = QDate(year, month, p.closingDay);
        // Example: closing on 20 March gives last = 20 March and first = 20 February plus one day
        // = 21 February.
        p.first = p.last.addMonths(-1).addDays(1);
    }
    return p;
}

BillingPeriod BillingPeriodOf(const QDate &date, int closingDay)
{
    if (!date.isValid()) return {};
    const int day = ValidClosingDay(closingDay);
    // Example with closing day 20: 21 March is after the 20th, so it falls in the period closing
    // in April, 21 March to 20 April, while 20 March stays in March's period. A month-end closing
    // never moves a date.
    if (day != MonthEndClosing && date.day() > day) {
        const QDate next = date.addMonths(1);
        return BillingPeriodClosingIn(next.year(), next.month(), day);
    }
    return BillingPeriodClosingIn(date.year(), date.month(), day);
}

std::optional<BillingPeriod> ParseBillingPeriod(const QString &text, int closingDay)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{4})\\s*[-/年]\\s*(\\d{1,2})\\s*月?\\s*$"));
    // NFKC turns full-width digits and separators into ASCII before matching. Years before 1900
    // and months outside 1 to 12 are refused below.
    const QRegularExpressionMatch m = form.match(text.normalized(QString::NormalizationForm_KC));
    if (!m.hasMatch()) return std::nullopt;
    const int year = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    if (year < 1900 || month < 1 || month > 12) return std::nullopt;
    return BillingPeriodClosingIn(year, month, closingDay);
}
