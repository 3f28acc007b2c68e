#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <array>

// The totals a slip file keeps, as the totals panel adds them. Nothing is recomputed from the rows: a
// current-format file gives the standard-rate row (its lines 269-271: tax, base, gross) and the
// reduced-rate row (lines 272-274); an older file gives its one rate (lines 51-53), which counts as the
// reduced-rate row (for slips dated before 2019/10/01 the one rate of the time). Each value is the line
// after its first character (the ">" of a field line) read as an amount field reads it (NumericFieldValue:
// "5,000" and full-width digits too).
struct StoredTotals
{
    enum Column { Base = 0, Tax = 1, Gross = 2 };

    bool ok = false; // false: the file is missing, unreadable or ends before its totals
    std::array<std::array<double, 3>, 2> rows{}; // [0 standard, 1 reduced][Base, Tax, Gross]
    // What tells the slip apart from others: its date, number and customer fields as stored, its tax mode,
    // and a digest of the whole file (two files of equal content are one slip filed twice).
    QString date;
    QString number;
    QString customer;
    bool exclusiveTax = false; // 外税: the tax was added to the amounts
    QByteArray contentDigest;
};

// Reads only the lines the totals need; the rest of the file is not decoded.
StoredTotals StoredTotalsFromBytes(const QByteArray &bytes);
StoredTotals ReadStoredTotals(const QString &path);
