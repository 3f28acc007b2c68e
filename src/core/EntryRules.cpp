/*
 * Computes keyboard movement through the slip form as pure functions of their inputs: which field
 * Enter leads to, and how the slip number steps up and down.
 */
#include "core/EntryRules.h"

#include "core/NumberFormat.h"
#include "core/Numbers.h"

std::optional<EntryField> NextOnEnter(EntryField from, RowLayout layout)
{
    const int i = from.index;
    switch (from.kind) {
    case EntryKind::Day: return EntryField{EntryKind::SlipKind, 0};
    case EntryKind::SlipKind: return EntryField{EntryKind::SlipNumber, 0};
    case EntryKind::SlipNumber: return EntryField{EntryKind::Party, 0};
    case EntryKind::Party:
        // The customer name goes to the honorific first, and the honorific leads back to the last
        // customer line. The last customer line and the last issuer line both jump to the first
        // product row.
        if (i == PartyBlock::CustomerName)
            return EntryField{EntryKind::Honorific, 0};
        if (i == PartyBlock::CustomerLastLine || i == PartyBlock::IssuerLastLine)
            return EntryField{EntryKind::ProductName, 0};
        // Any other party index outside 0..PartyLineCount-1 has no next field.
        if (i < 0 || i >= PartyLineCount)
            return std::nullopt;
        return EntryField{EntryKind::Party, i + 1};
    case EntryKind::Honorific: return EntryField{EntryKind::Party, PartyBlock::CustomerLastLine};
    case EntryKind::ProductName: return EntryField{EntryKind::Quantity, i};
    case EntryKind::Quantity: return EntryField{EntryKind::UnitPrice, i};
    case EntryKind::UnitPrice: return EntryField{EntryKind::Amount, i};
    case EntryKind::Amount: return EntryField{EntryKind::Remarks, i};
    case EntryKind::Remarks:
        // The last live row depends on the layout. With 3 live rows, Remarks of row 2 wraps to the
        // date, while Remarks of row 1 goes to the product name of row 2.
        if (i >= LiveRows(layout) - 1)
            return EntryField{EntryKind::Day, 0};
        return EntryField{EntryKind::ProductName, i + 1};
    case EntryKind::Total:
    case EntryKind::Message: return std::nullopt;
    }
    return std::nullopt;
}

QString SlipNumberStep(const QString &slipNumber, bool down)
{
    QString text;
    if (down) {
        // Example: "000123" down gives 124, so "000124". "999999" down gives "0000001000000", and
        // its last six characters are "000000".
        const double n = LeadingNumber(slipNumber) + 1;
        text = QString(QStringLiteral("000000") + PlainNumberText(n)).right(6);
    } else {
        text = FormatSixDigits(LeadingNumber(slipNumber) - 1);
    }
    // Up from "000000" gives -1, formatted as "-000001", which reads as -1 and is reset here. Up
    // from "000001" gives 0, which also ends as "000000".
    if (LeadingNumber(text) < 1)
        text = QStringLiteral("000000");
    return text;
}
