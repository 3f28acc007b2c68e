/*
 * Collects the glyphs a PDF uses from each PrintFace and writes each face as a Type0 font with
 * Identity-H encoding. face() makes one Face per PrintFace and reserves its object number on first
 * use, so pages can name its resource before any font is written. use() maps glyphs to two-byte
 * codes and records the text each code stands for. writeAll(), called after the pages, writes each
 * face in first-use order: the Type0 dictionary, the CID font with widths, the descriptor, the
 * embedded subset and the ToUnicode map. Faces that keep glyph ids use the glyph id as the code;
 * the others number codes in order of first use.
 */
#include "print/pdf/PdfFontSet.h"

#include "print/pdf/OpenTypeSubset.h"
#include "print/pdf/PdfFileWriter.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Four upper-case hex digits of the low 16 bits, as CMap entries want them.
QByteArray hex4(quint32 value)
{
    static const char digits[] = "0123456789ABCDEF";
    const char out[4] = {digits[(value >> 12) & 15], digits[(value >> 8) & 15], digits[(value >> 4) & 15],
                         digits[value & 15]};
    return QByteArray(out, 4);
}

QByteArray thousandths(const TrueTypeFace &face, int fontUnits)
{
    QByteArray out;
    // Font units become thousandths of an em; for example, 1024 units at 2048 per em gives 500.
    PdfFileWriter::appendNumber(out, fontUnits * 1000.0 / face.unitsPerEm());
    return out;
}

// The six capital letters before a subset's font name: different for each face and each glyph selection,
// so that documents put together later keep their subsets apart.
QByteArray subsetTag(const PdfFontSet::Face &face, int index)
{
    // The hash mixes the face's index, its PostScript name and the glyph list in order, and its
    // low base-26 digits become six letters.
    size_t hash = qHash(index) ^ qHash(face.tables.postScriptName());
    for (quint32 g : face.glyphs)
        hash = hash * 31 + g;
    QByteArray tag(6, 'A');
    for (int i = 0; i < 6; ++i) {
        tag[i] = char('A' + hash % 26);
        hash /= 26;
    }
    return tag;
}

} // namespace

int PdfFontSet::Face::width(quint32 glyph) const
{
    // The advance in thousandths of an em, rounded; for example, 1229 units at 2048 per em gives
    // 600.
    return int(std::lround(tables.advance(glyph) * 1000.0 / tables.unitsPerEm()));
}

quint16 PdfFontSet::Face::use(quint32 glyph)
{
    auto it = subsetIds.constFind(glyph);
    if (it != subsetIds.constEnd()) return *it;
    // More glyphs than a subset holds, or a glyph id past two bytes: drawn as .notdef.
    if (glyphs.size() >= 0xfff0 || (keepsGlyphIds && glyph > 0xffff)) return 0;
    // With kept ids the code is the glyph id; otherwise it is the next number, so the third new
    // glyph gets code 2. Codes stay below 0xfff0 either way.
    const auto id = keepsGlyphIds ? quint16(glyph) : quint16(glyphs.size());
    glyphs.push_back(glyph);
    subsetIds.insert(glyph, id);
    return id;
}

// One glyph can stand for different texts. The first text a code sees stays with it. A different
// text gets a fresh code for the same glyph, except in faces that keep ids or are full, where
// exact is cleared and the first code returned.
quint16 PdfFontSet::Face::use(quint32 glyph, const QString &characters, bool &exact)
{
    exact = true;
    const quint16 first = use(glyph);
    auto known = text.constFind(first);
    if (known == text.constEnd()) {
        text.insert(first, characters);
        return first;
    }
    if (*known == characters) return first;
    // The unit separator between the glyph and the text keeps pairs such as 12 with 3x and 123
    // with x apart.
    const QString key = QString::number(glyph) + QLatin1Char('\x1f') + characters;
    auto again = codesByText.constFind(key);
    if (again != codesByText.constEnd()) return *again;
    if (keepsGlyphIds || glyphs.size() >= 0xfff0) {
        exact = false;
        return first;
    }
    const auto id = quint16(glyphs.size());
    glyphs.push_back(glyph);
    text.insert(id, characters);
    codesByText.insert(key, id);
    return id;
}

PdfFontSet::Face *PdfFontSet::face(const std::shared_ptr<const PrintFace> &font, PdfFileWriter &file)
{
    // Faces are keyed by the PrintFace's address, while the shared pointers in m_faces and m_order
    // keep each Face alive.
    auto it = m_faces.constFind(font.get());
    if (it != m_faces.constEnd()) return it->get();
    auto face = std::make_shared<Face>(font);
    face->object = file.reserve();
    // The resource name is /F followed by the font's object number, which makes it unique within
    // the file.
    face->resource = "/F" + QByteArray::number(face->object);
    m_faces.insert(font.get(), face);
    m_order.push_back(face);
    return face.get();
}

void PdfFontSet::writeAll(PdfFileWriter &file)
{
    // The position in first-use order becomes the index that the subset tag mixes in.
    for (size_t i = 0; i < m_order.size(); ++i)
        writeFace(file, *m_order[i], int(i));
}

