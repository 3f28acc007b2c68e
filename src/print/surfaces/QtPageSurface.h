#pragma once

#include "print/surfaces/PageSurface.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>

class QPagedPaintDevice;

// PageSurface on any paged paint device: a QPrinter for a printer queue (PDF files are written by
// PdfPageSurface).
// Millimetres are converted to device units here; the painter itself is never scaled, so fractional font
// sizes stay exact. Text is drawn with its baseline at the line's top + the font's ascent.
class QtPageSurface : public PageSurface
{
public:
    explicit QtPageSurface(QPagedPaintDevice *device);
    ~QtPageSurface() override;

    void setPageA4(Orientation orientation) override;
    Orientation orientation() const override { return m_orientation; }

    void printText(const QString &text) override;
    void Line(double x1, double y1, double x2, double y2, const QColor &colour, LineKind kind = LineKind::Line) override;
    void PaintPicture(const QImage &picture, double x, double y, double width = 0, double height = 0) override;
    void NewPage() override;
    void EndDoc() override;

    // Sheets begun so far in the current document (0 before the first drawing).
    int pagesStarted() const { return m_pages; }
    // False when the device refused to start the document (an unwritable PDF, a printer that went away).
    bool ok() const override { return !m_failed; }

private:
    bool beginDrawing();
    double dev(double mm) const { return mm * m_dotsPerMm; }

    QPagedPaintDevice *m_device;
    QPainter m_painter;
    QFont m_painterFont; // the font last given to the painter (setting it again costs a font look-up)
    bool m_painterFontSet = false;
    // Texts shaped in the painter's font, as glyph runs from the start of the text on its baseline: a slip
    // draws the same captions and rows on every copy, and a batch the same captions on every slip.
    // Kept per font (its key is made only when the painter's font changes) and then per text.
    using ShapedTexts = QHash<QString, QList<QGlyphRun>>;
    QHash<QString, ShapedTexts> m_shaped;
    ShapedTexts *m_shapedInFont = nullptr;
    const QList<QGlyphRun> &shaped(const QString &text);
    Orientation m_orientation = Orientation::Portrait;
    double m_dotsPerMm = 1.0;
    bool m_open = false;
    bool m_failed = false;
    bool m_pageDrawn = false;
    bool m_newPagePending = false;
    int m_pages = 0;
};
