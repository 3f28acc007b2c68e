#pragma once

#include "core/SlipDocument.h"

#include <QString>

struct ReceiptDocument;

// A receipt of ¥50,000 or more needs a revenue stamp (収入印紙). The amount the rule counts is the amount
// without tax when the receipt shows the tax (its totals hold a tax amount), else the amount received.
// A slip whose kind names a receipt (領収証, 領収書, 納品・領収証, 納品書兼領収書 …) is a receipt as well and
// follows the same rule, with its grand total as the amount received. Only the document handed over needs the stamp, never the issuer's （控） copy.
constexpr qint64 RevenueStampThreshold = 50000;

// The amount the stamp rule counts for an amount received and the totals row of both rates shown with it.
qint64 RevenueStampAmount(const QString &amountReceived, const TotalsRow &sum);

// The amount the stamp rule counts for the receipt.
qint64 RevenueStampAmount(const ReceiptDocument &receipt);
bool RevenueStampNeeded(const ReceiptDocument &receipt);

// Whether a slip kind makes the slip a receipt: every kind that names one (it holds "領収").
bool IsReceiptSlipKind(const QString &slipKind);
// The amount the stamp rule counts for a slip: its grand total, without tax when the tax is shown.
qint64 RevenueStampAmount(const SlipDocument &slip);
// A slip of a receipt kind whose counted amount reaches the threshold.
bool RevenueStampNeeded(const SlipDocument &slip);

// The reminder given before such a document is printed; `documentKind` names it ("領収証" for the
// receipt, the slip kind for a slip), and the figure it judges: "税抜金額" when the tax was taken off
// (withoutTax), else "金額".
QString RevenueStampReminder(qint64 amount, const QString &documentKind = QStringLiteral("領収証"),
                             bool withoutTax = false);
// The reminder for a receipt about to be printed; empty when it needs no stamp.
QString RevenueStampReminder(const ReceiptDocument &receipt);
// The reminder for a slip about to be printed, naming its kind; empty when the slip needs no stamp.
QString RevenueStampReminder(const SlipDocument &slip);

// The digits of an amount as shown ("52,910", "\52,910-", "金52910也"): every digit read in order, commas
// and marks skipped. 0 when it holds none.
qint64 AmountDigits(const QString &shown);
