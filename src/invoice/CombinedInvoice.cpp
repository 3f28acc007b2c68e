/*
 * Builds the invoice window's default captions and grid headings, and derives the texts it prints
 * or shows: the month number, the issue-date line, the tax-basis wording, the billed amount and
 * the reduced-rate note.
 */
#include "invoice/CombinedInvoice.h"

#include "core/Numbers.h"
#include "core/SlipCalculation.h"
#include "core/SlipDates.h"

int CombinedInvoice::monthNumber() const
{
    const double m = LeadingNumber(Month);
    // Only a whole number from 1 to 12 counts, so a leading value of 13 or 2.5 gives 0.
    return m >= 1 && m <= 12 && m == static_cast<int>(m) ? static_cast<int>(m) : 0;
}

std::array<QString, InvoiceLabelCount> CombinedInvoice::DefaultInvoiceCaptions(const TaxRates &rates)
{
    using namespace InvoiceSlot;
    std::array<QString, InvoiceLabelCount> c;
    c[CarriedForward] = QStringLiteral("繰越額");
    c[Purchases] = QStringLiteral("今回お買上額(税込)");
    c[TaxOfWhich] = QStringLiteral("(うち消費税)");
    c[Billed] = QStringLiteral("今回ご請求額");
    c[ClosingMonth] = QStringLiteral("締分");
    c[PostalMark] = QStringLiteral("〒");
    c[TaxColumn] = QStringLiteral("消費税額");
    c[BaseColumn] = QStringLiteral("本　 体");
    c[GrossColumn] = QStringLiteral("税　 込");
    // Slots 4 and 10 stay empty here; HandOverToInvoice later fills slot 10 through
    // ReducedRateCaption.
    c[FirstRate] = RateCaption(rates[0]);
    c[SecondRate] = RateCaption(rates[1]);
    c[Total] = QStringLiteral("合　 計");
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
    // A date ParseSlipDate accepts is rewritten with unpadded numbers, so a parsed 3 March shows
    // month and day as 3; any other text is kept as typed, trimmed.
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
    // The one-line form is the two lines joined with nothing between, so their wording always
    // changes together.
    return TaxBasisLines(basis).join(QString());
}

QString InvoiceMonthText(int month)
{
    return QString::number(month) + QStringLiteral("月");
}

QString BilledAmount(const QString &carried, const QString &purchases)
{
    // Tax is not added: carried 500 and purchases 1200 give 1700.
    return PlainNumberText(LeadingNumber(carried) + LeadingNumber(purchases));
}

QString ReducedRateCaption(const TaxRates &rates, int todayYear, int month)
{
    // Only a year before 2020 with a month from 1 to 9 drops the note; month 0, from an unreadable
    // Month, still gets it.
    if (todayYear < 2020 && month >= 1 && month <= 9) return {};
    return QStringLiteral("※軽減税率(") + QString::number(rates[1]) + QStringLiteral("%)適用商品");
}
