/*
 * Draws a `PageSurface` with a `QPainter` on a paged device, converting millimetres to device dots
 * with the device's logical resolution. `beginDrawing` is the gate every drawing passes: the first
 * drawing begins the painter, and a `NewPage` only marks a break that the next drawing carries
 * out, so empty pages are never output. `printText` shapes each piece once per painter font and
 * text and keeps the glyph runs in `m_shaped`. `EndDoc`, also run by the destructor, ends the
 * painter; a later drawing begins a new document on the same device.
 */
#include "print/surfaces/QtPageSurface.h"

#include "core/Millimetres.h"
#include "print/fonts/TextLayout.h"
#include "print/fonts/PrintFaceFiles.h"
#include "print/fonts/PrintFonts.h"
#include "print/fonts/ShapedLine.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPen>

#include <algorithm>

namespace {

// Rules are as thin as one dot of a 600 dpi printer, whatever the device's resolution.
constexpr double DotMm = MmPerInch / 600.0;

Qt::PenStyle penStyle(PageSurface::LineStyle style)
{
    switch (style) {
    case PageSurface::LineStyle::Dash: return Qt::DashLine;
    case PageSurface::LineStyle::Dot: return Qt::DotLine;
    case PageSurface::LineStyle::DashDot: return Qt::DashDotLine;
    case PageSurface::LineStyle::DashDotDot: return Qt::DashDotDotLine;
    case PageSurface::LineStyle::Transparent: return Qt::NoPen;
    case PageSurface::LineStyle::Solid:
    // The printer object's inside-solid style is drawn as a plain solid line.
    case PageSurface::LineStyle::InsideSolid: break;
    }
    return Qt::SolidLine;
}

} // namespace

QtPageSurface::QtPageSurface(QPagedPaintDevice *device)
    : m_device(device)
{
    installFontSubstitutions();
    // `orientation()` reports the device's own layout until `setPageA4` is called.
    if (m_device && m_device->pageLayout().orientation() == QPageLayout::Landscape)
        m_orientation = Orientation::Landscape;
}

QtPageSurface::~QtPageSurface() { EndDoc(); }

void QtPageSurface::setPageA4(Orientation orientation)
{
    // The orientation is kept even without a device.
    m_orientation = orientation;
    if (!m_device)
        return;
    // Only a change is passed on: a device that is printing takes it for the next sheet, and an unchanged
    // layout is left alone so that a printer's own page set-up (its margins) stays as it is.
    const QPageLayout::Orientation wanted = orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                                  : QPageLayout::Portrait;
    const QPageLayout current = m_device->pageLayout();
    if (current.pageSize().id() != QPageSize::A4)
        m_device->setPageSize(QPageSize(QPageSize::A4));
    if (current.orientation() != wanted)
        m_device->setPageOrientation(wanted);
}

bool QtPageSurface::beginDrawing()
{
    // A failed begin is kept: every later drawing returns false and `ok()` stays false. Without a
    // device nothing is drawn.
    if (m_failed || !m_device)
        return false;
    if (!m_open) {
        if (!m_painter.begin(m_device)) {
            m_failed = true;
            return false;
        }
        m_open = true;
        // A begun painter starts with default settings, so the font must be given to it again and
        // the hints set again.
        m_painterFontSet = false;
        m_pages = 1;
        // The resolution is read again on each new sheet, because `dev()` scales every coordinate
        // by it.
        m_dotsPerMm = m_device->logicalDpiX() / MmPerInch;
        m_painter.setBackgroundMode(Qt::TransparentMode);
        m_painter.setRenderHint(QPainter::Antialiasing, true);
    } else if (m_newPagePending) {
        m_device->newPage();
        ++m_pages;
        m_dotsPerMm = m_device->logicalDpiX() / MmPerInch;
    }
    m_newPagePending = false;
    m_pageDrawn = true;
    return true;
}

