/*
 * Copies the companions' hand-overs into the slip by calling the editor's setters in the order a
 * user would type. ApplyParcel fills rows, date and customer from the parcel slip, then lets the
 * optional gift file overwrite rows from the top, switch the tax mode and add a shipping row.
 * ApplyZipfinResult writes the postal code and may ask before replacing the address line.
 */
#include "exchange/CompanionHandOvers.h"

#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "exchange/AddressHandOver.h"
#include "exchange/ParcelData.h"
#include "exchange/ZipfinResult.h"

namespace {

// Name then leaving it, quantity and unit price (each recomputes the row amount), then the given
// amount overwrites that computed one before the key release recalculates.
void SetRow(SlipEditor &editor, int row, const ParcelRow &values, bool withRemarks)
{
    editor.setProductName(row, values.name);
    editor.productNameLeft(row);
    editor.setQuantity(row, values.quantity);
    editor.setUnitPrice(row, values.unitPrice);
    editor.setAmount(row, values.amount);
    editor.amountKeyReleased(row);
    // Without remarks the row keeps whatever remarks it already held, such as those from the
    // parcel slip.
    if (withRemarks) editor.setRemarks(row, values.remarks);
}

} // namespace

void ApplyAddressHandOver(SlipEditor &editor, const AddressHandOver &handOver)
{
    for (int i = 0; i < handOver.customerLinesRead; ++i)
        editor.setPartyLine(i, handOver.customer[static_cast<std::size_t>(i)]);
    if (handOver.honorificRead) editor.setHonorific(handOver.honorific);
}

std::int32_t ApplyParcel(SlipEditor &editor, const ParcelSlip &slip, const std::optional<ParcelGift> &gift)
{
    // The mode comes first so the recalculations while the rows fill use tax included.
    editor.setTaxMode(TaxMode::Inclusive);
    for (int r = 0; r < slip.rowsRead; ++r)
        SetRow(editor, r, slip.rows[static_cast<std::size_t>(r)], true);
    // setSlipDate settles the date, so the tax regime and its recalculation follow the imported
    // date.
    if (slip.dateRead) editor.setSlipDate(slip.date);
    for (int i = 0; i < slip.customerLinesRead; ++i)
        editor.setPartyLine(i, slip.customer[static_cast<std::size_t>(i)]);
    if (!gift || !gift->present) return 0;
    for (int r = 0; r < gift->rowsRead; ++r)
        SetRow(editor, r, gift->rows[static_cast<std::size_t>(r)], false);
    if (!gift->taxFlagRead) return 0;
    // A clear flag leaves the mode at tax included.
    if (gift->taxAdded) editor.setTaxMode(TaxMode::Exclusive);
    if (!gift->feeRead) return 0;
    constexpr int shippingRow = 6;
    const TaxRates &rates = editor.taxRates();
    // With tax added, the fee is turned into its net value for the slip date and both rates;
    // quantity 1 makes unit price and amount the same fee.
    const QString fee =
        gift->taxAdded
            ? QString::number(NetShippingFee(gift->fee, true, editor.document().SlipDate, rates[0], rates[1]))
            : gift->fee;
    SetRow(editor, shippingRow, {QStringLiteral("送料"), QStringLiteral("1"), fee, fee, {}}, false);
    // 0 means no total to check.
    return gift->expectedRead ? RoundedWholeNumber(gift->expected) : 0;
}

bool ApplyZipfinResult(SlipEditor &editor, const ZipfinResult &result, bool askBeforeReplacing)
{
    if (result.postalCode.isEmpty()) return false;
    editor.setPartyLine(0, result.postalCode);
    // The postal code was written, so this still counts as a change.
    if (result.address.isEmpty()) return true;
    const QString current = editor.document().Party[1];
    bool replace = true;
    // Asks only when the current line contains the new address and differs from it: "ABC-1"
    // holding "ABC" asks, while "XYZ" is replaced at once.
    if (askBeforeReplacing && !current.isEmpty() && current.contains(result.address) &&
        current != result.address) {
        const QString question = QStringLiteral("すでに住所が入力されています\n\n") + current +
                                 QStringLiteral("\n を\n") + result.address +
                                 QStringLiteral("\n に置き換えますか？");
        replace = prompts().ask(QStringLiteral("Zipfin-住所自動入力機能"), question, PromptIcon::Question,
                                PromptButtons::YesNoDefaultNo) == PromptAnswer::Yes;
    }
    if (replace) editor.setPartyLine(1, result.address);
    return true;
}
