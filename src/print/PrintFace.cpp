/*
 * Reads one TrueType face straight out of a memory-mapped font file and answers what a
 * glyph-by-glyph layout needs: the glyph of a character, advances, ascent and underline thickness,
 * scaled to a pixel size in 1/64 pixels. open maps the file and calls read, which checks the
 * required tables and takes the metrics. read then chooses a Unicode character map subtable, reads
 * the names, and flags each glyph that the face's default GSUB or GPOS features or its GDEF mark
 * class could touch. The pointers kept for later lookups (m_hmtx, m_cmap) point into the mapping,
 * which lives as long as the face. All table access goes through Bytes, which reads zero past a
 * table's end.
 */
#include "print/PrintFace.h"

#include "print/FontFiles.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Features a text shaper leaves off unless asked for (vertical forms, widths, alternates, figures, ...).
// Every other substitution feature of a face may apply to horizontal text by default.
constexpr const char *OptionalFeatures[] = {
    "vert", "vrt2", "vkna", "vrtr", "vchw", "hwid", "fwid", "pwid", "qwid", "twid", "hkna", "jp78",
    "jp83", "jp90", "jp04", "nlck", "trad", "smpl", "expt", "hojo", "ruby", "ital", "salt", "aalt",
    "swsh", "sups", "subs", "ordn", "zero", "c2sc", "smcp", "pcap", "c2pc", "unic", "titl", "onum",
    "lnum", "pnum", "tnum", "palt", "halt", "vpal", "vhal", "case", "cpsp", "hist", "dlig", "afrc",
    "ornm", "nalt", "sinf", "falt", "jalt", "mgrk", "lfbd", "rtbd", "opbd", "kern", "vkrn"};

// tag points at the four tag bytes of a feature record. Any ssNN or cvNN tag counts as optional
// along with the list above, so a face whose only other substitutions are these can still be laid
// out here.
bool optionalFeature(const uchar *tag)
{
    if ((tag[0] == 's' && tag[1] == 's') || (tag[0] == 'c' && tag[1] == 'v')) return true; // ss01.., cv01..
    return std::any_of(std::begin(OptionalFeatures), std::end(OptionalFeatures),
                       [tag](const char *f) { return std::memcmp(f, tag, 4) == 0; });
}

// FreeType's fixed-point helpers, on non-negative values.
qint64 divFix(qint64 a, qint64 b)
{
    // Rounded 16.16 division: a is scaled by 65536 and half of b is added before dividing; a
    // divisor that is not positive saturates. Example: divFix(12800, 2048) = (838860800 + 1024) /
    // 2048 = 409600, which is 6.25 in 16.16.
    return b > 0 ? ((a << 16) + (b >> 1)) / b : 0x7fffffff;
}
qint64 mulDiv(qint64 a, qint64 b, qint64 c)
{
    // a*b/c rounded to nearest by adding half of c first, saturating when c is not positive.
    return c > 0 ? (a * b + (c >> 1)) / c : 0x7fffffff;
}
qint64 mulFix(qint64 a, qint64 b)
{
    const qint64 p = a * b;
    // Rounds the 16.16 product to nearest by adding half (0x8000) before shifting, and does it on
    // the magnitude so that negative products round the same way as positive ones.
    return p >= 0 ? (p + 0x8000) >> 16 : -((-p + 0x8000) >> 16);
}

// A bounded reader of big-endian values in one table.
struct Bytes
{
    const uchar *data = nullptr;
    qint64 size = 0;
    // A null table, or a read that would pass the table's end, fails here, so u16 and u32 return 0
    // instead of reading out of range: a damaged offset reads zeros rather than bytes from
    // elsewhere in the file.
    bool has(qint64 at, qint64 n) const { return data && at >= 0 && at + n <= size; }
    quint16 u16(qint64 at) const { return has(at, 2) ? qFromBigEndian<quint16>(data + at) : 0; }
    qint16 s16(qint64 at) const { return qint16(u16(at)); }
    quint32 u32(qint64 at) const { return has(at, 4) ? qFromBigEndian<quint32>(data + at) : 0; }
};

// Calls mark(glyph) for each glyph of a coverage table; false if it is damaged.
template <typename Mark> bool forCoverage(const Bytes &t, qint64 at, Mark mark)
{
    // Format 1 lists glyph ids after the count; format 2 lists 6-byte ranges (first glyph, last
    // glyph, start index), and every glyph of each range is marked. The array must fit in the
    // table, else the coverage counts as damaged.
    const int format = t.u16(at);
    const int count = t.u16(at + 2);
    if (format == 1) {
        if (!t.has(at + 4, 2 * qint64(count))) return false;
        for (int i = 0; i < count; ++i)
            mark(t.u16(at + 4 + 2 * i));
        return true;
    }
    if (format == 2) {
        if (!t.has(at + 4, 6 * qint64(count))) return false;
        for (int i = 0; i < count; ++i)
            for (quint32 g = t.u16(at + 4 + 6 * i); g <= t.u16(at + 6 + 6 * i); ++g)
                mark(g);
        return true;
    }
    return false;
}

} // namespace

