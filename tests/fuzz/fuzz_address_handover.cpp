// The address hand-over from the address companion.
#include "FuzzInput.h"

#include "core/SlipDocument.h"
#include "exchange/AddressHandOver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    const QString path = fuzz::writeInput(data, size);
    ReadAddressHandOver(path);
    return 0;
}
