// A recipient record of an address group.
#include "FuzzInput.h"

#include "core/SlipDocument.h"
#include "storage/GroupList.h"

// Each run writes the input as one group entry and reads it back as the customer of a slip.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    const QString entry = QStringLiteral("■宛先");
    // The input is saved under the entry name itself, so the reader below finds it under that name
    // in the process folder.
    fuzz::writeInput(data, size, entry);
    PartyBlock party;
    FillCustomerFromGroup(party, fuzz::folder(), entry);
    return 0;
}