std::shared_ptr<const PrintFace> PrintFace::open(const QString &path, int index)
{
    // The constructor is private, so faces come only from here. The QFile is kept as a member so
    // that the memory it maps stays valid for the face's whole lifetime.
    std::shared_ptr<PrintFace> face(new PrintFace);
    face->m_path = path;
    face->m_index = index;
    face->m_file.setFileName(path);
    if (!face->m_file.open(QIODevice::ReadOnly)) return nullptr;
    face->m_size = face->m_file.size();
    face->m_data = face->m_file.map(0, face->m_size);
    // read refuses anything this class cannot lay out; the shared_ptr then frees the face together
    // with its mapping.
    if (!face->m_data || !face->read()) return nullptr;
    return face;
}

QByteArray PrintFace::table(const char tag[4]) const
{
    const FontTableSpan span = FindFontTable(m_data, m_size, m_index, tag);
    if (span.length <= 0) return {};
    // fromRawData does not copy: the array views the mapped bytes, so pointers taken from such
    // arrays in read stay valid after the arrays themselves are gone.
    return QByteArray::fromRawData(reinterpret_cast<const char *>(m_data + span.offset), span.length);
}

bool PrintFace::read()
{
    const QByteArray headTable = table("head"), hheaTable = table("hhea"), maxpTable = table("maxp");
    const QByteArray hmtxTable = table("hmtx"), cmapTable = table("cmap"), postTable = table("post");
    const Bytes head{reinterpret_cast<const uchar *>(headTable.constData()), headTable.size()};
    const Bytes hhea{reinterpret_cast<const uchar *>(hheaTable.constData()), hheaTable.size()};
    const Bytes maxp{reinterpret_cast<const uchar *>(maxpTable.constData()), maxpTable.size()};
    const Bytes cmap{reinterpret_cast<const uchar *>(cmapTable.constData()), cmapTable.size()};
    // These minimum sizes cover the fixed offsets read below: unitsPerEm at 18 in head,
    // numberOfHMetrics at 34 in hhea, numGlyphs at 4 in maxp and underlineThickness at 10 in post.
    if (head.size < 54 || hhea.size < 36 || maxp.size < 6 || cmap.size < 4 || postTable.size() < 12)
        return false;
    // glyf and loca must exist, so faces with CFF outlines are refused.
    if (table("glyf").isEmpty() || table("loca").isEmpty()) return false;
    m_unitsPerEm = head.u16(18);
    m_glyphCount = maxp.u16(4);
    m_hmtx = reinterpret_cast<const uchar *>(hmtxTable.constData());
    m_hmtxLength = hmtxTable.size();
    // A numberOfHMetrics larger than hmtx can hold is clamped to the complete 4-byte records
    // present.
    m_horMetrics = std::min<int>(hhea.u16(34), int(m_hmtxLength / 4));
    m_underlineThickness =
        Bytes{reinterpret_cast<const uchar *>(postTable.constData()), postTable.size()}.s16(10);
    // The metric methods divide by unitsPerEm and index hmtx by m_horMetrics - 1, so non-positive
    // values are refused here.
    if (m_unitsPerEm < 16 || m_glyphCount <= 0 || m_horMetrics <= 0 || m_underlineThickness <= 0)
        return false;

    // Ascent as the font engine settles it: hhea, overridden by the OS/2 table's typographic or Windows
    // values when it has them.
    m_ascentUnits = hhea.s16(4);
    const QByteArray os2Table = table("OS/2");
    const Bytes os2{reinterpret_cast<const uchar *>(os2Table.constData()), os2Table.size()};
    if (os2.size >= 78) {
        // Bit 7 of fsSelection (USE_TYPO_METRICS) selects sTypoAscender, taken when it or
        // sTypoDescender is non-zero. Otherwise usWinAscent is used, taken when it or usWinDescent
        // is non-zero. An OS/2 table shorter than 78 bytes leaves the hhea ascender.
        if (os2.u16(62) & 0x80) {
            if (os2.s16(68) != 0 || os2.s16(70) != 0) m_ascentUnits = os2.s16(68);
        } else if (os2.u16(74) != 0 || os2.u16(76) != 0) {
            m_ascentUnits = os2.u16(74);
        }
    }
    if (m_ascentUnits <= 0) return false;

    // The Unicode map the font engine selects: a UCS-4 one, else any Unicode one, the last in the list.
    const int count = cmap.u16(2);
    qint64 chosen = -1;
    // Pass 0 accepts only full-repertoire maps, (3,10) or (0,4); pass 1 accepts any Unicode one
    // except platform 0 encoding 5. Each pass scans from the last record. So with records (3,1)
    // then (3,10), pass 0 picks (3,10); with (0,3) then (3,1), pass 1 picks (3,1).
    for (int pass = 0; pass < 2 && chosen < 0; ++pass) {
        for (int i = count - 1; i >= 0; --i) {
            const int platform = cmap.u16(4 + 8 * i);
            const int encoding = cmap.u16(6 + 8 * i);
            const bool unicode =
                (platform == 0 && encoding != 5) || (platform == 3 && (encoding == 1 || encoding == 10));
            const bool ucs4 = (platform == 3 && encoding == 10) || (platform == 0 && encoding == 4);
            if (unicode && (pass == 1 || ucs4)) {
                chosen = cmap.u32(8 + 8 * i);
                break;
            }
        }
    }
    // The 8 bytes checked hold the format and length fields of either accepted format.
    if (chosen < 0 || !cmap.has(chosen, 8)) return false;
    m_cmapFormat = cmap.u16(chosen);
    // Format 12 keeps a 32-bit length after a reserved field; format 4 keeps a 16-bit length right
    // after the format.
    const qint64 length = m_cmapFormat == 12 ? qint64(cmap.u32(chosen + 4)) : qint64(cmap.u16(chosen + 2));
    // glyphIndex reads only formats 4 and 12. The whole subtable must lie inside cmap, so its
    // later reads, bounded by m_cmapLength, never leave the table.
    if ((m_cmapFormat != 4 && m_cmapFormat != 12) || !cmap.has(chosen, length)) return false;
    m_cmap = cmap.data + chosen;
    m_cmapLength = length;

    readNames();
    readShapingGlyphs();
    // A face without a Windows English family name is refused.
    return !m_family.isEmpty();
}

