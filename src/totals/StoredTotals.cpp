#include "totals/StoredTotals.h"

#include "core/SlipDocument.h"
#include "core/SlipText.h"
#include "storage/Cp932.h"
#include "storage/SlipFileFormat.h"

#include <QCryptographicHash>
#include <QFile>

#include <cstring>

namespace {

// The byte ranges of the first `count` lines, split at CR LF (CR and LF never occur inside a CP932
// character, so the bytes can be split before decoding).
struct LineRanges
{
    std::array<QByteArrayView, 274> line{};
    int count = 0;
};

void splitLines(const QByteArray &bytes, int wanted, LineRanges &out)
{
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype start = 0;
    while (out.count < wanted && start < size) {
        const void *lf = nullptr;
        qsizetype from = start;
        qsizetype end = -1;
        while (from < size && (lf = std::memchr(data + from, '\n', static_cast<size_t>(size - from)))) {
            const qsizetype at = static_cast<const char *>(lf) - data;
            if (at > start && data[at - 1] == '\r') {
                end = at - 1;
                break;
            }
            from = at + 1;
        }
        if (end < 0) {
            // The last line, without a line end.
            out.line[static_cast<std::size_t>(out.count++)] = QByteArrayView(data + start, size - start);
            return;
        }
        out.line[static_cast<std::size_t>(out.count++)] = QByteArrayView(data + start, end - start);
        start = end + 2;
    }
}

double valueOf(QByteArrayView line)
{
    if (line.size() <= 1) return 0;
    // Decoding keeps a stray double-byte character from being read as digits; the field's commas are
    // restored, and the value is read as the slip's amount fields read it, so that digit grouping ("5,000")
    // and full-width digits count in full.
    return NumericFieldValue(DecodeFieldLine(DecodeCp932(line.toByteArray()).text));
}

} // namespace

StoredTotals StoredTotalsFromBytes(const QByteArray &bytes)
{
    StoredTotals result;
    LineRanges lines;
    splitLines(bytes, 274, lines);
    if (lines.count == 0) return result;
    static const QByteArray versionLine = VersionLine().toLatin1();
    const bool current = lines.line[0] == QByteArrayView(versionLine);
    // Line numbers (from 1) of the tax line of each row; base and gross follow it.
    const int standardTax = 269;
    const int reducedTax = current ? 272 : 51;
    if (lines.count < reducedTax + 2) return result;
    auto read = [&](int taxLine, std::array<double, 3> &row) {
        row[StoredTotals::Tax] = valueOf(lines.line[static_cast<std::size_t>(taxLine - 1)]);
        row[StoredTotals::Base] = valueOf(lines.line[static_cast<std::size_t>(taxLine)]);
        row[StoredTotals::Gross] = valueOf(lines.line[static_cast<std::size_t>(taxLine + 1)]);
    };
    if (current) read(standardTax, result.rows[0]);
    read(reducedTax, result.rows[1]);
    // The customer name, tax mode, date and number lines (current format: 5, 264, 265, 268; older: 4, 46,
    // 47, 50).
    auto field = [&](int line) {
        return DecodeFieldLine(DecodeCp932(lines.line[static_cast<std::size_t>(line - 1)].toByteArray()).text);
    };
    result.customer = field(current ? 5 : 4);
    result.date = field(current ? 265 : 47);
    result.number = field(current ? 268 : 50);
    result.exclusiveTax =
        DecodeCp932(lines.line[static_cast<std::size_t>(current ? 263 : 45)].toByteArray()).text.trimmed() ==
        QString::number(static_cast<int>(TaxMode::Exclusive));
    result.contentDigest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    result.ok = true;
    return result;
}

StoredTotals ReadStoredTotals(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return StoredTotalsFromBytes(file.readAll());
}
