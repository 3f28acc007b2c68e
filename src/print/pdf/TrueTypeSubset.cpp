/*
 * Reads the metrics of a TrueType face from its tables and builds a standalone subset font from a
 * list of glyph ids. The constructor's readTables gets units per em, bounding box, loca format,
 * ascender and descender, metric counts, whether bold is to be emboldened, and a PostScript name.
 * subset renumbers the glyphs to their list positions and pulls in composite components. It
 * rebuilds glyf, loca and hmtx, patches head, hhea and maxp, and assembles the file with its
 * directory and checksums. The big-endian readers return 0 past the data's end, so truncated
 * tables read as zeros.
 */
#include "print/pdf/TrueTypeSubset.h"

#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <map>
#include <utility>

namespace {

quint16 u16(const QByteArray &data, qsizetype at)
{
    // For example, reading 2 bytes at offset 2 of a 3-byte table gives 0.
    return at >= 0 && at + 2 <= data.size() ? qFromBigEndian<quint16>(data.constData() + at) : 0;
}

qint16 s16(const QByteArray &data, qsizetype at)
{
    return static_cast<qint16>(u16(data, at));
}

quint32 u32(const QByteArray &data, qsizetype at)
{
    return at >= 0 && at + 4 <= data.size() ? qFromBigEndian<quint32>(data.constData() + at) : 0;
}

void put16(QByteArray &data, qsizetype at, quint16 value)
{
    // No bounds check: callers write only at offsets inside the table.
    qToBigEndian<quint16>(value, data.data() + at);
}
void put32(QByteArray &data, qsizetype at, quint32 value)
{
    qToBigEndian<quint32>(value, data.data() + at);
}
void append16(QByteArray &data, quint16 value)
{
    const char bytes[2] = {char(value >> 8), char(value & 0xff)};
    data.append(bytes, 2);
}
void append32(QByteArray &data, quint32 value)
{
    append16(data, quint16(value >> 16));
    append16(data, quint16(value & 0xffff));
}

// Sums big-endian 32-bit words, padding the tail with zeros; for 6 bytes, one whole word is summed
// and the last two bytes count as the high half of a final word.
quint32 checksum(const QByteArray &data)
{
    quint32 sum = 0;
    const qsizetype whole = data.size() & ~qsizetype(3);
    for (qsizetype i = 0; i < whole; i += 4)
        sum += qFromBigEndian<quint32>(data.constData() + i);
    if (whole < data.size()) {
        char last[4] = {0, 0, 0, 0};
        std::copy(data.constData() + whole, data.constData() + data.size(), last);
        sum += qFromBigEndian<quint32>(last);
    }
    return sum;
}

// The name ID 6 record, from a Macintosh Roman or Windows Unicode entry.
QString postScriptNameOf(const QByteArray &name)
{
    // The table's header holds the record count at 2 and the string storage offset at 4. Records
    // of 12 bytes start at 6, with name ID at +6, length at +8 and string offset at +10. Records
    // on other platforms are passed over.
    const int count = u16(name, 2);
    const int strings = u16(name, 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype rec = 6 + qsizetype(i) * 12;
        const int platform = u16(name, rec);
        if (u16(name, rec + 6) != 6) continue;
        const qsizetype start = strings + u16(name, rec + 10);
        const int length = u16(name, rec + 8);
        if (start + length > name.size()) continue;
        const QByteArray raw = name.mid(start, length);
        if (platform == 1) return QString::fromLatin1(raw);
        if (platform == 3 || platform == 0) {
            QString text;
            for (qsizetype c = 0; c + 1 < raw.size(); c += 2)
                text.append(QChar(u16(raw, c)));
            return text;
        }
    }
    return {};
}

// Keeps the characters a PDF name may hold without escaping.
QString pdfNameSafe(const QString &text)
{
    QString out;
    for (QChar c : text) {
        const ushort u = c.unicode();
        // For example, "Foo Bar-Bold" becomes "FooBar-Bold"; a name left empty becomes "Font".
        if (u > 32 && u < 127 && !QStringLiteral("#/()<>[]{}%").contains(c)) out.append(c);
    }
    return out.isEmpty() ? QStringLiteral("Font") : out;
}

} // namespace

