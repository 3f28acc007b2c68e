#pragma once

#include "print/surfaces/PageSurface.h"
#include "print/pdf/PdfFileWriter.h"
#include "print/pdf/PdfFontSet.h"
#include "print/pdf/PdfImageSet.h"
#include "print/pdf/PdfShapedText.h"

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QIODevice>
#include <QList>
#include <QPointF>
#include <QString>

#include <memory>
#include <vector>

// PageSurface that writes a PDF file itself, page by page, to a device: A4 pages with the printable area
// where the PDF printer has always put it (10 pt from the top-left corner), texts shaped by HarfBuzz from
// the face files at 1200 dots per inch and drawn in the embedded fonts (subsets), rules and boxes as vector
// strokes, pictures as compressed images embedded once per document. A finished page goes to the device
// at once; the fonts, the page tree and the cross-reference table follow at EndDoc(). Nothing is written
// before the first drawing.
class PdfPageSurface : public PageSurface
{
public:
    PdfPageSurface(QIODevice *device, const QString &title, const QString &creator);
    ~PdfPageSurface() override;

    void setPageA4(Orientation orientation) override { m_orientation = orientation; }
    Orientation orientation() const override { return m_orientation; }

    void printText(const QString &text) override;
    void Line(double x1, double y1, double x2, double y2, const QColor &colour,
              LineKind kind = LineKind::Line) override;
    void PaintPicture(const QImage &picture, double x, double y, double width = 0,
                      double height = 0) override;
    void NewPage() override;
    void EndDoc() override;

    int pagesStarted() const { return m_pagesStarted; }
    // False when the device cannot take a document. A write that fails later (a full disk) stops the
    // writing; the device's own error state tells it, as the output's finish() reads it.
    bool ok() const override { return m_device && m_device->isWritable(); }
    bool writeFailed() const { return !m_file.ok(); }

    // Device units: dots of 1200 per inch, as texts are shaped.
    static constexpr int Resolution = PdfLayoutResolution;

private:
    using Run = PdfGlyphRun;
    using ShapedText = std::vector<PdfGlyphRun>;

    bool beginDrawing();
    void startPage();
    void endPage();
    double dev(double mm) const { return mm * Resolution / 25.4; }
    const ShapedText &shaped(const QString &text, const QFont &font);
    void drawRun(const Run &run, double x, double y);
    void setFill(const QColor &colour);
    void setStroke(const QColor &colour);

    QIODevice *m_device;
    QString m_title;
    QString m_creator;
    PdfFileWriter m_file;
    PdfFontSet m_fonts;
    PdfImageSet m_images;
    Orientation m_orientation = Orientation::Portrait;
    bool m_open = false;
    bool m_ended = false;
    bool m_pageDrawn = false;
    bool m_newPagePending = false;
    int m_pagesStarted = 0;
    int m_catalog = 0;
    int m_pageTree = 0;
    int m_info = 0;
    int m_graphicsState = 0;
    std::vector<int> m_pageObjects;

    // The page being drawn: its description, its size in points and the resources it uses.
    QByteArray m_content;
    double m_pageWidthPt = 0;
    double m_pageHeightPt = 0;
    QList<PdfFontSet::Face *> m_pageFonts;
    QList<int> m_pageImages;
    // The colours and pen of the page's graphics state, set again only when they change.
    QRgb m_fill = 0;
    QRgb m_stroke = 0;
    bool m_fillSet = false;
    bool m_strokeSet = false;
    int m_strokeWidth = -1;
    Qt::PenStyle m_strokeStyle = Qt::SolidLine;

    // Texts shaped per font (its key) and text: slips repeat captions and rows on every copy.
    QHash<QString, QHash<QString, ShapedText>> m_shaped;
    QFont m_shapedFont;
    QFont m_ascentFont; // and its ascent in device units
    double m_ascent = 0;
    QHash<QString, ShapedText> *m_shapedInFont = nullptr;
};
