#include "print/pdf/PdfShapedText.h"

#include "print/pdf/PdfFileWriter.h"
#include "print/fonts/ShapedLine.h"

#include <QGlyphRun>

#include <algorithm>

namespace {

// The glyphs of a run by cluster: a glyph that stands alone for its cluster gets a code whose entry in the
// font's map gives the cluster's characters back; any other cluster (one character drawn as several
// glyphs, several as several) and a glyph whose code cannot carry them are marked with the characters.
void encodeGlyphs(const QString &text, const ShapedRun &shaped, PdfGlyphRun &run)
{
    const std::vector<qsizetype> &clusters = shaped.glyphs.clusters;
    const std::vector<quint32> &glyphs = shaped.glyphs.glyphs;
    const size_t n = clusters.size();
    const qsizetype runEnd = shaped.from + shaped.length;
    run.glyphs.resize(qsizetype(n));
    for (size_t i = 0; i < n;) {
        const qsizetype start = clusters[i];
        size_t j = i + 1;
        while (j < n && clusters[j] == start)
            ++j;
        qsizetype end = runEnd;
        for (size_t k = j; k < n; ++k)
            if (clusters[k] > start) end = std::min(end, clusters[k]);
        const QString characters = text.mid(start, std::max<qsizetype>(0, end - start));
        bool exact = j - i == 1 && !characters.isEmpty();
        if (exact) {
            run.glyphs[qsizetype(i)] = run.face->use(glyphs[i], characters, exact);
        } else {
            for (size_t k = i; k < j; ++k)
                run.glyphs[qsizetype(k)] = run.face->use(glyphs[k]);
        }
        if (!exact && !characters.isEmpty())
            run.actualTexts.append({qsizetype(i), qsizetype(j - i), characters});
        i = j;
    }
}

} // namespace

std::vector<PdfGlyphRun> ShapeForPdf(const QString &text, const QFont &font, PdfFontSet &fonts,
                                     PdfFileWriter &file)
{
    std::vector<PdfGlyphRun> runs;
    if (font.pointSizeF() <= 0) return runs;
    const int pixelSize = PrintFace::pixelSizeFor(font.pointSizeF(), PdfLayoutResolution);
    const ShapedLine line = ShapeLine(text, font.family(), font.bold(), pixelSize);
    for (const ShapedRun &shaped : line.runs) {
        PdfGlyphRun run;
        run.face = fonts.face(shaped.face, file);
        run.size = pixelSize;
        if (font.bold() && run.face->tables.emboldensWhenBold())
            run.boldShift = 0.5 * double(shaped.face->lineThickness64(pixelSize)) / 64.0;
        const PrintFace::Shaped &g = shaped.glyphs;
        run.positions.reserve(qsizetype(g.glyphs.size()));
        for (size_t i = 0; i < g.glyphs.size(); ++i)
            run.positions.append(QPointF(double(g.x64[i]) / 64.0, -double(g.y64[i]) / 64.0));
        encodeGlyphs(text, shaped, run);
        if (!run.glyphs.isEmpty()) runs.push_back(std::move(run));
    }
    return runs;
}
