#pragma once

#include "print/pdf/TrueTypeSubset.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class PdfFileWriter;

// The fonts of one PDF document: each face used is embedded once, whatever sizes and weights it is drawn
// in, as a composite font (Identity-H) with the glyphs used, their widths and a map from glyphs back to
// the characters that gave them (for text copied or searched in a viewer). A TrueType face is subset here,
// its glyphs renumbered in the order they were first drawn (character code = glyph id of the subset); a
// CFF-based OpenType face is subset by HarfBuzz keeping its glyph ids (character code = glyph id of the
// face). The font objects are written when the document ends.
class PdfFontSet
{
public:
    struct Face
    {
        explicit Face(std::shared_ptr<const PrintFace> face)
            : printFace(face), tables(face), keepsGlyphIds(!tables.hasOutlines())
        {
        }
        std::shared_ptr<const PrintFace> printFace;
        TrueTypeFace tables;
        bool keepsGlyphIds; // CFF: the codes are the face's own glyph ids
        int object = 0;                            // the Type0 font's object number
        QByteArray resource;                       // its name in page resources, e.g. "/F5"
        int page = 0;                              // the last page (by number) that named it in its resources
        std::vector<quint32> glyphs{0};            // the face's glyph ids, in the order first used
        QHash<quint32, quint16> subsetIds{{0, 0}}; // glyph id of the face -> character code
        QMap<quint16, QString> text;               // character code -> characters
        QHash<QString, quint16> codesByText;       // glyph id and characters -> character code
        // The character code of a glyph of the face, given on first use.
        quint16 use(quint32 glyph);
        // The character code of a glyph standing for the given characters: a glyph drawn for other
        // characters before gets a code of its own (the same outline again in a TrueType subset), so that
        // the font's map gives each code's characters back. False in `exact` when that cannot be (a glyph
        // of a face whose codes are its glyph ids, drawn for other characters before).
        quint16 use(quint32 glyph, const QString &characters, bool &exact);
        // Width of a glyph of the face in thousandths of the em, as the font's W array gives it.
        int width(quint32 glyph) const;
    };

    // The document's font for a face; the Type0 object number is reserved in the file on first use.
    Face *face(const std::shared_ptr<const PrintFace> &font, PdfFileWriter &file);
    // Writes every face's font objects.
    void writeAll(PdfFileWriter &file);

private:
    void writeFace(PdfFileWriter &file, const Face &face, int index);

    QHash<const PrintFace *, std::shared_ptr<Face>> m_faces;
    std::vector<std::shared_ptr<Face>> m_order;
};
