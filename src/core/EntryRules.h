#pragma once

#include "core/SlipDocument.h"

#include <QString>

#include <optional>

// The rules of typing a slip without the mouse, free of any widget: the Enter path through the form, the
// slip number steps and the message field's enlargement.

// The fields the Enter key walks through. Party lines, rows and totals rows carry their index.
enum class EntryKind { Day, SlipKind, SlipNumber, Party, Honorific, ProductName, Quantity, UnitPrice, Amount,
                       Remarks, Total, Message };

struct EntryField
{
    EntryKind kind = EntryKind::Day;
    int index = 0;
    bool operator==(const EntryField &) const = default;
};

// The field that Enter in `from` moves to: date → slip kind → number → customer lines 0..3 → honorific →
// line 4 → product name of row 0 → quantity → price → amount → remarks → next row ... → remarks of the last
// live row → date. The issuer lines 5..9 lead to each other and then to the product name of row 0. Totals
// and the message have no Enter handling: none.
std::optional<EntryField> NextOnEnter(EntryField from, RowLayout layout);

// Down in the slip number: one more, the last six characters of "000000" and the plain number (999999 wraps
// to 000000). Up: one less, "000000" pattern. Either way a result below 1 becomes "000000".
QString SlipNumberStep(const QString &slipNumber, bool down);

// The message field grows on focus: it moves up by MessageLift and gets that much taller; on leaving it it
// returns to its remembered top with the resting height.
constexpr double MessageLift = 7.0;
constexpr double MessageRestingHeight = 4.763;