void PdfFontSet::writeFace(PdfFileWriter &file, const Face &face, int index)
{
    const TrueTypeFace &t = face.tables;
    const QByteArray name = subsetTag(face, index) + '+' + t.postScriptName().toLatin1();
    // Each face takes four more object numbers, reserved here and all written below.
    const int cidFont = file.reserve();
    const int descriptor = file.reserve();
    const int fontFile = file.reserve();
    const int toUnicode = file.reserve();

    QByteArray type0("<</Type /Font/Subtype /Type0/BaseFont /" + name +
                     "/Encoding /Identity-H/DescendantFonts [");
    PdfFileWriter::appendInt(type0, cidFont);
    type0.append("0 R]/ToUnicode ");
    PdfFileWriter::appendInt(type0, toUnicode);
    type0.append("0 R>>");
    file.writeObject(face.object, type0);

    // Widths of the glyphs drawn by character code, codes that follow each other in one array.
    std::map<quint16, quint32> byCode;
    // The map sorts by code, so consecutive codes share one width array; for example, codes 3, 4
    // and 7 give 3 [w w] 7 [w].
    for (size_t i = 0; i < face.glyphs.size(); ++i)
        byCode.emplace(face.keepsGlyphIds ? quint16(face.glyphs[i]) : quint16(i), face.glyphs[i]);
    QByteArray widths("[");
    // Starting at -2 makes the first code always open a run, since no code can equal -2.
    int next = -2;
    for (const auto &[code, glyph] : byCode) {
        if (int(code) != next) {
            if (next >= 0) widths.append("] ");
            PdfFileWriter::appendInt(widths, code);
            widths.append('[');
        }
        PdfFileWriter::appendInt(widths, face.width(glyph));
        next = int(code) + 1;
    }
    widths.append("]]");
    // Faces that keep glyph ids are written as CFF (CIDFontType0, FontFile3, no CIDToGIDMap). The
    // others are written as TrueType with an Identity CIDToGIDMap.
    const bool cff = face.keepsGlyphIds;
    QByteArray cid("<</Type /Font/Subtype /" + QByteArray(cff ? "CIDFontType0" : "CIDFontType2") +
                   "/BaseFont /" + name +
                   "/CIDSystemInfo <</Registry (Adobe)/Ordering (Identity)/Supplement 0>>/FontDescriptor ");
    PdfFileWriter::appendInt(cid, descriptor);
    cid.append(cff ? "0 R/DW 1000/W " : "0 R/CIDToGIDMap /Identity/DW 1000/W ");
    cid.append(widths);
    cid.append(">>");
    file.writeObject(cidFont, cid);

    const int *box = t.boundingBox();
    QByteArray desc("<</Type /FontDescriptor/FontName /" + name + "/Flags 4/FontBBox [");
    for (int i = 0; i < 4; ++i)
        desc.append(thousandths(t, box[i]));
    // CapHeight reuses the ascender value.
    desc.append("]/ItalicAngle 0/Ascent " + thousandths(t, t.ascender()) + "/Descent " +
                thousandths(t, t.descender()) + "/CapHeight " + thousandths(t, t.ascender()) +
                (cff ? "/StemV 80/FontFile3 " : "/StemV 80/FontFile2 "));
    PdfFileWriter::appendInt(desc, fontFile);
    desc.append("0 R>>");
    file.writeObject(descriptor, desc);

    if (cff) {
        file.writeStream(fontFile, "/Subtype /OpenType", OpenTypeSubset(*face.printFace, face.glyphs));
    } else {
        std::vector<quint32> glyphs = face.glyphs;
        const QByteArray program = t.subset(glyphs);
        // Length1 gives the TrueType program's uncompressed length alongside the stream's own
        // /Length.
        QByteArray length1("/Length1 ");
        PdfFileWriter::appendInt(length1, program.size());
        file.writeStream(fontFile, length1, program);
    }

    QByteArray cmap("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                    "/CIDSystemInfo <</Registry (Adobe)/Ordering (UCS)/Supplement 0>> def\n"
                    "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                    "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n");
    auto it = face.text.constBegin();
    while (it != face.text.constEnd()) {
        // Entries go out in bfchar blocks of at most 100; for example, 250 codes give blocks of
        // 100, 100 and 50.
        const qsizetype block = std::min<qsizetype>(100, std::distance(it, face.text.constEnd()));
        PdfFileWriter::appendInt(cmap, block);
        cmap.append("beginbfchar\n");
        for (qsizetype i = 0; i < block; ++i, ++it) {
            cmap.append('<' + hex4(it.key()) + "> <");
            // Each UTF-16 unit becomes four hex digits, so a character outside the BMP is written
            // as its two surrogates.
            for (QChar c : it.value())
                cmap.append(hex4(c.unicode()));
            cmap.append(">\n");
        }
        cmap.append("endbfchar\n");
    }
    cmap.append("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
    file.writeStream(toUnicode, {}, cmap);
}
