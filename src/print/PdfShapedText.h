#pragma once

#include "print/PdfFontSet.h"

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <vector>

class PdfFileWriter;
class QPaintDevice;

// Texts are shaped by Qt as on a page of 1200 dots per inch, the resolution of the PDF printer's pages.
constexpr int PdfLayoutResolution = 1200;

// One run of glyphs of a text in one face, positions (device dots) from the start of the text on its
// baseline.
struct PdfGlyphRun
{
    PdfFontSet::Face *face = nullptr; // nullptr: drawn as outlines
    QRawFont font;                    // kept only for outlines
    double size = 0;                  // pixel size in device units
    double boldShift = 0;             // > 0: drawn a second time this much to the left
    QList<quint32> glyphs;            // glyph ids of the face's subset (of the font for outlines)
    QList<QPointF> positions;
};

// A text laid out by Qt as one line without wrapping at the device's resolution, as a painter on the
// page lays it out: its glyph runs, positions from the start of the text on its baseline.
QList<QGlyphRun> LayOutWithQt(const QString &text, const QFont &font);
// The same on a given device (a printer), at its resolution.
QList<QGlyphRun> LayOutWithQt(const QString &text, const QFont &font, const QPaintDevice *device);

// A text laid out as one line without wrapping in a font, as a painter on the page lays it out, split into
// runs by the face that draws each glyph (fallback faces for characters the font lacks). The glyphs of
// embeddable faces are registered in the document's fonts, with the characters they stand for. A print
// font's text that needs no shaping is laid out from the face's file (PrintFace), the same as Qt would.
std::vector<PdfGlyphRun> ShapeForPdf(const QString &text, const QFont &font, PdfFontSet &fonts,
                                     PdfFileWriter &file);
