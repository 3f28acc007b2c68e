#include "invoice/CombinedInvoice.h"

#include "core/Numbers.h"
#include "core/SlipCalculation.h"
#include "core/SlipDates.h"

int CombinedInvoice::monthNumber() const
{
    const double m = LeadingNumber(Month);
    return m >= 1 && m <= 12 && m == static_cast<int>(m) ? static_cast<int>(m) : 0;
}

std::array<QString, InvoiceLabelCount> CombinedInvoice::DefaultInvoiceCaptions(const TaxRates &rates)
{
    std::array<QString, InvoiceLabelCount> c;
    c[0] = QStringLiteral("繰越額");
    c[1] = QStringLiteral("今回お買上額(税込)");
    c[2] = QStringLiteral("(うち消費税)");
    c[3] = QStringLiteral("今回ご請求額");
    c[5] = QStringLiteral("締分");
    c[6] = QStringLiteral("〒");
    c[7] = QStringLiteral("消費税額");
    c[8] = QStringLiteral("本　 体");
    c[9] = QStringLiteral("税　 込");
    c[14] = RateCaption(rates[0]);
    c[15] = RateCaption(rates[1]);
    c[16] = QStringLiteral("合　 計");
    return c;
}

std::array<QString, InvoiceGridColumns> CombinedInvoice::DefaultGridHeadings()
{
    return {QStringLiteral("日付"), QStringLiteral("伝票No"), QStringLiteral("品名"), QString(),
            QStringLiteral("数量"), QStringLiteral("単価"),   QStringLiteral("金額"), QString()};
}

QString IssueDateLine(const QString &issueDate)
{
    if (issueDate.trimmed().isEmpty()) return {};
    const std::optional<QDate> date = ParseSlipDate(issueDate);
    return QStringLiteral("発行日 ") +
           (date ? QStringLiteral("%1年%2月%3日").arg(date->year()).arg(date->month()).arg(date->day())
                 : issueDate.trimmed());
}

QStringList TaxBasisLines(InvoiceTaxBasis basis)
{
    if (basis == InvoiceTaxBasis::Slips)
        return {QStringLiteral("消費税額は各納品書の"), QStringLiteral("消費税額の合計です")};
    return {QStringLiteral("消費税額は税率ごとの"), QStringLiteral("合計額から計算しています")};
}

QString TaxBasisLine(InvoiceTaxBasis basis)
{
    return TaxBasisLines(basis).join(QString());
}

QString InvoiceMonthText(int month)
{
    return QString::number(month) + QStringLiteral("月");
}

QString BilledAmount(const QString &carried, const QString &purchases)
{
    return PlainNumberText(LeadingNumber(carried) + LeadingNumber(purchases));
}

QString ReducedRateCaption(const TaxRates &rates, int todayYear, int month)
{
    if (todayYear < 2020 && month >= 1 && month <= 9) return {};
    return QStringLiteral("※軽減税率(") + QString::number(rates[1]) + QStringLiteral("%)適用商品");
}
