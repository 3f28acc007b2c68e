// The parcel companion's gift file.
#include "FuzzInput.h"

#include "core/SlipDocument.h"
#include "exchange/ParcelData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    // ReadParcelGift takes a path, so the bytes first go into the process's input file.
    const QString path = fuzz::writeInput(data, size);
    ReadParcelGift(path);
    return 0;
}
