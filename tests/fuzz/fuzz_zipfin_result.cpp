// The postal-code companion's result.
#include "FuzzInput.h"

#include "core/SlipDocument.h"
#include "exchange/ZipfinResult.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    // ReadZipfinResult reads from a path, so the bytes go into the process's input file first.
    const QString path = fuzz::writeInput(data, size);
    ReadZipfinResult(path);
    return 0;
}
