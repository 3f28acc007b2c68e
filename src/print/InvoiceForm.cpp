/*
 * Fills invoice print options: SetInvoiceSeal stores a seal picture and places it against the
 * issuer lines, and InvoicePrintOptionsFrom copies the settings an invoice shares with slip
 * printing.
 */
#include "print/InvoiceForm.h"

#include "parties/SealPlacement.h"
#include "print/PageSurface.h"
#include "print/SlipPrintOptions.h"

void SetInvoiceSeal(InvoicePrintOptions &options, const QImage &seal)
{
    options.seal = seal;
    // A null seal leaves sealLeft and sealTop as they were.
    if (seal.isNull()) return;
    // The issuer lines Text1(5..9) of the invoice window: one line of their font each.
    IssuerLines lines;
    lines.left = InvoiceForm::Party[PartyBlock::IssuerFirst].x;
    for (std::size_t k = 0; k < IssuerLineCount; ++k) {
        lines.top[k] = InvoiceForm::Party[PartyBlock::IssuerFirst + k].y;
        // Converts points to millimetres and adds half a millimetre: 10.5 pt gives 10.5 × 25.4 /
        // 72 ≈ 3.70, then 4.20.
        lines.height[k] = options.fonts.party[PartyBlock::IssuerFirst + k].size * 25.4 / 72.0 + 0.5;
    }
    const SealPlacement place =
        PlaceSeal(lines, PageSurface::pictureWidthMm(seal), PageSurface::pictureHeightMm(seal));
    options.sealLeft = place.left;
    options.sealTop = place.top;
}

InvoicePrintOptions InvoicePrintOptionsFrom(const SlipPrintOptions &slip)
{
    InvoicePrintOptions o;
    // The invoice's second copy follows the first entry of the slip's copies.
    o.secondCopy = slip.copies[0];
    o.ruleColour = slip.ruleColour;
    o.whiteRuleTextColor = slip.whiteRuleTextColor;
    o.verticalAdjust = slip.verticalAdjust;
    o.horizontalAdjust = slip.horizontalAdjust;
    o.suppressTelephone = slip.suppressTelephone;
    o.currencyMark = slip.currencyMark;
    o.fonts = slip.fonts;
    o.registrationNumber = slip.registrationNumber;
    return o;
}
