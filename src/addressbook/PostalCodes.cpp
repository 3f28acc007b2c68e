/*
 * Holds the postal-code list in memory and answers searches by code prefix or by address text; it
 * also builds the file it loads and parses the rows for it. BuildPostalCodeFile writes a magic
 * line and compressed text: a city count, one "prefecture<TAB>city" line per city, then
 * "code<TAB>city index<TAB>town" lines sorted by code. loadBytes reads this back into m_entries,
 * kept in code order, and m_addresses, one UTF-8 line per entry joining prefecture, city and town.
 * lookupCode binary-searches the entries, while searchAddress scans the joined lines.
 */
#include "addressbook/PostalCodes.h"

#include "addressbook/AddressRecord.h"
#include "addressbook/CsvText.h"
#include "storage/Cp932.h"

#include <QByteArrayMatcher>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

const QByteArray Magic = QByteArrayLiteral("PELMO-POSTAL 1\n");
constexpr qint64 PostalFileSizeLimit = 64 * 1024 * 1024;

// The next LF-ended line of text from pos; false at the end.
bool nextLine(const QByteArray &text, qsizetype &pos, QByteArrayView *line)
{
    // A last line without an LF is still returned; pos then moves past the end, so the next call
    // stops.
    if (pos >= text.size()) return false;
    qsizetype end = text.indexOf('\n', pos);
    if (end < 0) end = text.size();
    *line = QByteArrayView(text.constData() + pos, end - pos);
    pos = end + 1;
    return true;
}

bool parseCode(QByteArrayView digits, std::uint32_t *code, bool *block)
{
    // Five-digit building codes are stored times 100, so "10061" becomes 1006100 with block set
    // and sorts just before 1006101; codeDigits turns it back into "10061".
    if (digits.size() != 7 && digits.size() != 5) return false;
    std::uint32_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    *block = digits.size() == 5;
    *code = *block ? value * 100 : value;
    return true;
}

QString codeDigits(std::uint32_t code, bool block)
{
    // Zero-padding keeps a leading zero: code 600000 prints as "0600000".
    const QString seven = QStringLiteral("%1").arg(code, 7, 10, QLatin1Char('0'));
    return block ? seven.left(5) : seven;
}

// Digits of a typed code ("100-0001", "〒１００", "100"); empty when the text is not made of digits.
QString typedDigits(const QString &text)
{
    QString digits;
    for (const QChar c : text.trimmed()) {
        if (c.isDigit())
            digits += QChar(u'0' + c.digitValue());
        else if (c != u'-' && c != u'〒' && c != u'－' && c != u'ー' && c != u' ' && c != u'　')
            return {};
    }
    // Up to seven digits are accepted, so a prefix such as "100" counts as a code; blank text also
    // gives empty. Unlike PostalDigits, a full-width space is allowed here.
    return digits.size() <= 7 ? digits : QString();
}

} // namespace

bool PostalCodeTable::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = path + QStringLiteral(" がないため、郵便番号を調べられません。");
        return false;
    }
    // The size is checked before readAll, so an oversized file is never read into memory.
    if (file.size() > PostalFileSizeLimit) {
        if (error) *error = path + QStringLiteral(" は郵便番号のファイルではありません。");
        return false;
    }
    const bool ok = loadBytes(file.readAll(), error);
    if (!ok && error) *error = path + QStringLiteral(": ") + *error;
    return ok;
}

