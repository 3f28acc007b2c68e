#pragma once

#include "print/surfaces/PageSurface.h"

#include <QList>

// A PageSurface that keeps a list of what was drawn, in millimetres, instead of drawing it. Tests read every
// printed position, font and colour from it; measuring uses the same font metrics as the Qt surface.
class RecordingSurface : public PageSurface
{
public:
    struct Item
    {
        enum class Kind { Text, Line, Box, FilledBox, Picture };
        Kind kind = Kind::Text;
        int page = 0;      // 0 = the first sheet
        double x = 0;      // text: top-left of the first character cell; lines and boxes: first point
        double y = 0;
        double x2 = 0;     // text: x + its width; lines and boxes: second point; picture: bottom-right
        double y2 = 0;     // text: y + one line
        QString text;
        QString fontName;
        double fontSize = 0;
        bool bold = false;
        QColor colour;
        int drawWidth = 1;
        LineStyle style = LineStyle::Solid;
    };

    void setPageA4(Orientation orientation) override { m_orientation = orientation; }
    Orientation orientation() const override { return m_orientation; }
    void printText(const QString &text) override;
    void Line(double x1, double y1, double x2, double y2, const QColor &colour, LineKind kind = LineKind::Line) override;
    void PaintPicture(const QImage &picture, double x, double y, double width = 0, double height = 0) override;
    void NewPage() override;
    void EndDoc() override;

    const QList<Item> &items() const { return m_items; }
    // Sheets that would come out of the printer: those with something drawn on them.
    int pageCount() const { return m_pageCount; }
    bool ended() const { return m_ended; }
    void clear();

    // Convenience for tests: the drawn texts (non-empty pieces) in order, and the first item with a text.
    QList<Item> texts() const;
    const Item *findText(const QString &text, int nth = 0) const;

private:
    void mark();

    QList<Item> m_items;
    Orientation m_orientation = Orientation::Portrait;
    int m_page = 0;
    int m_pageCount = 0;
    bool m_pageDrawn = false;
    bool m_newPagePending = false;
    bool m_ended = false;
};
