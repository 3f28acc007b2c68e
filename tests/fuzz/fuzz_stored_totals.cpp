// The stored totals of the totals window.
#include "FuzzInput.h"

#include "core/SlipDocument.h"
#include "totals/StoredTotals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    const QString path = fuzz::writeInput(data, size);
    ReadStoredTotals(path);
    return 0;
}
