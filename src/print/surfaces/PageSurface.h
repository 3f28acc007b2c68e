#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QImage>
#include <QString>
#include <QStringList>

// The current printer's page as a drawing surface in millimetres: origin at the top-left corner of the
// printable area, x to the right, y downwards, nothing clipped. Every printout draws on it.
//
// State is set through the public members and read by each drawing call, as a printer object's properties:
// set FontName/FontSize/FontBold/ForeColor, place CurrentX/CurrentY, then printText(). After a text the
// position moves to the start of the next line (x = 0, y + one line of the current font). One line is the
// font's em size (9 pt = 3.175 mm).
//
// The first drawing opens the document; a page is output only when something was drawn on it, so NewPage()
// directly followed by EndDoc() adds no blank sheet.
class PageSurface
{
public:
    enum class Orientation { Portrait, Landscape };
    enum class LineKind { Line, Box, FilledBox };
    // Line styles of the printer object: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 invisible,
    // 6 inside solid.
    enum class LineStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Transparent = 5, InsideSolid = 6 };

    static constexpr double A4WidthMm = 210.0;
    static constexpr double A4HeightMm = 297.0;

    virtual ~PageSurface() = default;

    // Paper A4 in the given orientation, unit millimetres. Takes effect for the next page that is started.
    virtual void setPageA4(Orientation orientation) = 0;
    virtual Orientation orientation() const = 0;

    // Prints text with a transparent background, the top-left of its first character cell at
    // (CurrentX, CurrentY). A tab advances to the next multiple of TabStop from the x where the text began.
    // Line breaks (CR LF or LF) start new lines. Afterwards CurrentX = 0 and CurrentY is one line further.
    virtual void printText(const QString &text) = 0;
    // Size of a text in the current font, in mm: the widest line, and the number of lines times the line height.
    virtual double textWidth(const QString &text) const;
    double textHeight(const QString &text) const;
    // One line of the current font (its em size) in mm.
    double lineHeight() const;

    // A line from (x1, y1) to (x2, y2), or the rectangle with these corners, outlined or filled, in colour.
    // Outlines use DrawWidth (device dots) and DrawStyle; a filled box has no outline.
    virtual void Line(double x1, double y1, double x2, double y2, const QColor &colour, LineKind kind = LineKind::Line) = 0;
    // A picture with its top-left at (x, y); width/height <= 0 means its natural size (96 dots per inch).
    virtual void PaintPicture(const QImage &picture, double x, double y, double width = 0, double height = 0) = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
    // False when the output refused the document (a device that cannot be written, a printer gone away).
    virtual bool ok() const { return true; }

    // Natural size of a picture in mm, as a picture box shows it (96 dots per inch).
    static double pictureWidthMm(const QImage &picture);
    static double pictureHeightMm(const QImage &picture);

    double CurrentX = 0;
    double CurrentY = 0;
    QString FontName;
    double FontSize = 9.0;
    bool FontBold = false;
    QColor ForeColor = Qt::black;
    int DrawWidth = 1;
    LineStyle DrawStyle = LineStyle::Solid;
    double TabStop = 15.875;

protected:
    // Splits a text into lines at CR LF, lone LF or lone CR.
    static QStringList splitLines(const QString &text);
    // The pieces of one line between its tabs, with the x (mm) where each starts in the current font.
    struct Segment
    {
        double x;
        QString text;
    };
    QList<Segment> tabbedSegments(const QString &line, double startX) const;
    // Where printText puts a text: every piece between tabs with the top y of its line, in reading order,
    // and whether any line holds text. Moves the position past the text (CurrentX = 0, CurrentY one line
    // below its last line), as every surface does after a text.
    struct PlacedText
    {
        struct Piece
        {
            double x;
            double y;
            QString text;
        };
        QList<Piece> pieces;
        bool hasText = false;
    };
    PlacedText placeText(const QString &text);
    QFont currentFont() const;

private:
    // The font of the last currentFont(): pages set the same font for many texts in a row.
    mutable QString m_fontName;
    mutable double m_fontSize = -1;
    mutable bool m_fontBold = false;
    mutable QFont m_font;
};