bool PostalCodeTable::loadBytes(const QByteArray &fileBytes, QString *error)
{
    // The table is emptied first and fail empties it again, so a failed load leaves no partial
    // list.
    m_cities.clear();
    m_entries.clear();
    m_addresses.clear();
    auto fail = [&](const QString &why) {
        m_cities.clear();
        m_entries.clear();
        m_addresses.clear();
        if (error) *error = why;
        return false;
    };
    if (!fileBytes.startsWith(Magic)) return fail(QStringLiteral("郵便番号のファイルではありません。"));
    // The packed text starts with its own length (four bytes, most significant first); a damaged length
    // must not make the program reserve gigabytes. The whole list unpacks to well under this bound.
    constexpr quint32 MaxUnpackedBytes = 64u * 1024u * 1024u;
    if (fileBytes.size() < Magic.size() + 4) return fail(QStringLiteral("郵便番号のファイルが壊れています。"));
    const auto *packed = reinterpret_cast<const uchar *>(fileBytes.constData()) + Magic.size();
    const quint32 unpackedSize = (quint32(packed[0]) << 24) | (quint32(packed[1]) << 16) | (quint32(packed[2]) << 8) |
                                 quint32(packed[3]);
    if (unpackedSize > MaxUnpackedBytes) return fail(QStringLiteral("郵便番号のファイルが壊れています。"));
    // qUncompress is given the bytes including the four-byte length, which it reads as its own
    // size header.
    const QByteArray text = qUncompress(reinterpret_cast<const uchar *>(fileBytes.constData()) + Magic.size(), fileBytes.size() - Magic.size());
    if (text.isEmpty()) return fail(QStringLiteral("郵便番号のファイルが壊れています。"));
    qsizetype pos = 0;
    QByteArrayView line;
    bool ok = false;
    if (!nextLine(text, pos, &line)) return fail(QStringLiteral("郵便番号のファイルが壊れています。"));
    const qsizetype cityCount = line.toLongLong(&ok);
    // The count is bounded before it is used to size the reservations.
    if (!ok || cityCount < 0 || cityCount > 100000) return fail(QStringLiteral("郵便番号のファイルが壊れています。"));
    m_cities.reserve(static_cast<std::size_t>(cityCount));
    std::vector<QByteArray> cityBytes;
    cityBytes.reserve(static_cast<std::size_t>(cityCount));
    for (qsizetype i = 0; i < cityCount; ++i) {
        if (!nextLine(text, pos, &line)) return fail(QStringLiteral("郵便番号のファイルが壊れています。"));
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0) return fail(QStringLiteral("郵便番号のファイルが壊れています。"));
        City city;
        city.prefecture = QString::fromUtf8(line.first(tab));
        city.name = QString::fromUtf8(line.sliced(tab + 1));
        // The byte length of the joined prefecture and city becomes city.bytes; entry() skips that
        // many bytes of an entry's line to reach its town.
        QByteArray joined = line.first(tab).toByteArray() + line.sliced(tab + 1).toByteArray();
        city.bytes = static_cast<std::uint32_t>(joined.size());
        cityBytes.push_back(std::move(joined));
        m_cities.push_back(std::move(city));
    }
    // These reservations are estimates from the text size and only affect allocation.
    m_entries.reserve(static_cast<std::size_t>(text.size() / 24));
    m_addresses.reserve(text.size() * 2);
    std::uint32_t previous = 0;
    while (nextLine(text, pos, &line)) {
        const qsizetype tab1 = line.indexOf('\t');
        const qsizetype tab2 = tab1 < 0 ? -1 : line.indexOf('\t', tab1 + 1);
        if (tab2 < 0) return fail(QStringLiteral("郵便番号のファイルが壊れています。"));
        Entry e{};
        // Codes must not decrease, because lookupCode's lower_bound relies on the entries being
        // sorted by code.
        if (!parseCode(line.first(tab1), &e.code, &e.block) || e.code < previous)
            return fail(QStringLiteral("郵便番号のファイルが壊れています。"));
        previous = e.code;
        const qlonglong city = line.sliced(tab1 + 1, tab2 - tab1 - 1).toLongLong(&ok);
        if (!ok || city < 0 || city >= cityCount) return fail(QStringLiteral("郵便番号のファイルが壊れています。"));
        e.city = static_cast<std::uint32_t>(city);
        const QByteArrayView town = line.sliced(tab2 + 1);
        e.address = static_cast<std::uint32_t>(m_addresses.size());
        e.townSize = static_cast<std::uint32_t>(town.size());
        // Each entry's line is prefecture, city and town with no separator, then an LF. e.address
        // is where the line starts, so offsets rise in entry order, which searchAddress's
        // upper_bound needs.
        m_addresses.append(cityBytes[e.city]);
        m_addresses.append(town);
        m_addresses.append('\n');
        m_entries.push_back(e);
    }
    return true;
}

PostalEntry PostalCodeTable::entry(const Entry &e) const
{
    const City &city = m_cities[e.city];
    PostalEntry out;
    out.code = codeDigits(e.code, e.block);
    out.prefecture = city.prefecture;
    out.city = city.name;
    // The town starts city.bytes into the entry's line: if the prefecture and city take 18 UTF-8
    // bytes, the town begins 18 bytes past e.address.
    out.town = QString::fromUtf8(m_addresses.constData() + e.address + city.bytes, e.townSize);
    return out;
}

