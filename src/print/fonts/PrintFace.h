#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

struct hb_blob_t;
struct hb_face_t;
struct hb_font_t;

// One font face read straight from its file, mapped into memory (never copied whole) and handed to
// HarfBuzz, which reads the character map and the substitution and positioning rules within bounds and
// shapes texts with them. Advances are those the font engine gives an unhinted face without kerning, in
// 1/64 pixels at a whole pixel size, so that a text shaped here lands where Qt's text layout puts it.
class PrintFace
{
public:
    // The face at index (of a collection) in the file; nullptr when the file cannot be read or is not a
    // face that can draw and embed text (no glyphs, no outlines, no metrics or no Unicode character map).
    static std::shared_ptr<const PrintFace> open(const QString &path, int index);
    // The same from bytes in memory (kept by the face).
    static std::shared_ptr<const PrintFace> fromData(const QByteArray &data, int index);
    ~PrintFace();

    const QString &path() const { return m_path; }
    int index() const { return m_index; }
    // The face's family and style names (in English when the face has them).
    const QString &familyName() const { return m_family; }
    const QString &styleName() const { return m_style; }

    // The bytes of one table (a view into the mapped file, valid as long as the face), empty if missing.
    QByteArray table(const char tag[4]) const;
    // Outlines in glyf/loca (TrueType) or in a CFF table (a CFF-based OpenType face).
    bool hasTrueTypeOutlines() const { return m_trueType; }
    bool hasCffOutlines() const { return m_cff; }
    hb_face_t *hbFace() const { return m_face; }

    int unitsPerEm() const { return m_unitsPerEm; }
    int glyphCount() const { return m_glyphCount; }
    // Advance of a glyph in font units.
    int advanceUnits(quint32 glyph) const;
    // Whether the face maps a character to a glyph of its own.
    bool hasCharacter(char32_t character) const;
    // The glyph the face's character map gives a character, 0 when it has none.
    quint32 glyphOf(char32_t character) const;

    // The pixel size the font engine uses for a point size at a resolution (dots per inch).
    static int pixelSizeFor(double pointSize, int dpi);
    // Advance of a glyph at a pixel size in 1/64 pixels, as the font engine gives it unhinted.
    qint64 advance64(quint32 glyph, int pixelSize) const;
    // Ascent and underline thickness at a pixel size in 1/64 pixels, as the font engine reports them.
    qint64 ascent64(int pixelSize) const;
    qint64 lineThickness64(int pixelSize) const;

    // A piece of text shaped in this face: glyph ids, the pen position of each glyph (x, y in 1/64 pixels
    // from the start of the piece, y upwards), the advance of the whole piece, and for each glyph the
    // index (UTF-16, into the whole text) of the first character of its cluster. Glyph 0 marks
    // characters the face lacks.
    struct Shaped
    {
        std::vector<quint32> glyphs;
        std::vector<qint64> x64;
        std::vector<qint64> y64;
        std::vector<qsizetype> clusters;
        qint64 advance64 = 0;
    };
    // Shapes text[from, from + length) as one line, left to right, at a pixel size; the rest of the text
    // is context only. Script runs are shaped one by one, as Qt's text layout shapes them.
    void shape(const QString &text, qsizetype from, qsizetype length, int pixelSize, Shaped &out) const;

    PrintFace(const PrintFace &) = delete;
    PrintFace &operator=(const PrintFace &) = delete;

private:
    PrintFace() = default;
    bool load(hb_blob_t *blob);
    void readMetrics();
    void readNames();
    hb_font_t *fontAt(int pixelSize) const;

    QString m_path;
    int m_index = 0;
    QFile m_file;
    QByteArray m_data;
    hb_blob_t *m_blob = nullptr;
    hb_face_t *m_face = nullptr;
    hb_font_t *m_font = nullptr; // at the em's scale, in font units
    QString m_family;
    QString m_style;
    bool m_trueType = false;
    bool m_cff = false;
    int m_unitsPerEm = 0;
    int m_glyphCount = 0;
    int m_ascentUnits = 0;
    int m_underlineThickness = 0;
    // Fonts scaled to a pixel size (1/64 pixels), made when first used.
    mutable std::mutex m_sizesLock;
    mutable std::map<int, hb_font_t *> m_sizes;
};
