// Slip files of every format version.
#include "FuzzInput.h"

#include "core/SlipDocument.h"
#include "storage/SlipFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    SlipDocument doc;
    ReadSlipFile(fuzz::writeInput(data, size), doc);
    return 0;
}