QList<PostalEntry> PostalCodeTable::lookupCode(const QString &code, int limit) const
{
    QList<PostalEntry> found;
    const QString digits = typedDigits(code);
    if (digits.isEmpty()) return found;
    // Missing digits widen the range: "100" gives scale 10000, low 1000000 and high 1010000, so
    // every code 100xxxx matches; a full seven digits give high = low + 1.
    std::uint32_t scale = 1;
    for (qsizetype i = digits.size(); i < 7; ++i)
        scale *= 10;
    const std::uint32_t low = digits.toUInt() * scale;
    const std::uint32_t high = low + scale;
    auto byCode = [](const Entry &e, std::uint32_t c) { return e.code < c; };
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), low, byCode);
    for (; it != m_entries.end() && it->code < high && found.size() < limit; ++it) {
        // A building's five-digit entry answers only a code that has no entry of its own.
        if (it->block && digits.size() == 7) continue;
        found << entry(*it);
    }
    // A seven-digit code with no entry of its own, e.g. 1006123, tries block 1006100, and that
    // block's five-digit entries are returned under the typed code.
    if (found.isEmpty() && digits.size() == 7) {
        const std::uint32_t blockCode = low / 100 * 100;
        auto b = std::lower_bound(m_entries.begin(), m_entries.end(), blockCode, byCode);
        for (; b != m_entries.end() && b->code == blockCode && found.size() < limit; ++b) {
            if (!b->block) continue;
            PostalEntry e = entry(*b);
            e.code = digits;
            found << e;
        }
    }
    return found;
}

QList<PostalEntry> PostalCodeTable::searchAddress(const QString &text, int limit) const
{
    QList<PostalEntry> found;
    QString query = text;
    // Both half-width and full-width spaces are removed, so "東京都 千代田区" matches the joined
    // "東京都千代田区".
    query.remove(u' ').remove(u'　');
    if (query.isEmpty()) return found;
    const QByteArray needle = query.toUtf8();
    const QByteArrayMatcher matcher(needle);
    qsizetype from = 0;
    while (found.size() < limit) {
        // The match is made on UTF-8 bytes of the joined lines, so it may run across prefecture,
        // city and town.
        const qsizetype at = matcher.indexIn(m_addresses, from);
        if (at < 0) break;
        // The entry whose address holds the match: the last one starting at or before it.
        auto it = std::upper_bound(m_entries.begin(), m_entries.end(), static_cast<std::uint32_t>(at),
                                   [](std::uint32_t offset, const Entry &e) { return offset < e.address; });
        const Entry &e = *(it - 1);
        found << entry(e);
        // Searching resumes after the matched line, so each entry is listed at most once; when no
        // LF follows, indexOf gives -1, from becomes 0 and the loop stops.
        from = m_addresses.indexOf('\n', at) + 1;
        if (from <= 0) break;
    }
    return found;
}

QList<PostalEntry> PostalCodeTable::search(const QString &text, int limit) const
{
    // Text that typedDigits accepts (digits with optional hyphens, 〒 and spaces) goes to the code
    // lookup; any other text searches addresses.
    if (!typedDigits(text).isEmpty()) return lookupCode(text, limit);
    return searchAddress(text, limit);
}

namespace {

// A name holds no tab or line break: those separate the file's fields and lines.
QString oneField(QString text)
{
    for (QChar &c : text) {
        if (c == u'\t' || c == u'\n' || c == u'\r') c = u' ';
    }
    return text;
}

} // namespace

QByteArray BuildPostalCodeFile(QList<PostalRow> rows)
{
    for (PostalRow &r : rows) {
        r.prefecture = oneField(r.prefecture);
        r.city = oneField(r.city);
        r.town = oneField(r.town);
    }
    // stable_sort keeps the input order of rows with equal codes. Five-digit codes padded with
    // "00" sort where loadBytes' times-100 value puts them, so its non-decreasing check passes.
    std::stable_sort(rows.begin(), rows.end(), [](const PostalRow &a, const PostalRow &b) {
        // Five-digit codes sort as their first code.
        const QString ka = a.code.size() == 5 ? a.code + QStringLiteral("00") : a.code;
        const QString kb = b.code.size() == 5 ? b.code + QStringLiteral("00") : b.code;
        return ka < kb;
    });
    QList<QString> cities;
    QHash<QString, int> cityIndex;
    QByteArray lines;
    QSet<QString> seen;
    for (const PostalRow &r : rows) {
        const QString cityKey = r.prefecture + u'\t' + r.city;
        const QString rowKey = r.code + u'\t' + cityKey + u'\t' + r.town;
        // Rows identical in code, prefecture, city and town are written only once.
        if (seen.contains(rowKey)) continue;
        seen.insert(rowKey);
        auto at = cityIndex.constFind(cityKey);
        if (at == cityIndex.constEnd()) {
            // Cities are numbered in order of their first appearance, matching the order of the
            // city lines.
            at = cityIndex.insert(cityKey, static_cast<int>(cities.size()));
            cities << cityKey;
        }
        lines += r.code.toUtf8() + '\t' + QByteArray::number(*at) + '\t' + r.town.toUtf8() + '\n';
    }
    QByteArray text = QByteArray::number(cities.size()) + '\n';
    for (const QString &c : cities)
        text += c.toUtf8() + '\n';
    text += lines;
    // qCompress puts the four-byte length in front, which loadBytes checks and qUncompress reads;
    // 9 is the strongest level.
    return Magic + qCompress(text, 9);
}

