// A stored issuer record.
#include "FuzzInput.h"

#include "parties/IssuerRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    const QString name = QStringLiteral("納品元");
    // The bytes go where IssuerRecordPath puts the record for this name, not where writeInput
    // would, so the reader opens them.
    const QString path = IssuerRecordPath(fuzz::folder(), name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(fuzz::bytes(data, size));
    // Closing writes the bytes out before RecallIssuerRecord reads the same path.
    file.close();
    RecallIssuerRecord(fuzz::folder(), name);
    return 0;
}
