#pragma once

#include <QString>

class PageSurface;
class ProductCatalogue;

// The printed list of the product catalogue: 20 products an A4 page at 12 pt, entry k of a page on the line
// y = 10 + 13 k mm: the number at x 10, the name (with its "※") at 17 shrunk to fit 45 mm, the unit price
// at 75 right-aligned to 9 characters, the remarks at 105 shrunk to fit 85 mm. No print position
// adjustment applies.

constexpr int CatalogueListPageEntries = 20;

// Prints entries first ... first + 19 of the catalogue's list, as far as they exist. An entry whose file
// cannot be read ends the page there. Returns the number of entries printed.
int PrintCatalogueListPage(PageSurface &surface, const ProductCatalogue &catalogue, int first,
                           const QString &fontName);

// The whole list (all == true: every page, 50 with the full catalogue, no blank sheet after the last) or
// the one page that starts at first. Sets A4 portrait and ends the document.
void PrintCatalogueList(PageSurface &surface, const ProductCatalogue &catalogue, bool all, int first,
                        const QString &fontName);

// The document name of the list (the PDF printer names its file after it).
QString CatalogueListDocumentName();
