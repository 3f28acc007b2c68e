/*
 * Writes and checks the CSV index of archived documents. Each written line is encoded as CP932 and
 * may end with the SHA-256 of the bytes since the previous chained line. parse splits the bytes on
 * CR LF, decodes each line and accepts a line only if it has the shape of an entry. It verifies
 * each link, reports breaks and unreadable lines, and records the chain head after every entry and
 * after the whole file, which is what the next appended line must carry.
 */
#include "storage/ArchiveIndex.h"

#include "storage/Cp932.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace archive_index {

namespace {

const QString ChainHeading = QStringLiteral("日付,取引先,金額,書類,番号,ファイル名,SHA-256,前の行のSHA-256");

// QByteArray::toHex yields lower-case hex, which matches the [0-9a-f] test used when lines are
// read back.
QByteArray sha256Hex(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

bool isDateKey(const QString &text)
{
    static const QRegularExpression eight(QStringLiteral("^\\d{8}$"));
    return eight.match(text).hasMatch();
}

bool isHex64(const QString &text)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    return hex.match(text).hasMatch();
}

bool isAmount(const QString &text)
{
    // At most 18 digits keeps the value within qint64 for toLongLong.
    static const QRegularExpression amount(QStringLiteral("^-?\\d{1,18}$"));
    return amount.match(text).hasMatch();
}

} // namespace

QByteArray heading()
{
    return EncodeCp932(ChainHeading);
}

// A comma becomes a full-width comma so that splitting on ',' still yields the expected field
// count. C0 controls, DEL, C1 controls and the Unicode line and paragraph separators become
// spaces. For example, "A,B\nC" becomes "A，B C".
QString cleanValue(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u',')
            out += QStringLiteral("，");
        else if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0) || u == 0x2028 || u == 0x2029)
            out += QLatin1Char(' ');
        else
            out += c;
    }
    return out;
}

// The date, amount, file hash and previous hash are written without cleaning. The previous hash is
// taken as Latin-1 hex.
QByteArray entryLine(const ArchiveEntry &e, const QByteArray &previousHash)
{
    const QStringList fields{e.date,
                             cleanValue(e.party),
                             QString::number(e.amount),
                             cleanValue(e.kind),
                             cleanValue(e.number),
                             cleanValue(e.fileName),
                             e.sha256,
                             QString::fromLatin1(previousHash)};
    return EncodeCp932(fields.join(QLatin1Char(',')));
}

QByteArray chainHead(const QByteArray &indexBytes)
{
    return parse(indexBytes).head;
}

Parsed parse(const QByteArray &indexBytes)
{
    QByteArray bytes = indexBytes;
    // The added CR LF lets indexOf find the end of the last line; otherwise end would be -1 and
    // the line length negative.
    if (!bytes.isEmpty() && !bytes.endsWith("\r\n")) bytes += "\r\n";
    Parsed parsed;
    qsizetype segmentStart = 0; // where the bytes covered by the next chained line begin
    bool chainStarted = false;
    int lineNumber = 0;
    for (qsizetype start = 0; start < bytes.size();) {
        const qsizetype end = bytes.indexOf("\r\n", start);
        const qsizetype next = end + 2;
        const QByteArrayView raw(bytes.constData() + start, end - start);
        ++lineNumber;
        const DecodedText decoded = DecodeCp932(raw.toByteArray());
        const QStringList f = decoded.text.split(QLatin1Char(','));
        // Seven fields is an entry written before the chain; eight means the last field is the
        // link.
        const bool entryShape = (f.size() == 7 || f.size() == 8) && isDateKey(f.at(0)) && isAmount(f.at(2)) &&
                                isHex64(f.at(6)) && (f.size() == 7 || isHex64(f.at(7)));
        const qsizetype lineStart = start;
        start = next;
        if (!entryShape) {
            // Only a non-empty first line that does not start with an eight-digit key is taken as
            // the heading. Every other unreadable line becomes a problem.
            if (lineNumber == 1 && !raw.isEmpty() && !isDateKey(f.at(0))) continue; // the heading
            parsed.problems.append({lineNumber, QStringLiteral("索引の行として読めません")});
            continue;
        }
        ArchiveEntry e;
        e.date = f.at(0);
        e.party = f.at(1);
        e.amount = f.at(2).toLongLong();
        e.kind = f.at(3);
        e.number = f.at(4);
        e.fileName = f.at(5);
        e.sha256 = f.at(6);
        if (f.size() == 8) {
            // For the first chained line, segmentStart is still 0, so the hash covers the heading
            // and every earlier seven-field line. Later it runs from the previous chained line's
            // start to this line's start.
            const QByteArray expected = sha256Hex(QByteArrayView(bytes.constData() + segmentStart,
                                                                 lineStart - segmentStart));
            if (f.at(7).toLatin1() != expected)
                parsed.problems.append(
                    {lineNumber, QStringLiteral("前の行とのつながり（SHA-256）が合いません。この行より前の行が"
                                                "書き換えられたか、削除・挿入されています")});
            chainStarted = true;
            // Older unchained lines are now covered, so their count returns to zero.
            parsed.unchainedEntries = 0;
            segmentStart = lineStart;
        } else if (chainStarted) {
            parsed.problems.append(
                {lineNumber, QStringLiteral("前の行とのつながり（SHA-256）の欄がありません。あとから加えられた行です")});
        } else {
            ++parsed.unchainedEntries;
        }
        parsed.entries.append(e);
        parsed.entryLines.append(lineNumber);
        parsed.chained.append(f.size() == 8);
        // Hashes from the segment start through this line's CR LF, which is exactly what a chained
        // line appended right after it would have to carry.
        parsed.heads.append(sha256Hex(QByteArrayView(bytes.constData() + segmentStart, next - segmentStart)));
    }
    // For empty input, this is the hash of zero bytes.
    parsed.head = sha256Hex(QByteArrayView(bytes.constData() + segmentStart, bytes.size() - segmentStart));
    return parsed;
}

bool isYearName(const QString &text)
{
    static const QRegularExpression four(QStringLiteral("^\\d{4}$"));
    return four.match(text).hasMatch();
}

// For example, "1234a.pdf" passes, while "abcd.pdf", "1234", and any name holding '/' or a NUL
// fail.
bool staysInside(const QString &fileName)
{
    return fileName.size() > 4 && isYearName(fileName.left(4)) && !fileName.contains(QLatin1Char('/')) &&
           !fileName.contains(QChar(0)) && !fileName.startsWith(QLatin1Char('.'));
}

} // namespace archive_index
