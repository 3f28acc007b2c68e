#include "print/pdf/PdfPageSurface.h"

#include "core/Millimetres.h"
#include "print/fonts/PrintFonts.h"

#include <QDateTime>
#include <QIODevice>
#include <QPageSize>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Rules are as thin as one dot of a 600 dpi printer, whatever the device's resolution.
constexpr double DotMm = MmPerInch / 600.0;
// The PDF printer's printable area starts 10 pt from the page's top-left corner, in whole device dots.
constexpr double MarginPt = 10.0;

Qt::PenStyle penStyle(PageSurface::LineStyle style)
{
    switch (style) {
    case PageSurface::LineStyle::Dash:
        return Qt::DashLine;
    case PageSurface::LineStyle::Dot:
        return Qt::DotLine;
    case PageSurface::LineStyle::DashDot:
        return Qt::DashDotLine;
    case PageSurface::LineStyle::DashDotDot:
        return Qt::DashDotDotLine;
    case PageSurface::LineStyle::Transparent:
        return Qt::NoPen;
    case PageSurface::LineStyle::Solid:
    case PageSurface::LineStyle::InsideSolid:
        break;
    }
    return Qt::SolidLine;
}

void appendColour(QByteArray &out, const QColor &colour)
{
    PdfFileWriter::appendNumber(out, colour.redF());
    PdfFileWriter::appendNumber(out, colour.greenF());
    PdfFileWriter::appendNumber(out, colour.blueF());
}

char *writeGlyph(char *out, quint32 glyph)
{
    static const char digits[] = "0123456789ABCDEF";
    *out++ = '<';
    for (int shift = 12; shift >= 0; shift -= 4)
        *out++ = digits[(glyph >> shift) & 15];
    *out++ = '>';
    return out;
}

} // namespace

PdfPageSurface::PdfPageSurface(QIODevice *device, const QString &title, const QString &creator)
    : m_device(device), m_title(title), m_creator(creator), m_file(device)
{
    installFontSubstitutions();
}

PdfPageSurface::~PdfPageSurface()
{
    EndDoc();
}

bool PdfPageSurface::beginDrawing()
{
    if (!m_device || !m_file.ok() || m_ended) return false;
    if (!m_open) {
        m_file.begin();
        m_catalog = m_file.reserve();
        m_pageTree = m_file.reserve();
        m_info = m_file.reserve();
        m_graphicsState = m_file.reserve();
        // Stroke adjustment and smoothness as the PDF printer has always asked for them.
        m_file.writeObject(m_graphicsState,
                           "<</Type /ExtGState/SA true/SM 0.02/ca 1/CA 1/AIS false/SMask /None>>");
        m_open = true;
        startPage();
    } else if (m_newPagePending) {
        endPage();
        startPage();
    }
    m_newPagePending = false;
    m_pageDrawn = true;
    return true;
}

void PdfPageSurface::startPage()
{
    ++m_pagesStarted;
    const QSizeF a4 = QPageSize(QPageSize::A4).sizePoints();
    const bool landscape = m_orientation == Orientation::Landscape;
    m_pageWidthPt = landscape ? a4.height() : a4.width();
    m_pageHeightPt = landscape ? a4.width() : a4.height();
    const double scale = PointsPerInch / Resolution;
    const double margin = std::round(MarginPt / scale) * scale;
    m_content.resize(0); // the buffer of the page before is used again
    m_content.reserve(64 * 1024);
    m_content.append("/GS0 gs\n");
    PdfFileWriter::appendNumber(m_content, scale);
    m_content.append("0 0 ");
    PdfFileWriter::appendNumber(m_content, -scale);
    PdfFileWriter::appendNumber(m_content, margin);
    PdfFileWriter::appendNumber(m_content, m_pageHeightPt - margin);
    m_content.append("cm\n2 M 0 J 0 j\n");
    m_pageFonts.clear();
    m_pageImages.clear();
    m_fillSet = false;
    m_strokeSet = false;
    m_strokeWidth = -1;
}

void PdfPageSurface::endPage()
{
    const int contents = m_file.reserve();
    // Pages are compressed at zlib's fastest level: a long batch spends its time here otherwise.
    m_file.writeStream(contents, {}, m_content, 1);

    const int page = m_file.reserve();
    QByteArray dict("<</Type /Page/Parent ");
    PdfFileWriter::appendInt(dict, m_pageTree);
    dict.append("0 R/MediaBox [0 0 ");
    PdfFileWriter::appendNumber(dict, m_pageWidthPt);
    PdfFileWriter::appendNumber(dict, m_pageHeightPt);
    dict.append("]/Contents ");
    PdfFileWriter::appendInt(dict, contents);
    dict.append("0 R/Resources <</ProcSet [/PDF /Text /ImageB /ImageC]/ExtGState <</GS0 ");
    PdfFileWriter::appendInt(dict, m_graphicsState);
    dict.append("0 R>>");
    if (!m_pageFonts.isEmpty()) {
        dict.append("/Font <<");
        for (const PdfFontSet::Face *f : std::as_const(m_pageFonts)) {
            dict.append(f->resource + ' ');
            PdfFileWriter::appendInt(dict, f->object);
            dict.append("0 R");
        }
        dict.append(">>");
    }
    if (!m_pageImages.isEmpty()) {
        dict.append("/XObject <<");
        for (int image : m_pageImages) {
            dict.append("/Im" + QByteArray::number(image) + ' ');
            PdfFileWriter::appendInt(dict, image);
            dict.append("0 R");
        }
        dict.append(">>");
    }
    dict.append(">>>>");
    m_file.writeObject(page, dict);
    m_pageObjects.push_back(page);
}

