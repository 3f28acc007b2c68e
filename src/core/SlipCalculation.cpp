#include "core/SlipCalculation.h"

#include "core/Numbers.h"
#include "core/SlipDates.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {

// Whole values beyond the 64-bit range are held at its ends; the totals are far past printable by then and
// the overflow warning is given.
std::int64_t saturate(double value)
{
    constexpr double limit = 9223372036854775807.0; // 2^63, not representable as int64
    if (std::isnan(value))
        return 0;
    if (value >= limit)
        return std::numeric_limits<std::int64_t>::max();
    if (value <= -limit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

// bucket × rate / 100, exactly, as a whole number: cut toward zero, or rounded half away from zero.
std::int64_t exclusiveTax(std::int64_t bucket, int rate, bool roundHalfUp)
{
    // bucket × rate / 100 = (bucket / 100) × rate + (bucket % 100) × rate / 100, every part of one sign.
    const std::int64_t hundreds = bucket / 100;
    const std::int64_t rest = (bucket % 100) * rate;
    std::int64_t tax = 0;
    if (__builtin_mul_overflow(hundreds, static_cast<std::int64_t>(rate), &tax)
        || __builtin_add_overflow(tax, rest / 100, &tax))
        return (bucket < 0) != (rate < 0) ? std::numeric_limits<std::int64_t>::min()
                                          : std::numeric_limits<std::int64_t>::max();
    const std::int64_t fraction = rest % 100;
    if (roundHalfUp) {
        if (fraction >= 50 && tax < std::numeric_limits<std::int64_t>::max())
            ++tax;
        else if (fraction <= -50 && tax > std::numeric_limits<std::int64_t>::min())
            --tax;
    }
    return tax;
}

QString bucketText(std::int64_t value)
{
    return QString::number(value);
}

} // namespace

TotalsRow RateTotals(std::int64_t bucket, int rate, TaxMode mode, bool roundHalfUp)
{
    TotalsRow row;
    if (mode == TaxMode::Exclusive) {
        row.Base = PlainNumberText(static_cast<double>(bucket));
        row.Tax = PlainNumberText(static_cast<double>(exclusiveTax(bucket, rate, roundHalfUp)));
        row.Gross = PlainNumberText(LeadingNumber(row.Tax) + LeadingNumber(row.Base));
    } else {
        if (const auto exact = ExactInclusiveBase(bucket, rate))
            row.Base = PlainNumberText(static_cast<double>(*exact));
        else // beyond 15 digits the totals no longer print; keep the floating-point quotient
            row.Base = PlainNumberText(InclusiveBase(static_cast<double>(bucket) / (1.0 + rate / 100.0)));
        row.Tax = PlainNumberText(static_cast<double>(bucket) - LeadingNumber(row.Base));
        row.Gross = PlainNumberText(static_cast<double>(bucket));
    }
    return row;
}

QString RowAmountText(const QString &quantity, const QString &unitPrice)
{
    return PlainNumberText(LeadingNumber(quantity) * LeadingNumber(unitPrice));
}

QString RowAmountWarning(int row)
{
    return QString::number(row + 1) + QStringLiteral("行目の金額欄が桁数オーバーです\n正しく印刷できません");
}

QString TotalsWarning()
{
    return QStringLiteral("合計欄が桁数オーバーです\n正しく印刷できません");
}

QString RateCaption(int rate)
{
    return QString::number(rate) + QStringLiteral("%対象");
}

double InclusiveBase(double quotient)
{
    const QString text = PlainNumberText(quotient);
    const qsizetype point = text.indexOf(u'.');
    if (point < 0)
        return quotient;
    const bool negative = quotient < 0;
    double magnitude = std::trunc(std::fabs(quotient));
    if (text.contains(u'E')) {
        // Exponent form (1E+15 and more): the digit after the point is not the first decimal; round the
        // value itself by its fraction.
        if (std::fabs(quotient) - magnitude >= 0.5)
            magnitude += 1;
    } else {
        const QChar first = point + 1 < text.size() ? text.at(point + 1) : u'0';
        // The integer part as written: the text is rounded to 15 significant digits.
        magnitude = std::fabs(LeadingNumber(text.left(point)));
        if (first >= u'5')
            magnitude += 1;
    }
    return negative ? -magnitude : magnitude;
}

std::optional<std::int64_t> ExactInclusiveBase(std::int64_t gross, int rate)
{
    // 100 × gross / (100 + rate), its magnitude rounded half up, in whole numbers: no divisor is rounded.
    constexpr std::int64_t largest = 999'999'999'999'999; // 15 digits
    const int divisor = 100 + rate;
    if (gross > largest || gross < -largest || divisor <= 0)
        return std::nullopt;
    const std::int64_t scaled = (gross < 0 ? -gross : gross) * 100;
    std::int64_t base = scaled / divisor;
    if (2 * (scaled % divisor) >= divisor)
        ++base;
    return gross < 0 ? -base : base;
}

TotalsResult ComputeTotals(const SlipDocument &doc, const TaxRates &rates, bool roundHalfUp)
{
    TotalsResult result;
    std::array<std::int64_t, 2> bucket{0, 0};
    for (const SlipRow &row : doc.Rows) {
        const std::size_t b = row.ReducedRate == 1 ? 1 : 0;
        const double sum = static_cast<double>(bucket[b]) + LeadingNumber(row.Amount);
        bucket[b] = saturate(RoundHalfEven(sum));
    }
    if (!TwoRateRegime(doc.SlipDate)) {
        std::int64_t sum = 0;
        if (__builtin_add_overflow(bucket[1], bucket[0], &sum))
            sum = bucket[0] > 0 ? std::numeric_limits<std::int64_t>::max()
                                : std::numeric_limits<std::int64_t>::min();
        bucket[1] = sum;
        bucket[0] = 0;
    }
    result.bucket = bucket;
    result.overflow = bucketText(bucket[0]).size() > BucketMaxPrinted
                      || bucketText(bucket[1]).size() > BucketMaxPrinted;

    for (int k = 0; k < 2; ++k)
        result.totals[static_cast<std::size_t>(k)] =
            RateTotals(bucket[static_cast<std::size_t>(k)], rates[k], doc.TaxMode, roundHalfUp);
    TotalsRow &sum = result.totals[2];
    const TotalsRow &t0 = result.totals[0];
    const TotalsRow &t1 = result.totals[1];
    sum.Base = PlainNumberText(LeadingNumber(t0.Base) + LeadingNumber(t1.Base));
    sum.Tax = PlainNumberText(LeadingNumber(t0.Tax) + LeadingNumber(t1.Tax));
    sum.Gross = PlainNumberText(LeadingNumber(t0.Gross) + LeadingNumber(t1.Gross));
    return result;
}
