// The printing order of an address group.
#include "FuzzInput.h"

#include "core/SlipDocument.h"
#include "exchange/AddressHandOver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    const QString path = fuzz::writeInput(data, size);
    ReadPrintingOrder(path, size > 0 ? int(data[0] % 64) : 0);
    return 0;
}
