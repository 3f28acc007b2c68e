#pragma once

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>

// Dates as the slip shows and files them. ParseSlipDate is the one reader of a date text: every rule that
// depends on a date (the tax regime, file names, archive entries, periods) reads it through it.

// yyyy/MM/dd (2019/10/01): the slip date, and the short date form of the program.
QString FormatSlipDate(const QDate &date);

// Reads a date as a Japanese user types it: 2019/10/01, 2019/10/1, 2019-10-1, 2019.10.1, 20191001,
// 2019年10月1日, a year of two digits (19/10/1), a month and day alone (10/1, this year), the era forms
// 令和元年10月1日, 令和1年10月1日, R1/10/1, R1.10.1, H31/4/30, 平成31年4月30日, S64.1.7, 昭和, 大正, 明治; full-width
// digits and letters too. None when the text is not a real calendar date.
std::optional<QDate> ParseSlipDate(const QString &text);

// The date read by ParseSlipDate as the number yyyymmdd (2019/10/1 gives 20191001), for comparing with the
// first days of the tax rules; none when the text does not read as a date.
std::optional<std::int32_t> DateKey(const QString &dateText);

// The first day of the two-rate regime (2019/10/01), as a date key.
constexpr std::int32_t ReducedRateStart = 20191001;

// A slip dated on or after ReducedRateStart has two tax rates (standard and reduced); one dated before, or
// whose date does not read as a date, has the one rate of the time.
bool TwoRateRegime(const QString &slipDate);

// The date part of file names: the text read as a date and written yymmdd (2019/10/01 gives 191001); a text
// that is not a date comes back unchanged.
QString FormatYymmdd(const QString &dateText);

// The slip date after leaving the date field: the text read as a date and written yyyy/MM/dd, or today's
// date when it cannot be read.
QString ReformattedSlipDate(const QString &text);

// One arrow-key step of the date: a day back (Up) or forward (Down); a month with any modifier held, the 31st
// landing on the last day of a shorter month. None when the text does not read as a date.
std::optional<QString> SteppedSlipDate(const QString &text, bool down, bool byMonth);
