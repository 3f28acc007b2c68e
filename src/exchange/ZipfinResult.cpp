/*
 * Reads the postal-code result: the code, then the address when that line exists, or an empty
 * address when the file ends cleanly there.
 */
#include "exchange/ZipfinResult.h"

#include "exchange/ExchangeFile.h"

ZipfinResult ReadZipfinResult(const QString &path)
{
    ZipfinResult result;
    ExchangeReader reader(path);
    result.present = reader.exists();
    if (reader.next(&result.postalCode)) reader.nextOptional(&result.address);
    result.problem = reader.problem();
    return result;
}
