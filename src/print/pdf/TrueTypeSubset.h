#pragma once

#include <QByteArray>
#include <QString>

#include "print/fonts/PrintFace.h"

#include <cstdint>
#include <memory>
#include <vector>

// One face as a PDF embeds it: its metrics in font units and, for a TrueType face (outlines in glyf/loca), a subset
// of the glyphs used, numbered from 0 in the order they were first used (the character codes of an
// Identity-H font); the components of a used composite glyph are kept. The subset holds
// the tables a PDF reader needs to draw the glyphs: head, hhea, maxp, hmtx, loca, glyf and the hinting
// programs (cvt, fpgm, prep) when the face has them.
class TrueTypeFace
{
public:
    // Reads the face's small tables (views into the mapped file); glyf and loca are read only when a
    // subset is made.
    explicit TrueTypeFace(std::shared_ptr<const PrintFace> face);

    // False for a face without TrueType outlines (CFF): it is not subset here.
    bool hasOutlines() const { return m_valid; }

    int unitsPerEm() const { return m_unitsPerEm; }
    int glyphCount() const { return m_glyphCount; }
    // Advance of a glyph in font units (hmtx).
    int advance(quint32 glyph) const;
    int ascender() const { return m_ascender; }
    int descender() const { return m_descender; }
    // xMin, yMin, xMax, yMax of all glyphs in font units (head).
    const int *boundingBox() const { return m_bbox; }
    // The face's PostScript name (name ID 6), or its family name without spaces; usable as a PDF name.
    QString postScriptName() const { return m_postScriptName; }
    // Whether Qt draws this face emboldened when a bold font is asked for: a face that is not bold itself
    // and not fixed-pitch.
    bool emboldensWhenBold() const { return m_emboldens; }

    // The face reduced to the given glyphs, renumbered: glyph glyphs[i] becomes glyph i (glyphs[0] must be
    // .notdef, 0). Components of composite glyphs that are not in the list are appended to it and
    // renumbered likewise. Empty if the face's tables are damaged.
    QByteArray subset(std::vector<quint32> &glyphs) const;

private:
    void readTables(const QString &familyName);
    QByteArray fontTable(const char *tag) const { return m_face->table(tag); }

    std::shared_ptr<const PrintFace> m_face;
    bool m_valid = false;
    int m_unitsPerEm = 1000;
    int m_glyphCount = 0;
    int m_ascender = 0;
    int m_descender = 0;
    int m_bbox[4] = {0, 0, 0, 0};
    int m_horMetrics = 0;
    bool m_longLoca = false;
    bool m_emboldens = false;
    QByteArray m_hmtx;
    QString m_postScriptName;
};
