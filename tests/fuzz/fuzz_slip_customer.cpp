// The customer of a slip as the invoice reads it.
#include "FuzzInput.h"

#include "core/SlipDocument.h"
#include "invoice/InvoiceDetails.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    const QString path = fuzz::writeInput(data, size);
    PartyBlock party;
    QString honorific;
    ReadSlipCustomer(path, party, honorific);
    return 0;
}
