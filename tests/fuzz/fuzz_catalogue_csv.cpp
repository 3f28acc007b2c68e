// A product list imported from CSV (into a catalogue folder of its own).
#include "FuzzInput.h"

#include "catalogue/CatalogueCsv.h"
#include "catalogue/ProductCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    ProductCatalogue catalogue;
    catalogue.setFolder(fuzz::folder() + QStringLiteral("/catalogue"));
    static const bool made = catalogue.createEmpty();
    (void)made;
    catalogue.reload();
    ImportSummary(ImportProductCsv(catalogue, fuzz::writeInput(data, size, QStringLiteral("products.csv"))));
    return 0;
}
