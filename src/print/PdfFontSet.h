#pragma once

#include "print/TrueTypeSubset.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QRawFont>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class PdfFileWriter;

// The fonts of one PDF document: each TrueType face used is embedded once, whatever sizes and weights
// it is drawn in, as a composite font (Identity-H, character code = glyph id of the subset) with the
// glyphs used, renumbered in the order they were first drawn, their widths and a map from glyphs back to
// the characters that gave them (for text copied or searched in a viewer). The font objects are written
// when the document ends.
class PdfFontSet
{
public:
    struct Face
    {
        explicit Face(const QRawFont &font) : tables(font) {}
        explicit Face(std::shared_ptr<const PrintFace> face) : tables(std::move(face)) {}
        TrueTypeFace tables;
        int object = 0;                            // the Type0 font's object number
        QByteArray resource;                       // its name in page resources, e.g. "/F5"
        int page = 0;                              // the last page (by number) that named it in its resources
        std::vector<quint32> glyphs{0};            // the face's glyph ids, by glyph id in the subset
        QHash<quint32, quint16> subsetIds{{0, 0}}; // the other way round
        QMap<quint16, QString> text;               // glyph id in the subset -> characters
        // The subset's id of a glyph of the face, given on first use.
        quint16 use(quint32 glyph);
        // Width of a glyph of the subset in thousandths of the em, as the font's W array gives it.
        int width(quint16 subsetGlyph) const;
    };

    // The face a glyph run's font draws with; nullptr when it has no TrueType outlines and cannot be
    // embedded as a subset. The Type0 object number is reserved in the file on first use.
    Face *face(const QRawFont &font, PdfFileWriter &file);
    // The same for a face read from its file; the same face as Qt's font of that family and style.
    Face *face(const std::shared_ptr<const PrintFace> &font, PdfFileWriter &file);
    // Writes every face's font objects.
    void writeAll(PdfFileWriter &file);

private:
    Face *add(const QString &key, std::shared_ptr<Face> face, PdfFileWriter &file);
    void writeFace(PdfFileWriter &file, const Face &face, int index);

    QHash<QString, std::shared_ptr<Face>> m_faces; // by family and style
    std::vector<std::shared_ptr<Face>> m_order;
};
