/*
 * Reads the address companion's hand-over file through ExchangeReader in stages: the mode, the
 * group number, five customer lines with the gap lines passed over, then a scan to "[TextEnd]" and
 * an optional honorific. Each stage runs only when the one before it read its line, so a short
 * file leaves the later fields at their defaults, and the reader's problem text tells where it
 * stopped. The group folder path and the printing-order list are built alongside.
 */
#include "exchange/AddressHandOver.h"

#include "core/Numbers.h"
#include "exchange/ExchangeFile.h"

#include <cmath>

namespace {

// An empty text counts as not all digits, and only ASCII 0-9 pass, so full-width digits name no
// group.
bool AllDigits(const QString &text)
{
    if (text.isEmpty()) return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    }
    return true;
}

} // namespace

AddressHandOver ReadAddressHandOver(const QString &path)
{
    AddressHandOver result;
    ExchangeReader reader(path);
    result.present = reader.exists();
    if (!result.present) return result;
    QString line;
    // The customer lines stand on lines 3, 4, 5, 7 and 9: the lines 6 and 8 between them are passed over.
    static constexpr int gapBefore[5] = {0, 0, 0, 1, 1};
    if (reader.next(&line)) {
        // A number beyond int (a damaged file) is no mode at all rather than undefined behaviour.
        const double mode = LeadingNumber(line);
        // The cast truncates toward zero, so "2" gives 2 and "1.7" gives 1, while 1e12 gives -1.
        result.mode = std::abs(mode) < 1e9 ? static_cast<int>(mode) : -1;
        if (reader.next(&line)) {
            const QString number = line.trimmed();
            result.groupNumber = AllDigits(number) ? number : QString();
            for (int i = 0; i < 5; ++i) {
                // For i = 3 and 4 one line is skipped first; a failed skip or read leaves
                // customerLinesRead at the lines read so far.
                if (!reader.skip(gapBefore[i]) || !reader.next(&line)) break;
                result.customer[static_cast<std::size_t>(i)] = UnescapeExchange(line);
                ++result.customerLinesRead;
            }
            // The honorific is looked for only after all five customer lines were read.
            if (result.customerLinesRead == 5) {
                while (reader.next(&line) && line != QStringLiteral("[TextEnd]")) {
                }
                // "-" clears the honorific, an empty line gives "様", and any other text is taken
                // as it stands.
                if (!reader.stopped() && reader.nextOptional(&line)) {
                    result.honorificRead = true;
                    if (line == QStringLiteral("-"))
                        result.honorific.clear();
                    else if (line.isEmpty())
                        result.honorific = QStringLiteral("様");
                    else
                        result.honorific = line;
                }
            }
        }
    }
    result.problem = reader.problem();
    return result;
}

QString AddressGroupFolder(const QString &dataRoot, const QString &groupNumber)
{
    if (groupNumber.isEmpty()) return {};
    // dataRoot is joined without a separator, so it has to end with one.
    return dataRoot + QStringLiteral("Corvid_Data/Gro") + groupNumber;
}

QStringList ReadPrintingOrder(const QString &path, int count, QString *problem)
{
    QStringList names;
    ExchangeReader reader(path);
    QString line;
    // Reads nothing when count is 0 or less.
    while (names.size() < count && reader.next(&line))
        names << line;
    if (problem) {
        *problem = reader.problem();
        // A missing file replaces the reader's problem with a message naming the file, but only
        // when lines were wanted.
        if (!reader.exists() && count > 0)
            *problem = ExchangeFiles::AddressPrintOrder() + QStringLiteral(" がありません。");
    }
    return names;
}
