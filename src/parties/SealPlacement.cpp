/*
 * Puts the seal box at the issuer lines' lower right and narrows the lines it overlaps, all in
 * millimetres.
 */
#include "parties/SealPlacement.h"

SealPlacement PlaceSeal(const IssuerLines &lines, double sealWidth, double sealHeight)
{
    SealPlacement p;
    if (sealWidth <= 0 || sealHeight <= 0)
        return p;
    p.shown = true;
    // A 20 mm seal starts at left + 31.065; a 60 mm one, wider than the lines, starts at left +
    // 25.5325.
    p.left = sealWidth > IssuerFullWidth ? lines.left + IssuerHalfWidth : lines.left + IssuerFullWidth - sealWidth;
    const std::size_t last = IssuerLineCount - 1;
    p.top = lines.top[last] + lines.height[last] - sealHeight;
    const double narrowed = sealWidth < IssuerFullWidth ? IssuerFullWidth - sealWidth : IssuerHalfWidth;
    for (std::size_t i = 0; i < IssuerLineCount; ++i) {
        const double bottom = lines.top[i] + lines.height[i];
        p.lineWidth[i] = bottom > p.top ? narrowed : IssuerFullWidth;
    }
    return p;
}
