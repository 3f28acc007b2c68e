/*
 * Opens a font face from a mapped file or from bytes, checks that it can be drawn with, reads its
 * metrics and names, and shapes text with HarfBuzz. Both ways of opening wrap the bytes in a blob
 * without copying and hand it to load, which keeps the blob, face and em-scale font for the
 * destructor to release. Metrics become 1/64 pixels through rounded fixed-point steps. Shaping
 * goes through one sub-font per pixel size, made on first use and cached under a lock, whose only
 * callback of its own gives advances through advance64, so shaped widths and advance64 agree.
 */
#include "print/fonts/PrintFace.h"

#include <QtEndian>

#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cmath>

namespace {

// FreeType's fixed-point helpers, on non-negative values.
qint64 divFix(qint64 a, qint64 b)
{
    // Rounds a shifted left 16 bits and divided by b, giving a 16.16 ratio; a divisor of zero or
    // less gives the largest 32-bit value instead of dividing.
    return b > 0 ? ((a << 16) + (b >> 1)) / b : 0x7fffffff;
}
qint64 mulDiv(qint64 a, qint64 b, qint64 c)
{
    // (a × b) / c rounded to nearest, with the same answer as divFix for a divisor of zero or
    // less.
    return c > 0 ? (a * b + (c >> 1)) / c : 0x7fffffff;
}
qint64 mulFix(qint64 a, qint64 b)
{
    // Product of a value and a 16.16 factor, rounded to nearest with halves away from zero; the
    // negative branch keeps the rounding symmetric.
    const qint64 p = a * b;
    return p >= 0 ? (p + 0x8000) >> 16 : -((-p + 0x8000) >> 16);
}

// A bounded reader of big-endian values in one table.
struct Bytes
{
    const uchar *data = nullptr;
    qint64 size = 0;
    explicit Bytes(const QByteArray &table)
        : data(reinterpret_cast<const uchar *>(table.constData())), size(table.size())
    {
    }
    // Every read checks its bounds, so a missing or short table reads as zeros rather than past
    // its end.
    bool has(qint64 at, qint64 n) const { return data && at >= 0 && at + n <= size; }
    quint16 u16(qint64 at) const { return has(at, 2) ? qFromBigEndian<quint16>(data + at) : 0; }
    qint16 s16(qint64 at) const { return qint16(u16(at)); }
};

// A font scaled to a pixel size in 1/64 pixels, whose advances are the font engine's.
struct SizeData
{
    const PrintFace *face;
    int pixelSize;
};

// HarfBuzz calls this for each glyph's horizontal advance on a sized font; it answers with
// advance64 at that font's pixel size instead of HarfBuzz's own scaling of font units.
hb_position_t sizedAdvance(hb_font_t *, void *data, hb_codepoint_t glyph, void *)
{
    const auto *size = static_cast<const SizeData *>(data);
    return hb_position_t(size->face->advance64(glyph, size->pixelSize));
}

hb_font_funcs_t *sizedFuncs()
{
    // Built once and made immutable, then shared by the sized fonts of every face; per-font data
    // comes through each font's user data.
    static hb_font_funcs_t *funcs = [] {
        hb_font_funcs_t *f = hb_font_funcs_create();
        hb_font_funcs_set_glyph_h_advance_func(f, sizedAdvance, nullptr, nullptr);
        hb_font_funcs_make_immutable(f);
        return f;
    }();
    return funcs;
}

// The script of a character for itemizing, with common and inherited characters joining their neighbours.
bool realScript(hb_script_t script)
{
    return script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_UNKNOWN;
}

char32_t codePointAt(const QString &text, qsizetype i, qsizetype end, int &units)
{
    const QChar c = text.at(i);
    units = 1;
    // A high surrogate counts as a pair only when its low half lies before end; an unpaired
    // surrogate is returned as its own value with units 1, so the caller still moves on.
    if (c.isHighSurrogate() && i + 1 < end && text.at(i + 1).isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    }
    return c.unicode();
}

} // namespace

