#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The billing period of a combined invoice: the calendar month by default, or the days up to a closing day
// (締日) of the month. A period closing on the 20th of December runs from 21 November to 20 December; a
// period of the month end is the calendar month. One place for this arithmetic: the totals panel, the
// invoice and pelmo-batch all ask it.

// The closing days the settings offer; 0 stands for the month end (末日), the calendar month.
constexpr int MonthEndClosing = 0;
QList<int> ClosingDays(); // 5, 10, 15, 20, 25, 0
// "5日" … "25日", "末日".
QString ClosingDayText(int closingDay);
// A closing day as kept: one of ClosingDays(), anything else the month end.
int ValidClosingDay(int closingDay);

struct BillingPeriod
{
    int year = 0;    // the closing month
    int month = 0;
    int closingDay = MonthEndClosing;
    QDate first;     // the first and last day billed
    QDate last;

    bool isValid() const { return first.isValid() && last.isValid(); }
    bool contains(const QDate &date) const { return date.isValid() && date >= first && date <= last; }
    // "2026年12月締分" for a calendar month, "2026年11月21日～12月20日" for a closing day (the year is
    // written again when the period runs into a new year: "2026年12月21日～2027年1月20日").
    QString label() const;
    // "2026-12": the closing month as pelmo-batch takes it.
    QString key() const;

    bool operator==(const BillingPeriod &) const = default;
};

// The period that closes in the given month.
BillingPeriod BillingPeriodClosingIn(int year, int month, int closingDay);
// The period a date falls in: with a closing day N, a date after the N-th belongs to the next month's period.
BillingPeriod BillingPeriodOf(const QDate &date, int closingDay);
// "2026-12" or "2026/12" (also full-width digits): the period closing in that month. None when the text is
// not a year and a month.
std::optional<BillingPeriod> ParseBillingPeriod(const QString &text, int closingDay);
