// The settings file.
#include "FuzzInput.h"

#include "storage/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    SettingsFile settings;
    // The run only has to read the bytes and end; the filled settings are not checked.
    ReadSettings(fuzz::writeInput(data, size), settings);
    return 0;
}
