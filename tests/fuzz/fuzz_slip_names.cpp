// The slip-name file in the program folder.
#include "FuzzInput.h"

#include "storage/SlipNames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    fuzz::writeInput(data, size, SlipNameFileName());
    LoadSlipNameFile(fuzz::folder() + QStringLiteral("/no-such-root/"), fuzz::folder());
    return 0;
}