void PrintFace::readNames()
{
    const QByteArray nameTable = table("name");
    const Bytes name{reinterpret_cast<const uchar *>(nameTable.constData()), nameTable.size()};
    // Name records are 12 bytes each from offset 6: platform, encoding, language, name ID, length,
    // and an offset into the string storage whose start is given at 4.
    const int count = name.u16(2);
    const qint64 strings = name.u16(4);
    for (int i = 0; i < count; ++i) {
        const qint64 rec = 6 + 12 * qint64(i);
        // Windows, Unicode BMP, English (United States)
        if (name.u16(rec) != 3 || name.u16(rec + 2) != 1 || name.u16(rec + 4) != 0x409) continue;
        const int id = name.u16(rec + 6);
        if (id != 1 && id != 2) continue;
        const qint64 start = strings + name.u16(rec + 10);
        const int length = name.u16(rec + 8);
        if (!name.has(start, length)) continue;
        QString text;
        // Strings are read as UTF-16BE code units, and an odd trailing byte is dropped. When
        // several records match the same ID, the last one wins.
        for (int c = 0; c + 1 < length; c += 2)
            text.append(QChar(name.u16(start + c)));
        (id == 1 ? m_family : m_style) = text;
    }
}

void PrintFace::readShapingGlyphs()
{
    // One flag per glyph, plus one spare. mark ignores ids beyond the vector, and all makes every
    // glyph count as touched, so that layout then refuses every text.
    m_shapingGlyphs.assign(size_t(m_glyphCount) + 1, false);
    bool all = false;
    auto mark = [this](quint32 g) {
        if (g < m_shapingGlyphs.size()) m_shapingGlyphs[g] = true;
    };

    // Marks (GDEF glyph class 3) lose their advance in a shaper.
    const QByteArray gdefTable = table("GDEF");
    const Bytes gdef{reinterpret_cast<const uchar *>(gdefTable.constData()), gdefTable.size()};
    if (const qint64 classes = gdef.u16(4); classes > 0) {
        // ClassDef format 1 gives classes to consecutive glyphs from a start glyph; format 2 lists
        // 6-byte ranges (first, last, class). Any other format is not understood, so every glyph
        // is flagged.
        if (gdef.u16(classes) == 1) {
            const quint32 first = gdef.u16(classes + 2);
            const int n = gdef.u16(classes + 4);
            for (int i = 0; i < n; ++i)
                if (gdef.u16(classes + 6 + 2 * i) == 3) mark(first + quint32(i));
        } else if (gdef.u16(classes) == 2) {
            const int n = gdef.u16(classes + 2);
            for (int i = 0; i < n; ++i) {
                const qint64 r = classes + 4 + 6 * qint64(i);
                if (gdef.u16(r + 4) == 3)
                    for (quint32 g = gdef.u16(r); g <= gdef.u16(r + 2); ++g)
                        mark(g);
            }
        } else {
            all = true;
        }
    }

    // Positioning tables: a face with default positioning features is left to the shaper.
    for (const char *tag : {"GPOS", "GSUB"}) {
        const QByteArray data = table(tag);
        const Bytes t{reinterpret_cast<const uchar *>(data.constData()), data.size()};
        if (t.size == 0) continue;
        // Offsets 6 and 8 of either table hold the FeatureList and LookupList. Each feature record
        // is a 4-byte tag followed by a 2-byte offset.
        const qint64 features = t.u16(6), lookups = t.u16(8);
        const int featureCount = t.u16(features);
        const bool positioning = tag[1] == 'P';
        for (int f = 0; f < featureCount && !all; ++f) {
            const qint64 rec = features + 2 + 6 * qint64(f);
            if (!t.has(rec, 6) || optionalFeature(t.data + rec)) continue;
            // Any non-optional GPOS feature means default positioning that this layout cannot
            // reproduce, so every glyph is flagged.
            if (positioning) {
                all = true;
                break;
            }
            const qint64 feature = features + t.u16(rec + 4);
            const int indices = t.u16(feature + 2);
            for (int k = 0; k < indices && !all; ++k) {
                // The feature's lookup indices select entries of the LookupList's offset array.
                // Each lookup keeps its type at 0, its subtable count at 4 and its subtable
                // offsets from 6.
                const qint64 lookup = lookups + t.u16(lookups + 2 + 2 * qint64(t.u16(feature + 4 + 2 * k)));
                const int subtables = t.u16(lookup + 4);
                for (int s = 0; s < subtables && !all; ++s) {
                    qint64 sub = lookup + t.u16(lookup + 6 + 2 * s);
                    int type = t.u16(lookup);
                    if (type == 7) { // extension: the real subtable is further on
                        type = t.u16(sub + 2);
                        // The 32-bit offset is relative to the extension subtable itself, hence it
                        // is added to sub.
                        sub += t.u32(sub + 4);
                    }
                    const int format = t.u16(sub);
                    if (type == 4 && format == 1) {
                        // A ligature needs all its components: the glyphs after the first are what
                        // must be in a text for one to form (a one-glyph ligature: the first glyph).
                        std::vector<quint32> firsts;
                        // firsts[i] is the coverage glyph that ligature set i begins with; a
                        // damaged coverage flags every glyph. Example: for an f+i ligature only i
                        // is marked, so any text containing i is refused while f alone still
                        // passes.
                        if (!forCoverage(t, sub + t.u16(sub + 2), [&](quint32 g) { firsts.push_back(g); }))
                            all = true;
                        const int sets = t.u16(sub + 4);
                        for (int i = 0; i < sets && !all; ++i) {
                            const qint64 set = sub + t.u16(sub + 6 + 2 * i);
                            const int ligatures = t.u16(set);
                            for (int l = 0; l < ligatures; ++l) {
                                const qint64 lig = set + t.u16(set + 2 + 2 * l);
                                const int components = t.u16(lig + 2);
                                if (components <= 1 && size_t(i) < firsts.size()) mark(firsts[size_t(i)]);
                                for (int c = 1; c < components; ++c)
                                    mark(t.u16(lig + 2 + 2 * c));
                            }
                        }
                    } else if ((type >= 1 && type <= 3) || ((type == 5 || type == 6) && format <= 2) ||
                               type == 8) {
                        // Single, multiple and alternate substitution, reverse chaining, and
                        // context or chained context of formats 1 and 2 all keep a coverage offset
                        // at 2, so the glyphs their coverage lists are marked.
                        if (!forCoverage(t, sub + t.u16(sub + 2), mark)) all = true;
                    } else {
                        // Other lookup types, and context format 3 (which has no coverage offset
                        // at 2), are not analysed, so they flag everything.
                        all = true;
                    }
                }
            }
        }
    }
    if (all) m_shapingGlyphs.assign(m_shapingGlyphs.size(), true);
}

