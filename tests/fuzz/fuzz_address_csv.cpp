// A CSV file brought in from another program (UTF-8 or CP932), and Japan Post's postal-code list: any bytes.
// Whatever the import takes must be exported and read back unchanged.
#include "FuzzInput.h"

#include "addressbook/AddressCsv.h"
#include "addressbook/PostalCodes.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    const QByteArray input = fuzz::bytes(data, size);
    const AddressCsvImport import = ReadAddressCsv(input, {});
    AddressImportSummary(import);
    if (!import.taken.isEmpty()) {
        const AddressCsvImport again = ReadAddressCsv(ExportAddressCsv(import.taken, false), {});
        if (again.taken != import.taken) std::abort();
    }
    QList<PostalRow> rows;
    if (ParseKenAll(input, &rows)) {
        PostalCodeTable table;
        if (!table.loadBytes(BuildPostalCodeFile(rows))) std::abort();
        table.search(rows.first().code);
        table.searchAddress(rows.first().city);
    }
    PostalCodeTable raw;
    raw.loadBytes(input);
    return 0;
}