TrueTypeFace::TrueTypeFace(std::shared_ptr<const PrintFace> face) : m_face(std::move(face))
{
    readTables(m_face->familyName());
}

void TrueTypeFace::readTables(const QString &familyName)
{
    const QByteArray head = fontTable("head");
    const QByteArray hhea = fontTable("hhea");
    const QByteArray maxp = fontTable("maxp");
    m_hmtx = fontTable("hmtx");
    // Tables too short leave every member at its default, including the name.
    if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6) return;
    // A units-per-em below 16 is raised to 16.
    m_unitsPerEm = std::max<int>(16, u16(head, 18));
    for (int i = 0; i < 4; ++i)
        m_bbox[i] = s16(head, 36 + 2 * i);
    m_longLoca = s16(head, 50) != 0;
    m_ascender = s16(hhea, 4);
    m_descender = s16(hhea, 6);
    // The count of long metrics is clamped to what hmtx actually holds, four bytes each.
    m_horMetrics = std::min<int>(u16(hhea, 34), int(m_hmtx.size() / 4));
    m_glyphCount = u16(maxp, 4);
    m_valid = m_horMetrics > 0 && m_glyphCount > 0 && m_face->hasTrueTypeOutlines();

    const QByteArray os2 = fontTable("OS/2");
    // The OS/2 selection bold bit is used when that table is long enough, otherwise the bold bit
    // of head's style. Only regular, proportional faces are emboldened.
    const bool boldFace = os2.size() >= 64 ? (u16(os2, 62) & 0x20) != 0 : (u16(head, 44) & 1) != 0;
    const bool fixedPitch = u32(fontTable("post"), 12) != 0;
    m_emboldens = !boldFace && !fixedPitch;

    m_postScriptName = pdfNameSafe(postScriptNameOf(fontTable("name")));
    // When the name table yields nothing usable, the family name is used instead.
    if (m_postScriptName == QStringLiteral("Font")) m_postScriptName = pdfNameSafe(familyName);
}

int TrueTypeFace::advance(quint32 glyph) const
{
    if (m_horMetrics <= 0) return 0;
    // Glyphs past the long metrics share the last advance, as hmtx stores it.
    const qsizetype index = std::min<qsizetype>(glyph, m_horMetrics - 1);
    return u16(m_hmtx, index * 4);
}