quint32 PrintFace::glyphIndex(char32_t c) const
{
    const Bytes t{m_cmap, m_cmapLength};
    quint32 glyph = 0;
    if (m_cmapFormat == 12) {
        // Format 12 keeps numGroups at 12 and 12-byte groups from 16 (start char, end char, start
        // glyph), sorted by start; the binary search relies on that order. Example: group (0x4E00,
        // 0x4E05, 300) maps 0x4E03 to 303.
        qint64 lo = 0, hi = qint64(t.u32(12)) - 1;
        while (lo <= hi) {
            const qint64 mid = (lo + hi) / 2;
            const qint64 g = 16 + 12 * mid;
            if (c < t.u32(g)) {
                hi = mid - 1;
            } else if (c > t.u32(g + 4)) {
                lo = mid + 1;
            } else {
                glyph = t.u32(g + 8) + (c - t.u32(g));
                break;
            }
        }
    } else if (c <= 0xffff) {
        // Format 4 keeps segCountX2 at 6 and the endCode array at 14, followed by a 2-byte pad and
        // then the startCode, idDelta and idRangeOffset arrays, each with segments entries.
        // Segments are sorted by end code, which the search relies on.
        const int segments = t.u16(6) / 2;
        int lo = 0, hi = segments - 1;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            const qint64 end = 14 + 2 * qint64(mid);
            const qint64 start = end + 2 + 2 * qint64(segments);
            if (c > t.u16(end)) {
                lo = mid + 1;
            } else if (c < t.u16(start)) {
                hi = mid - 1;
            } else {
                const qint64 deltaAt = start + 2 * qint64(segments);
                const qint64 rangeAt = deltaAt + 2 * qint64(segments);
                const quint16 delta = t.u16(deltaAt);
                const quint16 range = t.u16(rangeAt);
                // A zero idRangeOffset adds idDelta modulo 65536: with delta 0xFFE3, 'A' (0x41)
                // gives 0x10024, truncated to 0x24 = 36.
                if (range == 0) {
                    glyph = quint16(c + delta);
                } else {
                    // Otherwise idRangeOffset is a byte offset from its own slot into the glyph
                    // array. A non-zero glyph found there also gets idDelta; 0 stays missing.
                    const quint16 g = t.u16(rangeAt + range + 2 * qint64(c - t.u16(start)));
                    glyph = g ? quint16(g + delta) : 0;
                }
                break;
            }
        }
    }
    // Ids at or past numGlyphs count as missing.
    return glyph < quint32(m_glyphCount) ? glyph : 0;
}

