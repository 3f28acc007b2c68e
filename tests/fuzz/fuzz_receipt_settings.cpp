// The receipt settings file.
#include "FuzzInput.h"

#include "receipt/ReceiptSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    ReceiptSettings settings;
    // The filled settings are not checked; the run only has to read the written bytes and end.
    ReadReceiptSettings(fuzz::writeInput(data, size), settings);
    return 0;
}
