/*
 * Prints the product catalogue as a list, one page per call of PrintCatalogueListPage, and whole
 * documents or single pages through PrintCatalogueList. Each text is placed by setting the
 * surface's CurrentX and CurrentY and then printing, with the font fields set on the surface
 * beforehand. fittedAt shrinks a name or remark that overflows its room and then restores the list
 * size, so every later text starts again at 12 pt. PrintCatalogueList sets A4 portrait before any
 * page and ends the document after the last one.
 */
#include "print/forms/CatalogueListPrinter.h"

#include "catalogue/ProductCatalogue.h"
#include "print/surfaces/PageSurface.h"

#include <optional>

namespace {

constexpr double ListFontSize = 12.0;

void textAt(PageSurface &s, double x, double y, const QString &text)
{
    s.CurrentX = x;
    s.CurrentY = y;
    s.printText(text);
}

// A text that is wider than its room prints smaller, and lower by half its shrunk height, so that it stays
// on its line.
void fittedAt(PageSurface &s, double x, double y, double room, const QString &text)
{
    // The width is measured at the list size, so a size left over from an earlier shrink cannot
    // skew it.
    s.FontSize = ListFontSize;
    const double width = s.textWidth(text);
    if (width > room) {
        const double height = s.textHeight(text);
        // Example: a 90 mm name in 45 mm of room prints at 12 × 45 / 90 = 6 pt and moves down by
        // half of the full height × 0.5, that is a quarter of its full-size height.
        s.FontSize = ListFontSize * room / width;
        textAt(s, x, y + (height * room / width) / 2.0, text);
        s.FontSize = ListFontSize;
    } else {
        textAt(s, x, y, text);
    }
}

} // namespace

int PrintCatalogueListPage(PageSurface &surface, const ProductCatalogue &catalogue, int first,
                           const QString &fontName)
{
    surface.FontName = fontName;
    surface.FontSize = ListFontSize;
    surface.FontBold = false;
    surface.ForeColor = Qt::black;
    int printed = 0;
    // The page stops at the first slot outside 0 to ProductSlotCount − 1 or without a product, so
    // a gap ends the page; printed counts only the entries drawn.
    for (int k = 0; k < CatalogueListPageEntries; ++k) {
        const int slot = first + k;
        if (slot < 0 || slot >= ProductSlotCount)
            break;
        const std::optional<RegisteredProduct> product = catalogue.product(slot);
        if (!product)
            break;
        const QString entry = catalogue.entryText(slot);
        // Entry 0 stands at 10 mm and entry 19 at 10 + 13 × 19 = 257 mm.
        const double y = 10.0 + 13.0 * k;
        surface.FontSize = ListFontSize;
        // The first three characters of the entry text go in the number column; the rest, from
        // index 3, is the name.
        textAt(surface, 10.0, y, entry.left(3));
        fittedAt(surface, 17.0, y, 45.0, entry.mid(3));
        // Spaces pad the price on the left to 9 characters; a longer price is printed whole, not
        // cut.
        textAt(surface, 75.0, y, product->unitPrice.rightJustified(9, u' '));
        fittedAt(surface, 105.0, y, 85.0, product->remarks);
        ++printed;
    }
    return printed;
}

void PrintCatalogueList(PageSurface &surface, const ProductCatalogue &catalogue, bool all, int first,
                        const QString &fontName)
{
    surface.setPageA4(PageSurface::Orientation::Portrait);
    if (all) {
        // Starts pages at slots 0, 20, 40 … below ProductSlotCount, with NewPage after each one.
        for (int start = 0; start < ProductSlotCount; start += CatalogueListPageEntries) {
            PrintCatalogueListPage(surface, catalogue, start, fontName);
            surface.NewPage();
        }
    } else {
        // A first value outside the catalogue prints no entries, because the slot checks in
        // PrintCatalogueListPage stop at once.
        PrintCatalogueListPage(surface, catalogue, first, fontName);
    }
    surface.EndDoc();
}

QString CatalogueListDocumentName()
{
    return QStringLiteral("登録商品リスト");
}
