/*
 * Paints the command pictures. Each function in CommandPictures draws on a 24×24 grid with the pen
 * that PaintCommandIcon sets, and builds on shared helpers for pages, text lines, arrows, a
 * printer, folders and bold text. PaintCommandIcon keeps a 13-pixel caption strip at the bottom
 * when there is a caption, fits the largest centred square into the rest, scales the grid into
 * that square and falls back to a plain square when no picture is given. save and restore around
 * the call keep the pictures' pen, brush, font and transform changes from leaking out.
 */
#include "app/common/CommandIcons.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

const QColor Ink(40, 60, 90);
const QColor Paper(255, 255, 255);
const QColor Accent(30, 120, 200);
const QColor Warm(220, 120, 30);
const QColor Danger(200, 50, 50);
const QColor Leaf(40, 150, 70);

// All symbols are drawn on a 24 × 24 grid scaled into the given square.
void page(QPainter &p, const QColor &fill = Paper)
{
    // A page outline whose top-right corner is cut off from (15,2) to (20,7). The two extra lines
    // draw the folded corner.
    QPainterPath path;
    path.moveTo(5, 2);
    path.lineTo(15, 2);
    path.lineTo(20, 7);
    path.lineTo(20, 22);
    path.lineTo(5, 22);
    path.closeSubpath();
    p.setBrush(fill);
    p.drawPath(path);
    p.drawLine(QPointF(15, 2), QPointF(15, 7));
    p.drawLine(QPointF(15, 7), QPointF(20, 7));
}

void textLines(QPainter &p, double left, double right, double top, int count)
{
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(left, top + 3 * i), QPointF(right, top + 3 * i));
}

void cross(QPainter &p)
{
    p.setBrush(QColor(250, 235, 235));
    p.drawRoundedRect(QRectF(3, 3, 18, 18), 3, 3);
    // The pen set here stays for the rest of the picture; PaintCommandIcon's restore resets it.
    p.setPen(QPen(Danger, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(16, 16));
    p.drawLine(QPointF(16, 8), QPointF(8, 16));
}

void arrow(QPainter &p, bool right)
{
    p.setBrush(right ? Leaf : Accent);
    // The shape points right, with its tip at x 21. The left arrow mirrors it about x 12 with 24 −
    // x, which moves the tip to x 3.
    QPolygonF shape{{3, 9}, {13, 9}, {13, 4}, {21, 12}, {13, 20}, {13, 15}, {3, 15}};
    if (!right)
        for (QPointF &pt : shape)
            pt.setX(24 - pt.x());
    p.drawPolygon(shape);
}

void printer(QPainter &p)
{
    p.setBrush(Paper);
    p.drawRect(QRectF(7, 2, 10, 7));
    p.setBrush(QColor(170, 180, 195));
    // The printer body is drawn after the input sheet and before the output sheet, so it covers
    // the first and is covered by the second.
    p.drawRoundedRect(QRectF(2, 8, 20, 9), 2, 2);
    p.setBrush(Paper);
    p.drawRect(QRectF(6, 14, 12, 8));
    textLines(p, 8, 16, 17, 2);
    p.setBrush(Leaf);
    p.drawEllipse(QPointF(18.5, 11), 1, 1);
}

void folder(QPainter &p, bool withArrow)
{
    p.setBrush(QColor(245, 200, 90));
    QPainterPath back;
    back.moveTo(2, 5);
    back.lineTo(9, 5);
    back.lineTo(11, 7);
    back.lineTo(21, 7);
    back.lineTo(21, 20);
    back.lineTo(2, 20);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(252, 222, 130));
    // The front flap is drawn over the back, which gives the open-folder look.
    p.drawPolygon(QPolygonF{{2, 20}, {5, 11}, {23, 11}, {21, 20}});
    if (withArrow) {
        // An upward arrow, a shaft with two head strokes, over the front flap.
        p.setPen(QPen(Accent, 2));
        p.drawLine(QPointF(13, 18), QPointF(13, 13));
        p.drawLine(QPointF(10.5, 15), QPointF(13, 12.5));
        p.drawLine(QPointF(15.5, 15), QPointF(13, 12.5));
    }
}

