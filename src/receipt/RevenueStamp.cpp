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

qint64 RevenueStampAmount(const ReceiptDocument &receipt)
{
    const qint64 amount = AmountDigits(receipt.Amount);
    const TotalsRow &sum = receipt.Totals[TotalsRowCount - 1];
    const qint64 tax = AmountDigits(sum.Tax);
    if (tax <= 0) return amount;
    // The tax is shown: the stamp counts the amount without it. The base of the totals is that amount
    // when the receipt is for the whole total; otherwise the tax is taken off the amount received.
    const qint64 base = AmountDigits(sum.Base);
    const qint64 gross = AmountDigits(sum.Gross);
    if (gross == amount && base > 0) return base;
    return amount - tax;
}

bool RevenueStampNeeded(const ReceiptDocument &receipt)
{
    return RevenueStampAmount(receipt) >= RevenueStampThreshold;
}

QString RevenueStampReminder(qint64 amount)
{
    return QStringLiteral("この領収証の金額（%1円）は5万円以上です。\n"
                          "収入印紙を貼り、割印（消印）をしてからお渡しください。\n"
                          "印刷される点線の枠「収入印紙」が貼る場所です。")
        .arg(QLocale(QLocale::Japanese, QLocale::Japan).toString(amount));
}
