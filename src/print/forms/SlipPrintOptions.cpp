/*
 * Builds the designed captions with the slip's rates and stores a seal in the options, placed
 * beside the slip sheet's issuer lines.
 */
#include "print/forms/SlipPrintOptions.h"

#include "core/SlipCalculation.h"
#include "parties/SealPlacement.h"
#include "print/forms/SealGeometry.h"

std::array<QString, SlipLabelCount> DefaultSlipLabelCaptions(const TaxRates &rates)
{
    std::array<QString, SlipLabelCount> c;
    c[0] = QStringLiteral("品　　　　名");
    c[1] = QStringLiteral("数　量");
    c[2] = QStringLiteral("単　価");
    c[3] = QStringLiteral("金　　額");
    c[4] = QStringLiteral("備　　考");
    // rates[1] is the reduced rate, also used for caption 15. Slots 5, 12 and 13 stay empty.
    c[6] = QStringLiteral("※軽減税率(") + QString::number(rates[1]) + QStringLiteral("%)適用商品");
    c[7] = QStringLiteral("消費税額");
    c[8] = QStringLiteral("本　 体");
    c[9] = QStringLiteral("税　 込");
    c[10] = QStringLiteral("〒");
    c[11] = QStringLiteral("伝票No");
    c[14] = RateCaption(rates[0]);
    c[15] = RateCaption(rates[1]);
    c[16] = QStringLiteral("合　 計");
    return c;
}

void SetSlipSeal(SlipPrintOptions &options, const QImage &seal)
{
    options.seal = seal;
    // A null picture keeps the earlier sealLeft and sealTop; only sealShown is cleared.
    if (seal.isNull()) {
        options.sealShown = false;
        return;
    }
    // The placement is in slip sheet millimetres at the seal's real size. Shrinking to fit the
    // page happens later, in SealOnPage.
    const IssuerLines lines = IssuerLinesOf(SlipFormGeometry::Party);
    const QSizeF size = SealSizeMm(seal);
    const SealPlacement place = PlaceSeal(lines, size.width(), size.height());
    options.sealShown = place.shown;
    options.sealLeft = place.left;
    options.sealTop = place.top;
}