// Draws bold text of the given pixel size centred in box.
void boldText(QPainter &p, int pixelSize, const QColor &color, const QRectF &box, const QString &text)
{
    // The font and pen stay set on the painter after the text is drawn.
    QFont f = p.font();
    f.setPixelSize(pixelSize);
    f.setBold(true);
    p.setFont(f);
    p.setPen(color);
    p.drawText(box, Qt::AlignCenter, text);
}

} // namespace

namespace CommandPictures {

// Closing a panel: a red cross on a pale square.
void closeCross(QPainter &p)
{
    cross(p);
}

// Back and forward: a blue arrow to the left, a green one to the right.
void backArrow(QPainter &p)
{
    arrow(p, false);
}

void forwardArrow(QPainter &p)
{
    arrow(p, true);
}

// Printing: a printer with a sheet.
void printing(QPainter &p)
{
    printer(p);
}

// Opening: a folder; opening the chosen slip: a folder with an arrow out of it.
void openFolder(QPainter &p)
{
    folder(p, false);
}

void openChosenFolder(QPainter &p)
{
    folder(p, true);
}

// New slip: a blank page with a star.
void newSlip(QPainter &p)
{
    page(p);
    // Two crossing orange strokes centred near (12.5, 13) on the page.
    p.setPen(QPen(Warm, 2));
    p.drawLine(QPointF(9, 13), QPointF(16, 13));
    p.drawLine(QPointF(12.5, 9.5), QPointF(12.5, 16.5));
}

// Postal transfer form.
void transferForm(QPainter &p)
{
    p.setBrush(QColor(210, 235, 250));
    p.drawRect(QRectF(2, 5, 20, 14));
    p.setPen(QPen(Danger, 1.6));
    // The mark is drawn in the danger colour, left of three lines of text.
    p.drawLine(QPointF(5, 8.5), QPointF(11, 8.5));
    p.drawLine(QPointF(5, 11), QPointF(11, 11));
    p.drawLine(QPointF(8, 8.5), QPointF(8, 16));
    p.setPen(QPen(Ink, 1));
    textLines(p, 13, 20, 9, 3);
}

// Bookkeeping: a ledger with a pen.
void ledger(QPainter &p)
{
    p.setBrush(QColor(120, 90, 160));
    p.drawRoundedRect(QRectF(4, 3, 14, 18), 1.5, 1.5);
    p.setBrush(Paper);
    p.drawRect(QRectF(7, 6, 8, 5));
    p.setPen(QPen(Warm, 2.4, Qt::SolidLine, Qt::RoundCap));
    // The pen is a single thick round-capped stroke across the ledger's right edge.
    p.drawLine(QPointF(21, 9), QPointF(14, 20));
}

// Trading partners: an address card.
void addressCard(QPainter &p)
{
    p.setBrush(QColor(235, 245, 255));
    p.drawRoundedRect(QRectF(2, 5, 20, 14), 2, 2);
    p.setBrush(Accent);
    p.drawEllipse(QPointF(8, 10.5), 2.5, 2.5);
    // Chord angles are in sixteenths of a degree. 0 to 180·16 keeps the upper half of the ellipse,
    // which forms the shoulders under the head.
    p.drawChord(QRectF(4, 13, 8, 7), 0, 180 * 16);
    textLines(p, 13, 20, 9, 3);
}

// Settings: a gear.
void gear(QPainter &p)
{
    p.setBrush(QColor(150, 160, 175));
    QPainterPath gear;
    // 16 points at 22.5° steps alternate between radius 10 (even k) and 7 (odd k), giving 8 outer
    // points. The −11.25° start places the first outer point just above the positive x axis.
    for (int k = 0; k < 16; ++k) {
        const double r = (k % 2) ? 7 : 10;
        const double a = (k * 22.5 - 11.25) * M_PI / 180.0;
        const QPointF pt(12 + r * std::cos(a), 12 + r * std::sin(a));
        k == 0 ? gear.moveTo(pt) : gear.lineTo(pt);
    }
    gear.closeSubpath();
    gear.addEllipse(QPointF(12, 12), 3, 3);
    // The odd-even rule leaves the inner circle as a hole in the gear.
    gear.setFillRule(Qt::OddEvenFill);
    p.drawPath(gear);
}

// Postal-code search: 〒 with a lens.
void postalSearch(QPainter &p)
{
    p.setPen(QPen(Danger, 2));
    // Two bars and a stem form the postal mark, with a lens and handle drawn to its lower right.
    p.drawLine(QPointF(3, 5), QPointF(13, 5));
    p.drawLine(QPointF(3, 9), QPointF(13, 9));
    p.drawLine(QPointF(8, 9), QPointF(8, 18));
    p.setPen(QPen(Ink, 2));
    p.setBrush(QColor(220, 240, 255));
    p.drawEllipse(QPointF(16, 15), 4, 4);
    p.drawLine(QPointF(19, 18), QPointF(22, 21));
}

// Text output: a note pad.
void notePad(QPainter &p)
{
    page(p, QColor(255, 252, 225));
    textLines(p, 8, 17, 10, 4);
}

// Delete: a waste bin.
void wasteBin(QPainter &p)
{
    p.setBrush(QColor(200, 205, 215));
    p.drawRect(QRectF(6, 7, 12, 15));
    p.drawRect(QRectF(4, 4, 16, 3));
    p.drawRect(QRectF(10, 2, 4, 2));
    // Two vertical strokes on the bin's body.
    p.drawLine(QPointF(9.5, 10), QPointF(9.5, 19));
    p.drawLine(QPointF(14.5, 10), QPointF(14.5, 19));
}

// Next slip number: a "No" badge.
void numberBadge(QPainter &p)
{
    p.setBrush(QColor(230, 240, 255));
    // The badge and its text share the same box, so "No" is centred on the badge.
    p.drawRoundedRect(QRectF(1, 5, 22, 14), 3, 3);
    boldText(p, 9, Accent, QRectF(1, 5, 22, 14), QStringLiteral("No"));
}

// Today: a calendar sheet.
void calendar(QPainter &p)
{
    p.setBrush(Paper);
    p.drawRect(QRectF(3, 5, 18, 16));
    p.setBrush(Danger);
    p.drawRect(QRectF(3, 5, 18, 4));
    p.setPen(QPen(Ink, 1.5));
    p.drawLine(QPointF(7, 3), QPointF(7, 7));
    p.drawLine(QPointF(17, 3), QPointF(17, 7));
    p.setBrush(Accent);
    // The day mark is filled without an outline.
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(13, 14, 4, 4));
}

