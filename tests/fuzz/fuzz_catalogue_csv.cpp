// A product list imported from CSV (into a catalogue folder of its own), and the CSV record reader on its
// own: whatever it reads, written back the way the program writes CSV fields, reads back the same.
#include "FuzzInput.h"

#include "catalogue/CatalogueCsv.h"
#include "catalogue/CsvRecords.h"
#include "catalogue/ProductCatalogue.h"
#include "export/CsvField.h"

#include <cstdlib>

namespace {

void checkRecordsRoundTrip(const QString &text)
{
    const QList<CsvRecord> records = ReadCsvRecords(text);
    QList<QStringList> kept;
    QString written;
    int line = 0;
    for (const CsvRecord &record : records) {
        if (record.fields.isEmpty() || record.line <= line)
            std::abort(); // every record has a field and starts on a later line
        line = record.line;
        if (record.fields == QStringList{QString()})
            continue; // a lone empty field is written as an empty line, which holds no record
        kept << record.fields;
        written += CsvLine(record.fields) + QStringLiteral("\r\n");
    }
    QList<QStringList> again;
    for (const CsvRecord &record : ReadCsvRecords(written))
        again << record.fields;
    if (again != kept)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    checkRecordsRoundTrip(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    ProductCatalogue catalogue;
    catalogue.setFolder(fuzz::folder() + QStringLiteral("/catalogue"));
    static const bool made = catalogue.createEmpty();
    (void)made;
    catalogue.reload();
    ImportSummary(ImportProductCsv(catalogue, fuzz::writeInput(data, size, QStringLiteral("products.csv"))));
    return 0;
}
