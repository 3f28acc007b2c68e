// The label file that renames captions.
#include "FuzzInput.h"

#include "storage/LabelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    ReadLabelFile(fuzz::writeInput(data, size));
    return 0;
}