// Manual: a book with a question mark.
void manualBook(QPainter &p)
{
    p.setBrush(QColor(60, 120, 190));
    p.drawRoundedRect(QRectF(4, 2, 16, 20), 1.5, 1.5);
    boldText(p, 13, Paper, QRectF(4, 2, 16, 20), QStringLiteral("?"));
}

// Home page: a globe.
void globe(QPainter &p)
{
    p.setBrush(QColor(200, 230, 250));
    // The outer circle is filled. Then, without a brush, a narrow ellipse and four lines add the
    // meridian and the latitude marks.
    p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12, 12), 4.5, 9.5);
    p.drawLine(QPointF(2.5, 12), QPointF(21.5, 12));
    p.drawLine(QPointF(12, 2.5), QPointF(12, 21.5));
    p.drawLine(QPointF(4.5, 7), QPointF(19.5, 7));
    p.drawLine(QPointF(4.5, 17), QPointF(19.5, 17));
}

// CSV output: a sheet with a grid.
void gridSheet(QPainter &p)
{
    p.setBrush(QColor(225, 245, 230));
    p.drawRect(QRectF(3, 4, 18, 16));
    p.setPen(QPen(Leaf, 1));
    // Three rows and two columns of lines divide the sheet into a 3 × 4 grid.
    for (double y : {8.0, 12.0, 16.0})
        p.drawLine(QPointF(3, y), QPointF(21, y));
    for (double x : {9.0, 15.0})
        p.drawLine(QPointF(x, 4), QPointF(x, 20));
}

// Save: a disk.
void disk(QPainter &p)
{
    p.setBrush(QColor(70, 110, 170));
    p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
    p.setBrush(Paper);
    p.drawRect(QRectF(6, 3, 12, 7));
    p.setBrush(QColor(200, 205, 215));
    p.drawRect(QRectF(7, 14, 10, 7));
}

