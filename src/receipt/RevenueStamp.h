#pragma once

#include <QString>

struct ReceiptDocument;

// A receipt of ¥50,000 or more needs a revenue stamp (収入印紙). The amount the rule counts is the amount
// without tax when the receipt shows the tax (its totals hold a tax amount), else the amount received.
constexpr qint64 RevenueStampThreshold = 50000;

// The amount the stamp rule counts for the receipt.
qint64 RevenueStampAmount(const ReceiptDocument &receipt);
bool RevenueStampNeeded(const ReceiptDocument &receipt);

// The reminder given before such a receipt is printed.
QString RevenueStampReminder(qint64 amount);

// The digits of an amount as shown ("52,910", "\52,910-", "金52910也"): every digit read in order, commas
// and marks skipped. 0 when it holds none.
qint64 AmountDigits(const QString &shown);
