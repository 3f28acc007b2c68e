#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The parcel companion's two files.
//
// "fromPV.sys" (19 lines, every value unescaped): rows 1 and 2 as five lines each (name, quantity, unit
// price, amount, remarks); 11 the slip date; 12 unused; 13, 14 skipped; 15-19 customer lines 0-4.
//
// "pm_gift.sys" (34 lines): rows 1-6 as five lines each (name, quantity, unit price, amount, one line
// skipped); 31 skipped; 32 the tax flag (non-empty and not 0: tax is added to the prices); 33 the
// shipping fee including tax; 34 the expected grand total.

struct ParcelRow
{
    QString name, quantity, unitPrice, amount, remarks;
};

struct ParcelSlip
{
    bool present = false;
    std::array<ParcelRow, 2> rows;
    int rowsRead = 0;
    bool dateRead = false;
    QString date;
    std::array<QString, 5> customer;
    int customerLinesRead = 0;
    QString problem; // why reading stopped early (Japanese)
};

struct ParcelGift
{
    bool present = false;
    std::array<ParcelRow, 6> rows; // remarks unused
    int rowsRead = 0;
    bool taxFlagRead = false;
    bool taxAdded = false;
    bool feeRead = false;
    QString fee;
    bool expectedRead = false;
    QString expected;
    QString problem;
};

ParcelSlip ReadParcelSlip(const QString &path);
ParcelGift ReadParcelGift(const QString &path);

// The shipping row's unit price: with tax added, the fee including tax divided by (1 + rate/100) in exact
// whole-number arithmetic (100 × fee / (100 + rate)), rounded to a whole number with halves to the even
// neighbour; the rate is the standard rate in the two-rate regime (a slip dated from 2019/10/01 on) and the
// reduced rate otherwise. With tax included, the fee's value unchanged. Fees of more than 15 digits or a
// fractional part beyond two decimals are taken rounded to hundredths.
std::int64_t NetShippingFee(const QString &feeText, bool taxAdded, const QString &slipDate, int standardRate,
                            int reducedRate);

// A text's value rounded to a whole number, halves to the even neighbour, held within 32 bits.
std::int32_t RoundedWholeNumber(const QString &text);
