#pragma once

#include <cstddef>

// The slip form's caption slots. The label file addresses them by these numbers, so they are data.
namespace SlipSlot {
constexpr std::size_t ProductName = 0, Quantity = 1, UnitPrice = 2, Amount = 3, Remarks = 4;
constexpr std::size_t RightEdge = 5;        // the hidden right-edge marker of the item table
constexpr std::size_t ReducedRateNote = 6;  // "※軽減税率(8%)適用商品"
constexpr std::size_t TaxColumn = 7, BaseColumn = 8, GrossColumn = 9; // the totals block's column headers
constexpr std::size_t PostalMark = 10, SlipNumber = 11;
constexpr std::size_t Unused = 12;        // no field and no caption
constexpr std::size_t TaxModeLine = 13;     // the tax-mode note, set for the printout only
constexpr std::size_t FirstRate = 14, SecondRate = 15, Total = 16; // the totals block's row captions
} // namespace SlipSlot