void PdfPageSurface::printText(const QString &text)
{
    const QFont font = currentFont();
    const PlacedText placed = placeText(text);
    if (!placed.hasText || !beginDrawing()) return;
    setFill(ForeColor);
    if (!(font == m_ascentFont)) {
        m_ascentFont = font;
        m_ascent = dev(AscentMm(font));
    }
    for (const PlacedText::Piece &piece : placed.pieces) {
        for (const Run &run : shaped(piece.text, font))
            drawRun(run, dev(piece.x), dev(piece.y) + m_ascent);
    }
}

const PdfPageSurface::ShapedText &PdfPageSurface::shaped(const QString &text, const QFont &font)
{
    if (!m_shapedInFont || !(font == m_shapedFont)) {
        m_shapedFont = font;
        m_shapedInFont = &m_shaped[font.key()];
    }
    QHash<QString, ShapedText> &texts = *m_shapedInFont;
    auto it = texts.constFind(text);
    if (it != texts.constEnd()) return *it;
    if (texts.size() > 2048) // names and numbers differ from slip to slip: keep memory flat
        texts.clear();

    return *texts.insert(text, ShapeForPdf(text, font, m_fonts, m_file));
}

void PdfPageSurface::drawRun(const Run &run, double x, double y)
{
    if (run.glyphs.isEmpty() || !run.face) return;
    QByteArray &out = m_content;
    if (run.face->page != m_pagesStarted) { // first on this page: named in its resources
        run.face->page = m_pagesStarted;
        m_pageFonts.append(run.face);
    }
    const bool bold = run.boldShift > 0;
    if (bold) {
        // Bold drawn from a regular face: the glyphs filled and stroked in one go, so that a viewer
        // finds the text once. The page is squeezed to 1/64 of its height while the text matrix
        // stretches the glyphs back: the pen becomes a flat line as wide as the shift the font engine
        // emboldens by, so the ink is that of the face drawn twice side by side, as bold has always been
        // printed (half a shift further right, 0.04 mm at 12 pt: the glyphs stay where the text is).
        out.append("q ");
        appendColour(out, QColor(m_fill));
        out.append("RG ");
        PdfFileWriter::appendNumber(out, run.boldShift);
        out.append("w 1 j 0 J 1 0 0 0.015625 0 0 cm\n");
    }
    // The text object is written into a buffer and added to the page a few lines at a time. Each glyph
    // is moved to from the one before, on positions in whole 1/64 dots (cut off, as Qt's painter cuts
    // them), as the PDF printer has always placed them: text extracted from the page keeps its columns.
    constexpr qsizetype LineLength = 2 * PdfFileWriter::MaxNumberLength + 16;
    char buffer[64 * LineLength];
    char *p = buffer;
    auto flush = [&](qsizetype room) {
        if (p + room > buffer + sizeof buffer) {
            out.append(buffer, p - buffer);
            p = buffer;
        }
    };
    auto put = [&p](const char *text, size_t length) {
        std::memcpy(p, text, length);
        p += length;
    };
    put("BT\n", 3);
    put(run.face->resource.constData(), size_t(run.face->resource.size()));
    *p++ = ' ';
    p = PdfFileWriter::writeNumber(p, run.size);
    put("Tf\n", 3);
    if (bold) put("2 Tr\n", 5);
    auto fixed = [](double v) { return std::trunc(v * 64.0) / 64.0; };
    if (bold)
        put("1 0 0 -64 0 0 Tm\n", 17);
    else
        put("1 0 0 -1 0 0 Tm\n", 16);
    double lastX = 0;
    double lastY = 0;
    qsizetype marked = 0; // the next marked cluster
    qsizetype markEnd = -1;
    for (qsizetype i = 0; i < run.glyphs.size(); ++i) {
        flush(LineLength + 4); // a glyph's line and the end of a marked cluster
        if (marked < run.actualTexts.size() && run.actualTexts[marked].first == i) {
            const PdfGlyphRun::ActualText &actual = run.actualTexts[marked++];
            out.append(buffer, p - buffer);
            p = buffer;
            out.append("/Span <</ActualText " + PdfFileWriter::textString(actual.text) + ">> BDC\n");
            markEnd = i + actual.count - 1;
        }
        const double gx = fixed(x + run.positions[i].x());
        const double gy = fixed(y + run.positions[i].y());
        p = PdfFileWriter::writeNumber(p, gx - lastX);
        p = PdfFileWriter::writeNumber(p, lastY - gy);
        put("Td ", 3);
        p = writeGlyph(p, run.glyphs[i]);
        put(" Tj\n", 4);
        if (i == markEnd) put("EMC\n", 4);
        lastX = gx;
        lastY = gy;
    }
    flush(8);
    put("ET\n", 3);
    out.append(buffer, p - buffer);
    if (bold) out.append("Q\n");
}