int PrintFace::advanceUnits(quint32 glyph) const
{
    // Glyphs beyond numberOfHMetrics share the advance of the last long metric record. Each record
    // is 4 bytes, with the advance first.
    const qint64 index = std::min<qint64>(glyph, m_horMetrics - 1);
    return Bytes{m_hmtx, m_hmtxLength}.u16(index * 4);
}

// Example: 12 pt at 1200 dpi gives (12·1200·100 + 0.5)/72 = 20000.007, floored to 20000, divided
// by 100 to 200 pixels.
int PrintFace::pixelSizeFor(double pointSize, int dpi)
{
    // Qt rounds the pixel size of a point size to hundredths, then to whole pixels.
    return qRound(std::floor((pointSize * dpi * 100 + 0.5) / 72) / 100);
}

qint64 PrintFace::advance64(quint32 glyph, int pixelSize) const
{
    const qint64 scale = divFix(qint64(pixelSize) * 64, m_unitsPerEm);
    // scale is pixelSize·64/unitsPerEm in 16.16. Multiplying by the units and dividing by 64 gives
    // pixels in 16.16, and the shift by 10 leaves 1/64 pixels. Example: em 2048 at 200 px gives a
    // scale of 409600; an advance of 1229 gives (1229·409600 + 32)/64 = 7865600, then >>10 = 7681,
    // about 120.02 px.
    return mulDiv(advanceUnits(glyph), scale, 64) >> 10;
}

qint64 PrintFace::ascent64(int pixelSize) const
{
    // The font's units times the pixel size, in 1/64, divided by the em as Qt's fixed-point numbers do.
    const qint64 scaled = qint64(m_ascentUnits) * pixelSize * 64;
    const qint64 em = qint64(m_unitsPerEm) * 64;
    // Example: ascent 1854, em 2048, 200 px: scaled = 23731200, and (23731200·64 + 65536)/131072 =
    // 11588, about 181.06 px.
    return (scaled * 64 + em / 2) / em;
}

qint64 PrintFace::lineThickness64(int pixelSize) const
{
    const qint64 scale = divFix(qint64(pixelSize) * 64, m_unitsPerEm);
    // With the same scale of 409600, a thickness of 100 units gives 625 (about 9.77 px). At least
    // 1/64 pixel is always returned.
    return std::max<qint64>(1, mulFix(m_underlineThickness, scale));
}
