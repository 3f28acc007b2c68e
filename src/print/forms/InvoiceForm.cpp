/*
 * Derives the invoice's print settings. The issuer lines' places and heights come from the form
 * points and the party fonts, a seal is placed beside those lines, and the other settings are
 * copied from the slip's. SetInvoiceSeal measures the lines with options.fonts, so the fonts must
 * already be in the options when it is called.
 */
#include "print/forms/InvoiceForm.h"

#include "parties/SealPlacement.h"
#include "print/forms/SealGeometry.h"
#include "print/forms/SlipPrintOptions.h"

IssuerLines InvoiceIssuerLines(const SlipFormFonts &fonts)
{
    IssuerLines lines;
    lines.left = InvoiceForm::Party[PartyBlock::IssuerFirst].x;
    for (std::size_t k = 0; k < IssuerLineCount; ++k) {
        lines.top[k] = InvoiceForm::Party[PartyBlock::IssuerFirst + k].y;
        // Example: a 10.5 pt font gives 10.5 × 25.4 / 72 ≈ 3.70 mm, plus 0.5 makes 4.20 mm.
        lines.height[k] = fonts.party[PartyBlock::IssuerFirst + k].size * 25.4 / 72.0 + 0.5;
    }
    return lines;
}

void SetInvoiceSeal(InvoicePrintOptions &options, const QImage &seal)
{
    options.seal = seal;
    // A null image removes the seal and leaves sealLeft and sealTop as they were.
    if (seal.isNull()) return;
    const QSizeF size = SealSizeMm(seal);
    const SealPlacement place = PlaceSeal(InvoiceIssuerLines(options.fonts), size.width(), size.height());
    options.sealLeft = place.left;
    options.sealTop = place.top;
}

InvoicePrintOptions InvoicePrintOptionsFrom(const SlipPrintOptions &slip)
{
    // Title, breakdown, month size and seal keep their defaults; only the slip's own settings are
    // copied.
    InvoicePrintOptions o;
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
