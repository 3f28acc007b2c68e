#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class SlipEditor;
struct AddressHandOver;
struct ParcelGift;
struct ParcelSlip;
struct ZipfinResult;

// What the hand-overs from the companions do to the slip. Every field is set through the editor, so each
// runs its change handling and the slip is recalculated as it fills.

// The customer lines and the honorific of an address hand-over (as far as they were read).
void ApplyAddressHandOver(SlipEditor &editor, const AddressHandOver &handOver);

// The parcel import: tax included, rows 1 and 2, the date and the customer from "fromPV.sys"; then, when
// "pm_gift.sys" was there, rows 1 to 6 from it, tax added when its flag says so, and the shipping row 7
// ("送料", 1, the net fee). Returns the expected grand total (0 = nothing to check) once the gift file was
// read to its last line.
std::int32_t ApplyParcel(SlipEditor &editor, const ParcelSlip &slip, const std::optional<ParcelGift> &gift);

// The postal-code search result: the postal code into customer line 0; the address into line 1. When
// askBeforeReplacing and line 1 holds a longer address that contains the new one, the user is asked
// (titled "Zipfin-住所自動入力機能", No by default) before it is replaced. False when the result was
// empty (nothing changed).
bool ApplyZipfinResult(SlipEditor &editor, const ZipfinResult &result, bool askBeforeReplacing);
