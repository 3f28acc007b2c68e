/*
 * Turns a text in a QFont into PdfGlyphRuns whose glyph ids are renumbered into a PdfFontSet
 * face's subset. Each subset glyph also records the characters it stands for. ShapeForPdf first
 * tries shapeFromFile, which lays out with the print font's own file. When that declines, it lays
 * out with QTextLayout at the layout resolution and converts each Qt glyph run. A run whose font
 * cannot be embedded keeps its QRawFont instead of a face.
 */
#include "print/PdfShapedText.h"

#include "print/PdfFileWriter.h"
#include "print/PrintFaceFiles.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QTextLayout>

namespace {

// A device that only has a resolution: texts are laid out for it as for a 1200 dpi page.
class ResolutionDevice : public QPaintDevice
{
public:
    // This device never paints; it only gives metrics for layout.
    QPaintEngine *paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return PdfLayoutResolution;
        case PdmWidth:
            // Together with the height, this is 210 × 297 mm at 1200 dpi (210 / 25.4 × 1200 ≈
            // 9921).
            return 9921;
        case PdmHeight:
            return 14031;
        case PdmWidthMM:
            return 210;
        case PdmHeightMM:
            return 297;
        case PdmNumColors:
            return 256;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }
};

const QPaintDevice &layoutDevice()
{
    // One device is shared by every layout.
    static const ResolutionDevice device;
    return device;
}

// The text laid out from the print font's own file, when its face has every character and nothing in it
// needs shaping: one run, as Qt lays it out.
bool shapeFromFile(const QString &text, const QFont &font, PdfFontSet &fonts, PdfFileWriter &file,
                   std::vector<PdfGlyphRun> &runs)
{
    // A font set by pixel size reports a point size of -1 and so goes to the Qt path.
    if (font.pointSizeF() <= 0) return false;
    const auto own = PrintFaceOf(font);
    if (!own) return false;
    const int pixelSize = PrintFace::pixelSizeFor(font.pointSizeF(), PdfLayoutResolution);
    PdfGlyphRun run;
    std::vector<qint64> x64;
    // Declines when the face's own layout fails, and the Qt path is used instead. Positions come
    // in 64ths of a pixel.
    if (!own->layout(text, pixelSize, run.glyphs, x64)) return false;
    run.face = fonts.face(own, file);
    if (!run.face) return false;
    run.size = pixelSize;
    if (font.bold() && run.face->tables.emboldensWhenBold())
        run.boldShift = 0.5 * double(own->lineThickness64(pixelSize)) / 64.0;
    run.positions.reserve(run.glyphs.size());
    qsizetype i = 0;
    for (quint32 &g : run.glyphs) {
        // x64 has one entry per glyph, indexed in step with run.positions.
        run.positions.append(QPointF(double(x64[size_t(run.positions.size())]) / 64.0, 0.0));
        // Each glyph here stands for one character, a surrogate pair counting as one, so i walks
        // the text in step with the glyphs.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const quint32 faceGlyph = g;
        g = run.face->use(faceGlyph);
        // Glyph 0 gets no text, and the first characters seen for a glyph are kept.
        if (g != 0 && !run.face->text.contains(quint16(g))) run.face->text.insert(quint16(g), text.mid(i, n));
        i += n;
    }
    // An empty text adds no run but still returns true, so ShapeForPdf returns no runs.
    if (!run.glyphs.isEmpty()) runs.push_back(std::move(run));
    return true;
}

} // namespace

QList<QGlyphRun> LayOutWithQt(const QString &text, const QFont &font)
{
    return LayOutWithQt(text, font, &layoutDevice());
}

QList<QGlyphRun> LayOutWithQt(const QString &text, const QFont &font, const QPaintDevice *device)
{
    // Laid out as one line without wrapping at the device's resolution, as a painter on the page would.
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    // Subtracting the ascent measures y from the top of the line: with ascent 40, a glyph at y 40
    // ends up at 0.
    const double ascent = line.ascent();
    QList<QGlyphRun> runs = line.glyphRuns();
    for (QGlyphRun &run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF &p : positions)
            p.ry() -= ascent;
        run.setPositions(positions);
    }
    return runs;
}

std::vector<PdfGlyphRun> ShapeForPdf(const QString &text, const QFont &font, PdfFontSet &fonts,
                                     PdfFileWriter &file)
{
    std::vector<PdfGlyphRun> runs;
    if (shapeFromFile(text, font, fonts, file, runs)) return runs;

    // Each Qt run can come from a different font, so each run gets its own face.
    for (const QGlyphRun &glyphRun : LayOutWithQt(text, font)) {
        PdfGlyphRun run;
        const QRawFont raw = glyphRun.rawFont();
        run.face = fonts.face(raw, file);
        run.size = raw.pixelSize();
        run.glyphs = glyphRun.glyphIndexes();
        run.positions = glyphRun.positions();
        if (!run.face) {
            run.font = raw;
        } else {
            if (font.bold() && run.face->tables.emboldensWhenBold())
                run.boldShift = 0.5 * raw.lineThickness();
            // The characters each glyph stands for, through the face's character map.
            const QList<quint32> mapped = raw.glyphIndexesForString(text);
            qsizetype k = 0;
            QHash<quint32, QString> byGlyph;
            for (qsizetype i = 0; i < text.size() && k < mapped.size(); ++k) {
                const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
                if (!byGlyph.contains(mapped[k])) byGlyph.insert(mapped[k], text.mid(i, n));
                i += n;
            }
            for (quint32 &g : run.glyphs) {
                const quint32 faceGlyph = g;
                g = run.face->use(faceGlyph);
                if (g != 0 && !run.face->text.contains(quint16(g))) {
                    auto found = byGlyph.constFind(faceGlyph);
                    // A glyph that no single character maps to, such as one produced by shaping,
                    // gets no text.
                    if (found != byGlyph.constEnd()) run.face->text.insert(quint16(g), *found);
                }
            }
        }
        runs.push_back(std::move(run));
    }
    return runs;
}