QByteArray TrueTypeFace::subset(std::vector<quint32> &glyphs) const
{
    // Glyph 0 must lead the list, so that it keeps id 0 in the subset.
    if (!m_valid || glyphs.empty() || glyphs.front() != 0) return {};
    // Views into the mapped file: only the pages of the glyphs used are touched.
    const QByteArray loca = fontTable("loca");
    const QByteArray glyfTable = fontTable("glyf");
    const char *glyf = glyfTable.constData();
    const qsizetype glyfSize = glyfTable.size();
    auto glyphBytes = [&](quint32 g) {
        // Short loca offsets are stored halved, hence the doubling.
        qsizetype start = m_longLoca ? qsizetype(u32(loca, g * 4)) : qsizetype(u16(loca, g * 2)) * 2;
        qsizetype end = m_longLoca ? qsizetype(u32(loca, g * 4 + 4)) : qsizetype(u16(loca, g * 2 + 2)) * 2;
        // A glyph out of range or with inconsistent offsets gets an empty outline.
        if (g >= quint32(m_glyphCount) || end > glyfSize || start > end) start = end = 0;
        return QByteArray(glyf + start, end - start);
    };

    QHash<quint32, quint16> renumbered;
    for (size_t i = 0; i < glyphs.size(); ++i)
        renumbered.insert(glyphs[i], quint16(i));
    QByteArray newGlyf;
    QByteArray newLoca;
    // The list grows while it is walked: components of composite glyphs are added at its end.
    for (size_t i = 0; i < glyphs.size(); ++i) {
        append32(newLoca, quint32(newGlyf.size()));
        QByteArray outline = glyphBytes(glyphs[i]);
        // A negative contour count marks a composite glyph; its component records follow the
        // 10-byte header.
        if (outline.size() >= 10 && s16(outline, 0) < 0) {
            qsizetype at = 10;
            for (;;) {
                if (at + 4 > outline.size()) break;
                const quint16 flags = u16(outline, at);
                const quint32 component = u16(outline, at + 2);
                auto known = renumbered.constFind(component);
                quint16 id = 0;
                if (known != renumbered.constEnd()) {
                    id = *known;
                } else if (glyphs.size() < 0xffff) {
                    id = quint16(glyphs.size());
                    glyphs.push_back(component);
                    renumbered.insert(component, id);
                }
                put16(outline, at + 2, id);
                // The flags say whether the arguments are words and whether a scale, an x/y scale
                // or a 2×2 matrix follows. The walk stops at the component lacking the
                // more-components flag.
                at += 4 + ((flags & 0x0001) ? 4 : 2);
                if (flags & 0x0008)
                    at += 2;
                else if (flags & 0x0040)
                    at += 4;
                else if (flags & 0x0080)
                    at += 8;
                if (!(flags & 0x0020)) break;
            }
        }
        newGlyf.append(outline);
        while (newGlyf.size() % 4)
            newGlyf.append('\0');
    }
    // The final loca entry closes the last glyph, so loca has count + 1 entries.
    append32(newLoca, quint32(newGlyf.size()));
    const quint32 count = quint32(glyphs.size());

    QByteArray newHmtx;
    for (quint32 old : glyphs) {
        append16(newHmtx, quint16(advance(old)));
        // The left side bearing comes from the long metric, or from the array of bearings after
        // the long metrics. For example, with 100 long metrics, glyph 105 is read at 400 + 5×2 =
        // 410.
        const qsizetype at = old < quint32(m_horMetrics)
                                 ? qsizetype(old) * 4 + 2
                                 : qsizetype(m_horMetrics) * 4 + qsizetype(old - m_horMetrics) * 2;
        append16(newHmtx, u16(m_hmtx, at));
    }
    // Every glyph gets a long metric, so the count of long metrics equals the glyph count.
    const int horMetrics = int(count);

    std::map<QByteArray, QByteArray> tables;
    QByteArray head = fontTable("head");
    put32(head, 8, 0);  // checkSumAdjustment, set below
    put16(head, 50, 1); // long loca offsets
    tables["head"] = head;
    QByteArray hhea = fontTable("hhea");
    put16(hhea, 34, quint16(horMetrics));
    tables["hhea"] = hhea;
    QByteArray maxp = fontTable("maxp");
    put16(maxp, 4, quint16(count));
    tables["maxp"] = maxp;
    tables["hmtx"] = newHmtx;
    tables["loca"] = newLoca;
    tables["glyf"] = newGlyf;
    // Hinting tables are copied unchanged when the face has them.
    for (const char *tag : {"cvt ", "fpgm", "prep"}) {
        const QByteArray table = fontTable(tag);
        if (!table.isEmpty()) tables[QByteArray(tag)] = table;
    }

    // Table directory (tags in ascending order), then the tables, each padded to four bytes.
    const quint16 numTables = quint16(tables.size());
    quint16 entrySelector = 0;
    // For example, nine tables give entrySelector 3, searchRange 128 and rangeShift 144 − 128 =
    // 16.
    while ((2u << entrySelector) <= numTables)
        ++entrySelector;
    const quint16 searchRange = quint16(16u << entrySelector);
    QByteArray font;
    append32(font, 0x00010000);
    append16(font, numTables);
    append16(font, searchRange);
    append16(font, entrySelector);
    append16(font, quint16(numTables * 16 - searchRange));
    // With nine tables, the first table starts at 12 + 144 = 156.
    quint32 offset = 12 + 16u * numTables;
    for (const auto &[tag, data] : tables) {
        font.append(tag);
        append32(font, checksum(data));
        append32(font, offset);
        append32(font, quint32(data.size()));
        offset += quint32((data.size() + 3) & ~qsizetype(3));
    }
    qsizetype headAt = 0;
    for (const auto &[tag, data] : tables) {
        if (tag == "head") headAt = font.size();
        font.append(data);
        while (font.size() % 4)
            font.append('\0');
    }
    // head's adjustment field was zeroed above, so both the directory checksum and this whole-font
    // checksum are taken with it at zero.
    put32(font, headAt + 8, 0xB1B0AFBAu - checksum(font));
    return font;
}