namespace {

QString cleanTown(QString town)
{
    // "以下に掲載がない場合" and the "…の次に…がくる場合" notes become empty towns. Anything from a full-width "（"
    // on is cut, so "大手町（地階）" gives "大手町".
    if (town == QStringLiteral("以下に掲載がない場合")) return {};
    if (town.contains(QStringLiteral("の次に")) && town.endsWith(QStringLiteral("がくる場合"))) return {};
    const qsizetype open = town.indexOf(u'（');
    if (open >= 0) town.truncate(open);
    return town;
}

} // namespace

bool ParseKenAll(const QByteArray &bytes, QList<PostalRow> *rows, QString *error)
{
    rows->clear();
    const DecodedText decoded = DecodeCp932(bytes);
    const CsvParse parsed = ParseCsv(decoded.text);
    PostalRow pending;
    QString pendingTown;
    bool open = false;
    for (const CsvRow &row : parsed.rows) {
        const QString code = row.fields.value(2).trimmed();
        // Column 2 must be seven bare digits: "100-0001" passes PostalDigits but fails the size
        // check. The first bad row fails the whole parse and clears what was read.
        if (row.fields.size() < 9 || PostalDigits(code).isEmpty() || code.size() != 7) {
            if (error)
                *error = QString::number(row.line) +
                         QStringLiteral("行目が郵便番号の一覧（KEN_ALL.CSV）の形式ではありません。");
            rows->clear();
            return false;
        }
        const QString town = row.fields.at(8);
        // While the pending town has more "（" than "）", the next row with the same code is taken
        // as its continuation and its town is appended.
        if (open && code == pending.code) {
            pendingTown += town;
        } else {
            // A different code arriving while a row is open ends that row as it stands.
            if (open) {
                pending.town = cleanTown(pendingTown);
                *rows << pending;
            }
            pending = PostalRow{code, row.fields.at(6), row.fields.at(7), QString()};
            pendingTown = town;
        }
        open = pendingTown.count(u'（') > pendingTown.count(u'）');
        if (!open) {
            pending.town = cleanTown(pendingTown);
            *rows << pending;
        }
    }
    // Text that ends inside parentheses still adds its last row.
    if (open) {
        pending.town = cleanTown(pendingTown);
        *rows << pending;
    }
    if (rows->isEmpty()) {
        if (error) *error = QStringLiteral("郵便番号が1件もありません。");
        return false;
    }
    // Encoding is checked after parsing, so a malformed row is reported before undecodable bytes.
    if (!decoded.clean) {
        // Bytes that are not CP932 text would end up as replacement characters in the towns.
        if (error) *error = QStringLiteral("CP932（Shift_JIS）の文字として読めないデータがあります。");
        rows->clear();
        return false;
    }
    return true;
}

QString UserPostalCodePath(const QString &appDataDir)
{
    return appDataDir + QStringLiteral("/postal-codes.dat");
}

QString ShippedPostalCodePath(const QString &programFolder)
{
    const QString beside = programFolder + QStringLiteral("/postal-codes.dat");
    if (QFileInfo::exists(beside)) return beside;
    // Otherwise the path in the share folder under the program folder's parent is returned,
    // whether or not that file exists.
    return programFolder + QStringLiteral("/../share/pelmo/postal-codes.dat");
}

QString PostalCodePath(const QString &appDataDir, const QString &programFolder)
{
    const QString user = UserPostalCodePath(appDataDir);
    // A user's file takes precedence over the shipped one.
    if (QFileInfo::exists(user)) return user;
    return QFileInfo(ShippedPostalCodePath(programFolder)).absoluteFilePath();
}
