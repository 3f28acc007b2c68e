// The index of the archive of issued documents: read as bytes (the chain, every line) and as the file of an
// archive that is then checked, which must read nothing outside the archive and end.
#include "FuzzInput.h"

#include "storage/ArchiveIndex.h"
#include "storage/IssuedArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    const QByteArray bytes = fuzz::bytes(data, size);
    const archive_index::Parsed parsed = archive_index::parse(bytes);
    if (parsed.entries.size() != parsed.heads.size() || parsed.entries.size() != parsed.chained.size())
        __builtin_trap();
    const QString dataRoot = fuzz::folder() + QStringLiteral("/");
    static const bool made = QDir().mkpath(dataRoot + QStringLiteral("Pelmo_Data/電子保存/2026"));
    (void)made;
    fuzz::writeInput(data, size, QStringLiteral("Pelmo_Data/電子保存/索引.csv"));
    ReadArchiveIndex(dataRoot);
    VerifyArchive(dataRoot);
    return 0;
}