// Totals: a sigma.
void sigma(QPainter &p)
{
    p.setBrush(QColor(255, 245, 220));
    p.drawRoundedRect(QRectF(3, 2, 18, 20), 2, 2);
    p.setPen(QPen(Warm, 2.2));
    // An open five-point polyline draws the sigma without fill.
    p.drawPolyline(QPolygonF{{16, 6}, {8, 6}, {13, 12}, {8, 18}, {16, 18}});
}

// Select all: a checked list.
void checkedList(QPainter &p)
{
    p.setBrush(Paper);
    p.drawRect(QRectF(3, 3, 18, 18));
    p.setPen(QPen(Leaf, 2));
    // Each tick is a short polyline that dips 1.5 units and rises to 1.5 units above its row.
    for (double y : {7.0, 12.0, 17.0})
        p.drawPolyline(QPolygonF{{6, y}, {7.5, y + 1.5}, {10, y - 1.5}});
    p.setPen(QPen(Ink, 1));
    for (double y : {7.0, 12.0, 17.0})
        p.drawLine(QPointF(12, y), QPointF(18, y));
}

// Reset the owed amount: a round "0".
void zeroDisc(QPainter &p)
{
    p.setBrush(QColor(255, 240, 240));
    p.drawEllipse(QPointF(12, 12), 9, 9);
    // The text box matches the disc's bounding square, so the 0 is centred in it.
    boldText(p, 12, Danger, QRectF(3, 3, 18, 18), QStringLiteral("0"));
}

// Receipt: a slip with a seal.
void sealedSlip(QPainter &p)
{
    page(p, QColor(255, 250, 240));
    textLines(p, 8, 17, 9, 2);
    p.setPen(QPen(Danger, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(15, 17), 3, 3);
}

// Continuous printing: a printer with a stack of sheets.
void printerWithStack(QPainter &p)
{
    p.setBrush(Paper);
    p.drawRect(QRectF(11, 1, 10, 6));
    p.drawRect(QRectF(9, 3, 10, 6));
    // The sheets are drawn first. The printer is then drawn one unit left and one unit down, so it
    // covers their lower part; restore undoes the shift.
    p.save();
    p.translate(-1, 1);
    printer(p);
    p.restore();
}

// A command without a symbol of its own: a plain rounded square.
void plainSquare(QPainter &p)
{
    p.setBrush(QColor(220, 225, 235));
    p.drawRoundedRect(QRectF(3, 3, 18, 18), 3, 3);
}

} // namespace CommandPictures

void PaintCommandIcon(QPainter &painter, CommandPicture picture, const QRect &area, const QString &caption,
                    const QColor &captionColor)
{
    painter.save();
    QRect iconArea = area;
    // The caption takes a 13-pixel strip along the bottom of the area, in a 10-pixel font, and the
    // picture uses what is left above it.
    if (!caption.isEmpty()) {
        QFont font = painter.font();
        font.setPixelSize(10);
        painter.setFont(font);
        const int textHeight = 13;
        // For a 40×40 area at the origin, the strip covers rows 27 to 39 and the picture area ends
        // at row 26.
        const QRect textArea(area.left(), area.bottom() - textHeight + 1, area.width(), textHeight);
        painter.setPen(captionColor);
        painter.drawText(textArea, Qt::AlignHCenter | Qt::AlignVCenter, caption);
        iconArea.setBottom(textArea.top() - 1);
    }
    // Continuing the example: the side is min(40, 27) = 27, the square starts at x 6.5 and y 0,
    // and the 24-unit grid is scaled by 27/24 = 1.125.
    const int side = std::min(iconArea.width(), iconArea.height());
    const QRectF square(iconArea.left() + (iconArea.width() - side) / 2.0,
                        iconArea.top() + (iconArea.height() - side) / 2.0, side, side);
    painter.translate(square.topLeft());
    painter.scale(side / 24.0, side / 24.0);
    // A default pen for the pictures; any picture may replace it.
    painter.setPen(QPen(Ink, 1.2));
    (picture ? picture : CommandPictures::plainSquare)(painter);
    painter.restore();
}
