#pragma once

#include <QString>

#include <optional>

// The rules of the product picker, which fills an item row of the slip from the catalogue.

// What a picked product writes into its row.
struct PickedRow
{
    QString name;      // the entry's text (number and name), the mark removed; without the number when asked
    QString unitPrice; // PlainNumberText of the leading number of the price line
    QString remarks;   // the remarks line unchanged
    bool reducedRate = false;
};

// entryText: the list entry (file name) of the product; priceLine and remarksLine: lines 1 and 2 of its
// file. A marked product ticks the row's reduced-rate box only on a slip of the two-rate regime (dated
// from 2019/10/01 on); before that the mark is dropped and the box stays clear. omitNumber (the option
// "商品Noを商品名欄に転記しない") leaves the three-digit number out of the name.
PickedRow PickedProductRow(const QString &entryText, const QString &priceLine, const QString &remarksLine,
                           const QString &slipDate, bool omitNumber);

// The slot called up by typing a product number as the product name (line breaks already removed):
// exactly three characters whose leading number, rounded, is 1 to 999, or that begin with "0". "007" calls
// slot 7, "0ab" slot 0; "7", "1000", "abc" and "-12" call nothing.
std::optional<int> SlotCalledByName(const QString &productName);

// The entry preselected when the picker opens on a row: the leading number of the name's first three
// characters, rounded; nothing when that lies outside 000 to 999. A name without a number preselects 000.
std::optional<int> PreselectedSlot(const QString &productName);

// The picker's top on the slip page (mm): below the row, or above it when the list would reach past the
// page's bottom.
double PickerTop(double rowTop, double rowHeight, double listHeight, double pageHeight);

// The scroll value (mm) that keeps a row inside the visible band of the scrolled slip page. rowTop is the
// row's top on screen, in the same units as the band; the last row scrolls to the maximum. A row above
// the band scrolls back until its top reaches the band's top, a row below it scrolls on until its bottom
// reaches the band's bottom. The result stays within 0 to maximum.
int ScrollValueForRow(bool lastRow, int value, int maximum, double rowTop, double rowHeight, double bandTop,
                      double bandBottom);
