// A product file of the catalogue.
#include "FuzzInput.h"

#include "catalogue/ProductCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    // The products folder is made once per process; each later run only replaces the one file in
    // it.
    static const bool made = QDir().mkpath(fuzz::folder() + QStringLiteral("/products"));
    (void)made;
    // Removing the last input first means that a failed write leaves no file, not the previous
    // run's bytes.
    QFile::remove(fuzz::folder() + QStringLiteral("/products/001 商品"));
    fuzz::writeInput(data, size, QStringLiteral("products/001 商品"));
    ProductCatalogue catalogue;
    // The catalogue is made fresh for each run, so nothing it read for one input is kept for the
    // next.
    catalogue.setFolder(fuzz::folder() + QStringLiteral("/products"));
    catalogue.product(1);
    catalogue.entryTexts();
    return 0;
}
