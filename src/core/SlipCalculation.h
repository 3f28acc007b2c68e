#pragma once

#include "core/SlipDocument.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The slip's arithmetic, free of any editor state: the row amount and the three totals rows.

// Row amount: leading number of the quantity times that of the unit price, in double precision.
QString RowAmountText(const QString &quantity, const QString &unitPrice);

// A row amount text longer than this does not fit the printed column.
constexpr int RowAmountMaxPrinted = 11;
// A bucket whose decimal text is longer than this does not fit the printed totals.
constexpr int BucketMaxPrinted = 14;

// "8行目の金額欄が桁数オーバーです" + line break + "正しく印刷できません" for row index 7.
QString RowAmountWarning(int row);
// "合計欄が桁数オーバーです" + line break + "正しく印刷できません".
QString TotalsWarning();

// The caption of a rate's totals row: the rate in decimal followed by "%対象" ("10%対象", "8%対象").
QString RateCaption(int rate);

struct TotalsResult
{
    std::array<TotalsRow, TotalsRowCount> totals;
    std::array<std::int64_t, 2> bucket{0, 0};
    bool overflow = false; // a bucket's text is longer than BucketMaxPrinted
};

// The three totals rows of a slip. roundHalfUp is the first tax-rounding option: the exclusive tax rounded
// half away from zero instead of cut toward zero.
TotalsResult ComputeTotals(const SlipDocument &doc, const TaxRates &rates, bool roundHalfUp);

// One rate's row from its bucket (the amounts at that rate): exclusive, the bucket is the base and the tax is
// bucket × rate / 100, cut toward zero or (roundHalfUp) rounded half away from zero; inclusive, the bucket is
// the gross and the base is ExactInclusiveBase, the tax the difference. Slips and the combined invoice that
// states its own tax both use it.
TotalsRow RateTotals(std::int64_t bucket, int rate, TaxMode mode, bool roundHalfUp);

// The inclusive base: the quotient's text rounded by its first decimal digit (5 or more rounds the magnitude
// up, less cuts the fraction), the sign kept.
double InclusiveBase(double quotient);

// The base contained in a tax-included total: gross × 100 / (100 + rate) computed exactly in whole numbers,
// its magnitude rounded half up (the first decimal 5 or more rounds up), the sign kept. Empty for totals of
// more than 15 digits.
std::optional<std::int64_t> ExactInclusiveBase(std::int64_t gross, int rate);