void QtPageSurface::printText(const QString &text)
{
    const QFont font = currentFont();
    // The position moves on even when nothing is drawn or the device failed, as on every surface.
    const PlacedText placed = placeText(text);
    if (!placed.hasText || !beginDrawing()) return;
    if (!m_painterFontSet || !(font == m_painterFont)) {
        m_painter.setFont(font);
        m_painterFont = font;
        m_painterFontSet = true;
        // Shaped runs depend on the painter's resolved font, so each font key has its own bucket;
        // `operator[]` creates the bucket the first time a font is used.
        m_shapedInFont = &m_shaped[m_painter.font().key()];
    }
    m_painter.setPen(ForeColor);
    // The font's ascent in dots, added to each piece's top so that glyphs sit on the baseline.
    const double ascent = dev(AscentMm(font));
    for (const PlacedText::Piece &piece : placed.pieces) {
        const QPointF baseline(dev(piece.x), dev(piece.y) + ascent);
        for (const QGlyphRun &run : shaped(piece.text))
            m_painter.drawGlyphRun(baseline, run);
    }
}

const QList<QGlyphRun> &QtPageSurface::shaped(const QString &text)
{
    ShapedTexts &texts = *m_shapedInFont;
    auto it = texts.constFind(text);
    if (it != texts.constEnd())
        return *it;
    // The whole bucket for this font is dropped once it holds more than 2048 texts, rather than
    // evicting entries one by one.
    if (texts.size() > 2048) // names and numbers differ from slip to slip: keep memory flat
        texts.clear();
    // Positions from the baseline at the start of the text, in the device's resolution. A yen sign is
    // drawn with the glyph the PDF writer draws it with (the half-width one of the form typefaces).
    const auto face = PrintFaceOf(m_painter.font());
    const QList<QGlyphRun> runs = LayOutWithQt(face ? TextAsDrawn(text, *face) : text, m_painter.font(), m_device);
    // The returned reference points into the hash and holds until the next insert into it.
    return *texts.insert(text, runs);
}

void QtPageSurface::Line(double x1, double y1, double x2, double y2, const QColor &colour, LineKind kind)
{
    if (!beginDrawing())
        return;
    // Corners may come in any order for a box.
    const QRectF box = QRectF(QPointF(dev(x1), dev(y1)), QPointF(dev(x2), dev(y2))).normalized();
    if (kind == LineKind::FilledBox) {
        // `fillRect` draws no pen, so a filled box has no outline.
        m_painter.fillRect(box, colour);
        return;
    }
    QPen pen(colour);
    // `DrawWidth` below 1 counts as 1 dot; for example, `DrawWidth` 3 gives 3/600 inch, converted
    // to device dots.
    pen.setWidthF(dev(std::max(1, DrawWidth) * DotMm));
    pen.setStyle(penStyle(DrawStyle));
    // Flat caps end a rule exactly at its end points instead of reaching past them.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    if (kind == LineKind::Box)
        m_painter.drawRect(box);
    else
        m_painter.drawLine(QPointF(dev(x1), dev(y1)), QPointF(dev(x2), dev(y2)));
}

void QtPageSurface::PaintPicture(const QImage &picture, double x, double y, double width, double height)
{
    // A null picture is skipped before `beginDrawing`, so it opens no document and no page.
    if (picture.isNull() || !beginDrawing())
        return;
    const double w = width > 0 ? width : pictureWidthMm(picture);
    const double h = height > 0 ? height : pictureHeightMm(picture);
    m_painter.drawImage(QRectF(dev(x), dev(y), dev(w), dev(h)), picture);
}

void QtPageSurface::NewPage()
{
    // Only a drawn page can be followed by a break: `NewPage` before any drawing, or repeated,
    // adds no sheet.
    if (m_pageDrawn) {
        m_newPagePending = true;
        m_pageDrawn = false;
    }
}

void QtPageSurface::EndDoc()
{
    // A second call, as from the destructor after an explicit `EndDoc`, only resets the flags.
    if (m_open)
        m_painter.end();
    m_open = false;
    m_pageDrawn = false;
    m_newPagePending = false;
}
