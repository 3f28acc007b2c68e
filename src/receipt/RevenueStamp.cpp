#include "receipt/RevenueStamp.h"

#include "receipt/ReceiptDocument.h"

#include <QLocale>

qint64 AmountDigits(const QString &shown)
{
    qint64 value = 0;
    bool negative = false;
    for (const QChar c : shown) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            if (value < 100000000000000LL) value = value * 10 + (c.unicode() - u'0');
        } else if (c == QLatin1Char('.')) {
            break; // yen amounts carry no fraction worth counting
        } else if (c == QLatin1Char('-') && value == 0) {
            negative = true;
        }
    }
    // A trailing "-" is the receipt's end mark, not a sign: only a leading one counts.
    return negative && shown.trimmed().startsWith(QLatin1Char('-')) ? -value : value;
}

qint64 RevenueStampAmount(const QString &amountReceived, const TotalsRow &sum)
{
    const qint64 amount = AmountDigits(amountReceived);
    const qint64 tax = AmountDigits(sum.Tax);
    if (tax <= 0) return amount;
    // The tax is shown: the stamp counts the amount without it. The base of the totals is that amount
    // when the document is for the whole total; otherwise the tax is taken off the amount received.
    const qint64 base = AmountDigits(sum.Base);
    const qint64 gross = AmountDigits(sum.Gross);
    if (gross == amount && base > 0) return base;
    return amount - tax;
}

qint64 RevenueStampAmount(const ReceiptDocument &receipt)
{
    return RevenueStampAmount(receipt.Amount, receipt.Totals[TotalsRowCount - 1]);
}

bool RevenueStampNeeded(const ReceiptDocument &receipt)
{
    return RevenueStampAmount(receipt) >= RevenueStampThreshold;
}

bool IsReceiptSlipKind(const QString &slipKind)
{
    return slipKind.contains(QStringLiteral("領収"));
}

qint64 RevenueStampAmount(const SlipDocument &slip)
{
    const TotalsRow &sum = slip.Totals[TotalsRowCount - 1];
    return RevenueStampAmount(sum.Gross, sum);
}

bool RevenueStampNeeded(const SlipDocument &slip)
{
    return IsReceiptSlipKind(slip.SlipKind) && RevenueStampAmount(slip) >= RevenueStampThreshold;
}

namespace {

// Whether the rule counted the amount without its tax: the document shows a tax amount.
bool countedWithoutTax(const TotalsRow &sum)
{
    return AmountDigits(sum.Tax) > 0;
}

} // namespace

QString RevenueStampReminder(const SlipDocument &slip)
{
    return RevenueStampNeeded(slip) ? RevenueStampReminder(RevenueStampAmount(slip), slip.SlipKind,
                                                           countedWithoutTax(slip.Totals[TotalsRowCount - 1]))
                                    : QString();
}

QString RevenueStampReminder(const ReceiptDocument &receipt)
{
    return RevenueStampNeeded(receipt)
               ? RevenueStampReminder(RevenueStampAmount(receipt), QStringLiteral("領収証"),
                                      countedWithoutTax(receipt.Totals[TotalsRowCount - 1]))
               : QString();
}

QString RevenueStampReminder(qint64 amount, const QString &documentKind, bool withoutTax)
{
    return QStringLiteral("この%1の%2 %3円 は5万円以上です。\n"
                          "収入印紙を貼り、消印してください。\n"
                          "点線の枠に収入印紙を貼ってください。")
        .arg(documentKind.trimmed(), withoutTax ? QStringLiteral("税抜金額") : QStringLiteral("金額"),
             QLocale(QLocale::Japanese, QLocale::Japan).toString(amount));
}
