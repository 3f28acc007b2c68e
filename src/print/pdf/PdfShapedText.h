#pragma once

#include "print/fonts/TextLayout.h"
#include "print/pdf/PdfFontSet.h"

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QString>

#include <vector>

class PdfFileWriter;

// The PDF printer's pages have the resolution texts are laid out at.
constexpr int PdfLayoutResolution = TextLayoutResolution;

// One run of glyphs of a text in one face, positions (device dots) from the start of the text on its
// baseline.
struct PdfGlyphRun
{
    PdfFontSet::Face *face = nullptr;
    double size = 0;       // pixel size in device units
    double boldShift = 0;  // > 0: a regular face drawn bold, its outlines stroked this wide as well
    QList<quint32> glyphs; // character codes in the face's font
    QList<QPointF> positions;
    // Glyphs whose characters the font's map back to text does not give (several characters drawn as
    // one glyph, one character as several, a glyph shared by different characters): marked with the
    // characters they stand for.
    struct ActualText
    {
        qsizetype first;
        qsizetype count;
        QString text;
    };
    QList<ActualText> actualTexts;
};

// A text shaped as one line without wrapping in a font (ShapeLine, at 1200 dots per inch), split into runs
// by the face that draws each glyph. The glyphs are registered in the document's fonts, each with the
// characters of its cluster the first time it is drawn; a cluster that the font's map does not give back
// exactly is marked with its characters.
std::vector<PdfGlyphRun> ShapeForPdf(const QString &text, const QFont &font, PdfFontSet &fonts,
                                     PdfFileWriter &file);
