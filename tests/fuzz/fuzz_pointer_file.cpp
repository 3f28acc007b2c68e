// The pointer file that names the data folder.
#include "FuzzInput.h"

#include "storage/DataPaths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    fuzz::writeInput(data, size, QStringLiteral("qvpath.txt"));
    ReadHandMadeLines(fuzz::folder() + QStringLiteral("/qvpath.txt"));
    ResolveDataRoot(fuzz::folder() + QLatin1Char('/'));
    return 0;
}
