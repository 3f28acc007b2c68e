#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// One TrueType face read straight from its font file, mapped into memory (never copied whole): the
// character map, the advances and the vertical metrics of the face, and the glyphs the face's default
// substitutions or mark rules could touch. A text whose characters all map to plain glyphs of the face
// is laid out here exactly as Qt's text layout lays it out for an unhinted font without kerning: glyph
// by glyph from the character map, advances in 1/64 pixels as the font engine scales them.
class PrintFace
{
public:
    // The face at index (of a collection) in the file; nullptr when the file cannot be read or is not
    // a face this class can lay out (no TrueType outlines, no Unicode character map, positioning rules).
    static std::shared_ptr<const PrintFace> open(const QString &path, int index);

    const QString &path() const { return m_path; }
    int index() const { return m_index; }
    // The face's family and style names (name IDs 1 and 2, in English).
    const QString &familyName() const { return m_family; }
    const QString &styleName() const { return m_style; }

    // The bytes of one table (a view into the mapped file, valid as long as the face), empty if missing.
    QByteArray table(const char tag[4]) const;

    int unitsPerEm() const { return m_unitsPerEm; }
    // The glyph of a character (0: the face lacks it), through the Unicode map the font engine selects.
    quint32 glyphIndex(char32_t character) const;
    // Advance of a glyph in font units.
    int advanceUnits(quint32 glyph) const;

    // The pixel size the font engine uses for a point size at a resolution (dots per inch).
    static int pixelSizeFor(double pointSize, int dpi);
    // Advance of a glyph at a pixel size in 1/64 pixels, as the font engine gives it unhinted.
    qint64 advance64(quint32 glyph, int pixelSize) const;
    // Ascent and underline thickness at a pixel size in 1/64 pixels, as the font engine reports them.
    qint64 ascent64(int pixelSize) const;
    qint64 lineThickness64(int pixelSize) const;

    // The glyphs of a text and the x of each glyph (1/64 pixels from the start of the text) at a pixel
    // size, with one x more at the end: the advance of the whole text; false, with nothing laid out, when a
    // character needs more than a character map: the face lacks it, it is a control or format character, a
    // mark, outside the simple scripts, or it gives a glyph that a default substitution of the face could
    // replace.
    bool layout(const QString &text, int pixelSize, QList<quint32> &glyphs, std::vector<qint64> &x64) const;

    PrintFace(const PrintFace &) = delete;
    PrintFace &operator=(const PrintFace &) = delete;

private:
    PrintFace() = default;
    bool read();
    void readNames();
    void readShapingGlyphs();
    bool charOk(char32_t character) const;

    QString m_path;
    int m_index = 0;
    QFile m_file;
    const uchar *m_data = nullptr;
    qint64 m_size = 0;
    QString m_family;
    QString m_style;
    int m_unitsPerEm = 0;
    int m_glyphCount = 0;
    int m_horMetrics = 0;
    const uchar *m_hmtx = nullptr;
    qint64 m_hmtxLength = 0;
    const uchar *m_cmap = nullptr; // the chosen subtable
    qint64 m_cmapLength = 0;
    int m_cmapFormat = 0;
    int m_ascentUnits = 0;
    int m_underlineThickness = 0;
    std::vector<bool> m_shapingGlyphs; // glyphs a default substitution or a mark rule may touch
};