std::shared_ptr<const PrintFace> PrintFace::open(const QString &path, int index)
{
    std::shared_ptr<PrintFace> face(new PrintFace);
    face->m_path = path;
    face->m_index = index;
    face->m_file.setFileName(path);
    if (!face->m_file.open(QIODevice::ReadOnly)) return nullptr;
    const qint64 size = face->m_file.size();
    // hb_blob_create takes an unsigned length, and an empty file has nothing to map.
    if (size <= 0 || size > 0x7fffffff) return nullptr;
    const uchar *data = face->m_file.map(0, size);
    if (!data) return nullptr;
    // The blob has no release callback: the mapping it points into belongs to m_file and lasts as
    // long as the face.
    hb_blob_t *blob = hb_blob_create(reinterpret_cast<const char *>(data), unsigned(size),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    // On failure the face is dropped here, and its destructor releases what load had made.
    return face->load(blob) ? face : nullptr;
}

std::shared_ptr<const PrintFace> PrintFace::fromData(const QByteArray &data, int index)
{
    std::shared_ptr<PrintFace> face(new PrintFace);
    face->m_index = index;
    face->m_data = data;
    // The blob points into m_data, which the face keeps unchanged for its life.
    hb_blob_t *blob = hb_blob_create(face->m_data.constData(), unsigned(face->m_data.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    return face->load(blob) ? face : nullptr;
}

PrintFace::~PrintFace()
{
    // Sized fonts go first, then the em-scale font they are sub-fonts of, then the face, then the
    // blob under it.
    for (auto &[size, font] : m_sizes)
        hb_font_destroy(font);
    hb_font_destroy(m_font);
    hb_face_destroy(m_face);
    hb_blob_destroy(m_blob);
}

bool PrintFace::load(hb_blob_t *blob)
{
    m_blob = blob;
    // An index past the faces in the blob is refused before HarfBuzz is asked for that face.
    if (m_index < 0 || unsigned(m_index) >= hb_face_count(blob)) return false;
    m_face = hb_face_create(blob, unsigned(m_index));
    m_glyphCount = int(hb_face_get_glyph_count(m_face));
    m_trueType = !table("glyf").isEmpty() && !table("loca").isEmpty();
    m_cff = !table("CFF ").isEmpty();
    // Outlines need glyf with loca, or CFF; hmtx and cmap give advances and characters.
    if (m_glyphCount <= 0 || (!m_trueType && !m_cff) || table("hmtx").isEmpty() || table("cmap").isEmpty())
        return false;
    readMetrics();
    // A head table shorter than 54 bytes leaves units per em at 0, which fails here along with
    // out-of-range values.
    if (m_unitsPerEm < 16 || m_unitsPerEm > 16384) return false;
    // A face that gives no ascent or rule thickness of its own gets the usual proportions of the em.
    if (m_ascentUnits <= 0) m_ascentUnits = m_unitsPerEm * 7 / 8;
    // With 1000 units per em, a missing ascent becomes 875 and a missing thickness 50; with 2048,
    // 1792 and 102.
    if (m_underlineThickness <= 0) m_underlineThickness = std::max(1, m_unitsPerEm / 20);
    m_font = hb_font_create(m_face);
    hb_ot_font_set_funcs(m_font);
    // A scale of one unit per font unit keeps m_font's answers in font units, which advanceUnits
    // and glyphOf rely on.
    hb_font_set_scale(m_font, m_unitsPerEm, m_unitsPerEm);
    // A face that maps none of a few common characters has no usable Unicode character map.
    bool mapped = false;
    // One mapped probe is enough to keep the face.
    for (char32_t probe : {U' ', U'0', U'A', U'あ', U'一', U'.'})
        mapped = mapped || hasCharacter(probe);
    if (!mapped) return false;
    readNames();
    // A face without a family name is refused.
    return !m_family.isEmpty();
}

QByteArray PrintFace::table(const char tag[4]) const
{
    hb_blob_t *blob = hb_face_reference_table(m_face, HB_TAG(tag[0], tag[1], tag[2], tag[3]));
    unsigned length = 0;
    const char *data = hb_blob_get_data(blob, &length);
    // The table's blob is a view into the face's blob, which lives as long as the face.
    QByteArray out = length ? QByteArray::fromRawData(data, qsizetype(length)) : QByteArray();
    hb_blob_destroy(blob);
    return out;
}

void PrintFace::readMetrics()
{
    const QByteArray headTable = table("head"), hheaTable = table("hhea"), postTable = table("post");
    const QByteArray os2Table = table("OS/2");
    const Bytes head(headTable), hhea(hheaTable), post(postTable), os2(os2Table);
    if (head.size < 54) return;
    m_unitsPerEm = head.u16(18);
    m_underlineThickness = post.s16(10);
    // Ascent as the font engine settles it: hhea, overridden by the OS/2 table's typographic or Windows
    // values when it has them.
    m_ascentUnits = hhea.s16(4);
    // Only an OS/2 table of at least 78 bytes is read: the typographic ascent when its flag bit is
    // set and either value of that pair is nonzero, otherwise the Windows ascent when either of
    // that pair is nonzero; else the hhea value stays.
    if (os2.size >= 78) {
        if (os2.u16(62) & 0x80) {
            if (os2.s16(68) != 0 || os2.s16(70) != 0) m_ascentUnits = os2.s16(68);
        } else if (os2.u16(74) != 0 || os2.u16(76) != 0) {
            m_ascentUnits = os2.u16(74);
        }
    }
}

void PrintFace::readNames()
{
    // English first, then with no language; the first call gives the length, and the second fills
    // a buffer one unit longer to leave room for the terminator.
    auto name = [this](hb_ot_name_id_t id) {
        for (hb_language_t language : {hb_language_from_string("en", -1), HB_LANGUAGE_INVALID}) {
            unsigned length = hb_ot_name_get_utf16(m_face, id, language, nullptr, nullptr);
            if (length == 0) continue;
            std::vector<uint16_t> text(length + 1);
            unsigned size = length + 1;
            hb_ot_name_get_utf16(m_face, id, language, &size, text.data());
            return QString::fromUtf16(reinterpret_cast<const char16_t *>(text.data()), qsizetype(size));
        }
        return QString();
    };
    m_family = name(HB_OT_NAME_ID_FONT_FAMILY);
    m_style = name(HB_OT_NAME_ID_FONT_SUBFAMILY);
}

int PrintFace::advanceUnits(quint32 glyph) const
{
    return int(hb_font_get_glyph_h_advance(m_font, glyph));
}

bool PrintFace::hasCharacter(char32_t character) const
{
    // Glyph 0 is the missing glyph, so a character mapped to it counts as absent.
    return glyphOf(character) != 0;
}

quint32 PrintFace::glyphOf(char32_t character) const
{
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(m_font, character, &glyph) ? quint32(glyph) : 0;
}

int PrintFace::pixelSizeFor(double pointSize, int dpi)
{
    // Qt rounds the pixel size of a point size to hundredths, then to whole pixels.
    return qRound(std::floor((pointSize * dpi * 100 + 0.5) / 72) / 100);
}

qint64 PrintFace::advance64(quint32 glyph, int pixelSize) const
{
    // At 12 pixels and 1000 units per em, scale is 50332; an advance of 500 gives 393219, then 384
    // after the shift by 10, which is 6 pixels.
    const qint64 scale = divFix(qint64(pixelSize) * 64, m_unitsPerEm);
    return mulDiv(advanceUnits(glyph), scale, 64) >> 10;
}

qint64 PrintFace::ascent64(int pixelSize) const
{
    // The font's units times the pixel size, in 1/64, divided by the em as Qt's fixed-point numbers do.
    const qint64 scaled = qint64(m_ascentUnits) * pixelSize * 64;
    const qint64 em = qint64(m_unitsPerEm) * 64;
    // An ascent of 875 at 12 pixels and 1000 units per em gives (43008000 + 32000) / 64000 = 672,
    // 10.5 pixels.
    return (scaled * 64 + em / 2) / em;
}

qint64 PrintFace::lineThickness64(int pixelSize) const
{
    const qint64 scale = divFix(qint64(pixelSize) * 64, m_unitsPerEm);
    // A thickness of 50 at 12 pixels and 1000 units per em gives 38; the result never drops below
    // 1/64 pixel.
    return std::max<qint64>(1, mulFix(m_underlineThickness, scale));
}

hb_font_t *PrintFace::fontAt(int pixelSize) const
{
    // The map is mutable behind a const method, so each lookup, insertion and clearing happens
    // under m_sizesLock.
    std::lock_guard<std::mutex> lock(m_sizesLock);
    auto it = m_sizes.find(pixelSize);
    if (it != m_sizes.end()) return it->second;
    if (m_sizes.size() > 64) { // sizes shrunk to fit boxes vary: keep memory flat
        for (auto &[size, font] : m_sizes)
            hb_font_destroy(font);
        m_sizes.clear();
    }
    // Functions the sized funcs leave unset, such as glyph lookup, go to the em font; a scale of
    // pixelSize × 64 puts offsets in 1/64 pixels.
    hb_font_t *font = hb_font_create_sub_font(m_font);
    hb_font_set_scale(font, pixelSize * 64, pixelSize * 64);
    auto *data = new SizeData{this, pixelSize};
    // The font owns its SizeData and deletes it through this callback when it is destroyed.
    hb_font_set_funcs(font, sizedFuncs(), data, [](void *d) { delete static_cast<SizeData *>(d); });
    m_sizes.emplace(pixelSize, font);
    return font;
}

void PrintFace::shape(const QString &text, qsizetype from, qsizetype length, int pixelSize, Shaped &out) const
{
    out = Shaped();
    const qsizetype end = from + length;
    // An empty or out-of-range piece comes back with no glyphs and a zero advance.
    if (length <= 0 || from < 0 || end > text.size()) return;
    hb_font_t *font = fontAt(pixelSize);
    hb_unicode_funcs_t *unicode = hb_unicode_funcs_get_default();
    // Kerning stays off, as PrintFont turns it off on its fonts, so shaped advances match the
    // advances Qt measures.
    static const hb_feature_t noKerning{HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START,
                                        HB_FEATURE_GLOBAL_END};
    hb_buffer_t *buffer = hb_buffer_create();
    qint64 pen = 0;
    qsizetype runStart = from;
    while (runStart < end) {
        // One run of a script: characters of no script of their own join the run they are in.
        hb_script_t script = HB_SCRIPT_COMMON;
        // In "12あい漢" the digits join the hiragana that follows them, and 漢 starts a second run; a
        // common character after a run stays in that run.
        qsizetype runEnd = runStart;
        while (runEnd < end) {
            int units = 1;
            const hb_script_t s = hb_unicode_script(unicode, codePointAt(text, runEnd, end, units));
            if (realScript(s)) {
                if (realScript(script) && s != script) break;
                script = s;
            }
            runEnd += units;
        }
        hb_buffer_clear_contents(buffer);
        // The whole text goes in with the run as the item, so HarfBuzz sees the neighbours as
        // context and clusters come out as UTF-16 indices into the whole text.
        hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t *>(text.utf16()), int(text.size()),
                            unsigned(runStart), int(runEnd - runStart));
        // A run of only common characters is shaped as common script.
        hb_buffer_set_script(buffer, realScript(script) ? script : HB_SCRIPT_COMMON);
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        // With script and direction set, guessing fills in only what is still unset.
        hb_buffer_guess_segment_properties(buffer);
        // Beginning and end of text are flagged only when the run touches them, so a run in the
        // middle is shaped as part of a longer text.
        hb_buffer_set_flags(buffer, hb_buffer_flags_t((runStart == 0 ? HB_BUFFER_FLAG_BOT : 0) |
                                                      (runEnd == text.size() ? HB_BUFFER_FLAG_EOT : 0)));
        hb_shape(font, buffer, &noKerning, 1);
        unsigned count = 0;
        const hb_glyph_info_t *info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t *pos = hb_buffer_get_glyph_positions(buffer, &count);
        for (unsigned i = 0; i < count; ++i) {
            out.glyphs.push_back(info[i].codepoint);
            out.clusters.push_back(qsizetype(info[i].cluster));
            // The pen carries over from run to run, so x counts from the start of the piece, and
            // each glyph's offset is added to its pen position.
            out.x64.push_back(pen + pos[i].x_offset);
            out.y64.push_back(pos[i].y_offset);
            pen += pos[i].x_advance;
        }
        runStart = runEnd;
    }
    hb_buffer_destroy(buffer);
    // The pen after the last run is the sum of every glyph advance.
    out.advance64 = pen;
}
