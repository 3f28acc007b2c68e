#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// Tax is added to the row amounts (外税) or contained in them (内税). The number is what slip files store.
enum class TaxMode : int { Exclusive = 0, Inclusive = 1 };

// Row layouts of the slip page. The number is what slip and settings files store.
enum class RowLayout : int { HalfSheet7 = 0, FullSheet28 = 1, ThirdSheet7 = 2 };

constexpr int SlipRowCount = 28;
constexpr int PartyLineCount = 10;
constexpr int TotalsRowCount = 3;

// Indexes of the rows that a layout uses: 0..6 for the 7-row layouts, 0..27 for the full sheet.
constexpr int LiveRows(RowLayout layout)
{
    return layout == RowLayout::FullSheet28 ? SlipRowCount : 7;
}

// Percentages: element 0 is the standard rate, element 1 the reduced rate.
struct TaxRates
{
    std::array<std::int16_t, 2> rate{10, 8};
    std::int16_t operator[](int k) const { return rate[static_cast<std::size_t>(k)]; }
};

// One item row. Every field is held as the text the screen shows.
struct SlipRow
{
    QString ProductName;
    QString Quantity;
    QString UnitPrice;
    QString Amount;
    QString Remarks;
    int ReducedRate = 0; // 1 = taxed at the reduced rate

    bool operator==(const SlipRow &) const = default;
};

// Lines 0..4 are the customer (納品先), lines 5..9 the issuer (納品元).
struct PartyBlock
{
    std::array<QString, PartyLineCount> line;

    QString &operator[](int i) { return line[static_cast<std::size_t>(i)]; }
    const QString &operator[](int i) const { return line[static_cast<std::size_t>(i)]; }
    bool operator==(const PartyBlock &) const = default;

    static constexpr int CustomerPostalCode = 0;
    static constexpr int CustomerAddress1 = 1;
    static constexpr int CustomerAddress2 = 2;
    static constexpr int CustomerName = 3;
    static constexpr int CustomerLastLine = 4; // the telephone number
    static constexpr int IssuerFirst = 5;
    static constexpr int IssuerName = 8;
    static constexpr int IssuerLastLine = 9;
};

// k = 0 standard rate, k = 1 reduced rate, k = 2 the sum of both.
struct TotalsRow
{
    QString Base;
    QString Tax;
    QString Gross;

    bool operator==(const TotalsRow &) const = default;
};

// The current slip: a titled form with parties, number, date, 28 rows, three totals rows and a message.
struct SlipDocument
{
    QString SlipKind;
    QString SlipNumber;
    QString SlipDate;
    QString Honorific;
    PartyBlock Party;
    std::array<SlipRow, SlipRowCount> Rows;
    ::TaxMode TaxMode = ::TaxMode::Inclusive;
    RowLayout Layout = RowLayout::HalfSheet7;
    std::array<TotalsRow, TotalsRowCount> Totals;
    QString Message;

    SlipRow &row(int i) { return Rows[static_cast<std::size_t>(i)]; }
    const SlipRow &row(int i) const { return Rows[static_cast<std::size_t>(i)]; }
    TotalsRow &totals(int k) { return Totals[static_cast<std::size_t>(k)]; }
    const TotalsRow &totals(int k) const { return Totals[static_cast<std::size_t>(k)]; }

    bool operator==(const SlipDocument &) const = default;
};

// The fixed slip kinds, first in the slip-kind list, in this order.
QStringList FixedSlipKinds();
// The honorifics of the customer name, in list order; the first is the default.
QStringList Honorifics();