void PdfPageSurface::setFill(const QColor &colour)
{
    const QRgb rgb = colour.rgb();
    if (m_fillSet && rgb == m_fill) return;
    appendColour(m_content, colour);
    m_content.append("rg\n");
    m_fill = rgb;
    m_fillSet = true;
}

void PdfPageSurface::setStroke(const QColor &colour)
{
    const QRgb rgb = colour.rgb();
    if (m_strokeSet && rgb == m_stroke) return;
    appendColour(m_content, colour);
    m_content.append("RG\n");
    m_stroke = rgb;
    m_strokeSet = true;
}

void PdfPageSurface::Line(double x1, double y1, double x2, double y2, const QColor &colour, LineKind kind)
{
    if (!beginDrawing()) return;
    const QRectF box = QRectF(QPointF(dev(x1), dev(y1)), QPointF(dev(x2), dev(y2))).normalized();
    QByteArray &out = m_content;
    auto appendBox = [&] {
        PdfFileWriter::appendNumber(out, box.x());
        PdfFileWriter::appendNumber(out, box.y());
        PdfFileWriter::appendNumber(out, box.width());
        PdfFileWriter::appendNumber(out, box.height());
        out.append("re ");
    };
    if (kind == LineKind::FilledBox) {
        setFill(colour);
        appendBox();
        out.append("f\n");
        return;
    }
    const Qt::PenStyle style = penStyle(DrawStyle);
    if (style == Qt::NoPen) return;
    setStroke(colour);
    if (DrawWidth != m_strokeWidth || style != m_strokeStyle) {
        // Width and dashes as a Qt pen of this style gives them: the pattern is in pen widths.
        const QPen pen(colour, dev(std::max(1, DrawWidth) * DotMm), style, Qt::FlatCap, Qt::MiterJoin);
        const double width = pen.widthF();
        PdfFileWriter::appendNumber(out, width);
        out.append("w [");
        if (style != Qt::SolidLine) {
            for (qreal d : pen.dashPattern())
                PdfFileWriter::appendNumber(out, std::max(d * width, 0.0001));
        }
        out.append("]0 d\n");
        m_strokeWidth = DrawWidth;
        m_strokeStyle = style;
    }
    if (kind == LineKind::Box) {
        appendBox();
    } else {
        PdfFileWriter::appendNumber(out, dev(x1));
        PdfFileWriter::appendNumber(out, dev(y1));
        out.append("m ");
        PdfFileWriter::appendNumber(out, dev(x2));
        PdfFileWriter::appendNumber(out, dev(y2));
        out.append("l ");
    }
    out.append("S\n");
}

void PdfPageSurface::PaintPicture(const QImage &picture, double x, double y, double width, double height)
{
    if (picture.isNull() || !beginDrawing()) return;
    const int image = m_images.object(picture, m_file);
    if (!m_pageImages.contains(image)) m_pageImages.append(image);
    const double w = dev(width > 0 ? width : pictureWidthMm(picture));
    const double h = dev(height > 0 ? height : pictureHeightMm(picture));
    QByteArray &out = m_content;
    out.append("q ");
    PdfFileWriter::appendNumber(out, w);
    out.append("0 0 ");
    PdfFileWriter::appendNumber(out, -h);
    PdfFileWriter::appendNumber(out, dev(x));
    PdfFileWriter::appendNumber(out, dev(y) + h);
    out.append("cm /Im" + QByteArray::number(image) + " Do Q\n");
}

void PdfPageSurface::NewPage()
{
    if (m_pageDrawn) {
        m_newPagePending = true;
        m_pageDrawn = false;
    }
}

void PdfPageSurface::EndDoc()
{
    if (!m_open || m_ended) return;
    m_ended = true;
    endPage();
    m_fonts.writeAll(m_file);

    QByteArray kids("<</Type /Pages/Kids [");
    for (int page : m_pageObjects) {
        PdfFileWriter::appendInt(kids, page);
        kids.append("0 R ");
    }
    kids.append("]/Count ");
    PdfFileWriter::appendInt(kids, qint64(m_pageObjects.size()));
    kids.append(">>");
    m_file.writeObject(m_pageTree, kids);

    QByteArray catalog("<</Type /Catalog/Pages ");
    PdfFileWriter::appendInt(catalog, m_pageTree);
    catalog.append("0 R>>");
    m_file.writeObject(m_catalog, catalog);

    const QByteArray created =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    m_file.writeObject(m_info, "<</Title " + PdfFileWriter::textString(m_title) + "/Creator " +
                                   PdfFileWriter::textString(m_creator) + "/Producer " +
                                   PdfFileWriter::textString(m_creator) + "/CreationDate (D:" + created +
                                   "Z)>>");
    m_file.finish(m_catalog, m_info);
    m_pageObjects.clear();
    m_content.clear();
    m_shaped.clear();
    m_shapedInFont = nullptr;
}
