/*
 * Draws a small symbol for each command with QPainter, on a 24 × 24 grid of its own.
 * PaintCommandIcon reserves a caption strip at the bottom of the area when there is a caption,
 * centres the largest square that fits in what is left, and moves and scales the painter so that
 * drawSymbol's grid fills that square. Shapes used by several symbols (a dog-eared page, rows of
 * text lines, the close cross, the arrows, the printer and the folder) come from shared helpers.
 * drawSymbol changes pen, brush, font and transform freely, and PaintCommandIcon's save and
 * restore hand the caller's painter back unchanged.
 */
#include "app/shell/CommandIcons.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Colours shared by the symbols; Ink is the outline pen drawSymbol sets before each symbol, and
// Paper is the default fill of a page.
const QColor Ink(40, 60, 90);
const QColor Paper(255, 255, 255);
const QColor Accent(30, 120, 200);
const QColor Warm(220, 120, 30);
const QColor Danger(200, 50, 50);
const QColor Leaf(40, 150, 70);

// All symbols are drawn on a 24 × 24 grid scaled into the given square.
void page(QPainter &p, const QColor &fill = Paper)
{
    // The sheet's top right corner is cut off from (15, 2) to (20, 7); the two lines after the
    // fill draw the folded corner in the caller's pen.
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
    // The pen is left red and thick after the cross; callers break right after it.
    p.setBrush(QColor(250, 235, 235));
    p.drawRoundedRect(QRectF(3, 3, 18, 18), 3, 3);
    p.setPen(QPen(Danger, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(16, 16));
    p.drawLine(QPointF(16, 8), QPointF(8, 16));
}

// The shape points right; for the left arrow each x is mirrored about 24, so the tip (21, 12)
// becomes (3, 12) and the tail (3, 9) becomes (21, 9).
void arrow(QPainter &p, bool right)
{
    p.setBrush(right ? Leaf : Accent);
    QPolygonF shape{{3, 9}, {13, 9}, {13, 4}, {21, 12}, {13, 20}, {13, 15}, {3, 15}};
    if (!right)
        for (QPointF &pt : shape)
            pt.setX(24 - pt.x());
    p.drawPolygon(shape);
}

void printer(QPainter &p)
{
    // Drawing order gives the overlaps: the feed sheet ends at y = 9 and the body starting at y =
    // 8 covers its lower edge, while the output sheet drawn after the body lies over it.
    p.setBrush(Paper);
    p.drawRect(QRectF(7, 2, 10, 7));
    p.setBrush(QColor(170, 180, 195));
    p.drawRoundedRect(QRectF(2, 8, 20, 9), 2, 2);
    p.setBrush(Paper);
    p.drawRect(QRectF(6, 14, 12, 8));
    textLines(p, 8, 16, 17, 2);
    p.setBrush(Leaf);
    p.drawEllipse(QPointF(18.5, 11), 1, 1);
}

void folder(QPainter &p, bool withArrow)
{
    // The back with its tab is drawn first so the skewed front flap covers its lower part.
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
    p.drawPolygon(QPolygonF{{2, 20}, {5, 11}, {23, 11}, {21, 20}});
    // The arrow is drawn with a 2-unit Accent pen over the front flap and points up.
    if (withArrow) {
        p.setPen(QPen(Accent, 2));
        p.drawLine(QPointF(13, 18), QPointF(13, 13));
        p.drawLine(QPointF(10.5, 15), QPointF(13, 12.5));
        p.drawLine(QPointF(15.5, 15), QPointF(13, 12.5));
    }
}

void drawSymbol(QPainter &p, Command command)
{
    // Every symbol starts from this pen; the brush is whatever the painter holds until a case sets
    // one.
    p.setPen(QPen(Ink, 1.2));
    switch (command) {
    case Command::NewSlip: // new slip: a blank page with a star
        page(p);
        p.setPen(QPen(Warm, 2));
        p.drawLine(QPointF(9, 13), QPointF(16, 13));
        p.drawLine(QPointF(12.5, 9.5), QPointF(12.5, 16.5));
        break;
    case Command::MoneyTransferForm: // postal transfer form
        p.setBrush(QColor(210, 235, 250));
        p.drawRect(QRectF(2, 5, 20, 14));
        p.setPen(QPen(Danger, 1.6));
        p.drawLine(QPointF(5, 8.5), QPointF(11, 8.5));
        p.drawLine(QPointF(5, 11), QPointF(11, 11));
        p.drawLine(QPointF(8, 8.5), QPointF(8, 16));
        p.setPen(QPen(Ink, 1));
        textLines(p, 13, 20, 9, 3);
        break;
    case Command::SendToAccounting: // bookkeeping: a ledger with a pen
        p.setBrush(QColor(120, 90, 160));
        p.drawRoundedRect(QRectF(4, 3, 14, 18), 1.5, 1.5);
        p.setBrush(Paper);
        p.drawRect(QRectF(7, 6, 8, 5));
        p.setPen(QPen(Warm, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(21, 9), QPointF(14, 20));
        break;
    case Command::OpenAddressBook: // trading partners: an address card
        p.setBrush(QColor(235, 245, 255));
        p.drawRoundedRect(QRectF(2, 5, 20, 14), 2, 2);
        p.setBrush(Accent);
        p.drawEllipse(QPointF(8, 10.5), 2.5, 2.5);
        p.drawChord(QRectF(4, 13, 8, 7), 0, 180 * 16);
        textLines(p, 13, 20, 9, 3);
        break;
    case Command::OpenSettings: { // settings: a gear
        p.setBrush(QColor(150, 160, 175));
        QPainterPath gear;
        // Sixteen corners every 22.5 degrees, alternating radius 10 (even k) and 7 (odd k), give
        // eight teeth; the −11.25 offset centres a tooth tip pair on the x axis, e.g. k = 0 at
        // −11.25° and radius 10, k = 1 at 11.25° and radius 7.
        for (int k = 0; k < 16; ++k) {
            const double r = (k % 2) ? 7 : 10;
            const double a = (k * 22.5 - 11.25) * M_PI / 180.0;
            const QPointF pt(12 + r * std::cos(a), 12 + r * std::sin(a));
            // Only the first corner starts the path; the rest join it as straight edges.
            k == 0 ? gear.moveTo(pt) : gear.lineTo(pt);
        }
        gear.closeSubpath();
        // With the odd-even rule the circle inside the outline is crossed twice, so it stays
        // unfilled and shows as the gear's hole.
        gear.addEllipse(QPointF(12, 12), 3, 3);
        gear.setFillRule(Qt::OddEvenFill);
        p.drawPath(gear);
        break;
    }
    case Command::CloseSettings: case Command::CloseOpenPanel: case Command::ClosePartyPanel: // close
        cross(p);
        break;
    case Command::SearchPostalCode: // postal-code search: 〒 with a lens
        p.setPen(QPen(Danger, 2));
        p.drawLine(QPointF(3, 5), QPointF(13, 5));
        p.drawLine(QPointF(3, 9), QPointF(13, 9));
        p.drawLine(QPointF(8, 9), QPointF(8, 18));
        p.setPen(QPen(Ink, 2));
        p.setBrush(QColor(220, 240, 255));
        p.drawEllipse(QPointF(16, 15), 4, 4);
        p.drawLine(QPointF(19, 18), QPointF(22, 21));
        break;
    case Command::ExportText: // text output: a note pad
        page(p, QColor(255, 252, 225));
        textLines(p, 8, 17, 10, 4);
        break;
    case Command::ShowOpenPanel: // open: a folder
        folder(p, false);
        break;
    case Command::DeleteSlip: // delete: a waste bin
        p.setBrush(QColor(200, 205, 215));
        p.drawRect(QRectF(6, 7, 12, 15));
        p.drawRect(QRectF(4, 4, 16, 3));
        p.drawRect(QRectF(10, 2, 4, 2));
        p.drawLine(QPointF(9.5, 10), QPointF(9.5, 19));
        p.drawLine(QPointF(14.5, 10), QPointF(14.5, 19));
        break;
    case Command::Print: // print
        printer(p);
        break;
    case Command::OpenChosenSlip: // open the chosen file
        folder(p, true);
        break;
    case Command::NextSlipNumber: { // next slip number
        p.setBrush(QColor(230, 240, 255));
        p.drawRoundedRect(QRectF(1, 5, 22, 14), 3, 3);
        // The pixel size is in grid units, so the text grows and shrinks with the icon like the
        // rest of the symbol.
        QFont f = p.font();
        f.setPixelSize(9);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Accent);
        p.drawText(QRectF(1, 5, 22, 14), Qt::AlignCenter, QStringLiteral("No"));
        break;
    }
    case Command::TodaysDate: // today: a calendar sheet
        p.setBrush(Paper);
        p.drawRect(QRectF(3, 5, 18, 16));
        p.setBrush(Danger);
        p.drawRect(QRectF(3, 5, 18, 4));
        p.setPen(QPen(Ink, 1.5));
        p.drawLine(QPointF(7, 3), QPointF(7, 7));
        p.drawLine(QPointF(17, 3), QPointF(17, 7));
        p.setBrush(Accent);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(13, 14, 4, 4));
        break;
    case Command::OpenManual: { // manual: a book with a question mark
        p.setBrush(QColor(60, 120, 190));
        p.drawRoundedRect(QRectF(4, 2, 16, 20), 1.5, 1.5);
        QFont f = p.font();
        f.setPixelSize(13);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Paper);
        // White on the blue cover; the changed font stays until PaintCommandIcon restores the
        // painter.
        p.drawText(QRectF(4, 2, 16, 20), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case Command::OpenHomePage: // home page: a globe
        p.setBrush(QColor(200, 230, 250));
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(12, 12), 4.5, 9.5);
        p.drawLine(QPointF(2.5, 12), QPointF(21.5, 12));
        p.drawLine(QPointF(12, 2.5), QPointF(12, 21.5));
        p.drawLine(QPointF(4.5, 7), QPointF(19.5, 7));
        p.drawLine(QPointF(4.5, 17), QPointF(19.5, 17));
        break;
    case Command::ExportCsv: // CSV output: a sheet with a grid
        p.setBrush(QColor(225, 245, 230));
        p.drawRect(QRectF(3, 4, 18, 16));
        p.setPen(QPen(Leaf, 1));
        for (double y : {8.0, 12.0, 16.0})
            p.drawLine(QPointF(3, y), QPointF(21, y));
        for (double x : {9.0, 15.0})
            p.drawLine(QPointF(x, 4), QPointF(x, 20));
        break;
    case Command::SaveSlip: // save: a disk
        p.setBrush(QColor(70, 110, 170));
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
        p.setBrush(Paper);
        p.drawRect(QRectF(6, 3, 12, 7));
        p.setBrush(QColor(200, 205, 215));
        p.drawRect(QRectF(7, 14, 10, 7));
        break;
    case Command::OpenTotals: { // totals: a sigma
        p.setBrush(QColor(255, 245, 220));
        p.drawRoundedRect(QRectF(3, 2, 18, 20), 2, 2);
        p.setPen(QPen(Warm, 2.2));
        p.drawPolyline(QPolygonF{{16, 6}, {8, 6}, {13, 12}, {8, 18}, {16, 18}});
        break;
    }
    case Command::CloseTotals: // back
        arrow(p, false);
        break;
    case Command::HandOverToInvoice: // next
        arrow(p, true);
        break;
    case Command::SelectAllSlips: // select all: a checked list
        p.setBrush(Paper);
        p.drawRect(QRectF(3, 3, 18, 18));
        p.setPen(QPen(Leaf, 2));
        for (double y : {7.0, 12.0, 17.0})
            p.drawPolyline(QPolygonF{{6, y}, {7.5, y + 1.5}, {10, y - 1.5}});
        p.setPen(QPen(Ink, 1));
        for (double y : {7.0, 12.0, 17.0})
            p.drawLine(QPointF(12, y), QPointF(18, y));
        break;
    // A circle with a bold red 0 drawn centred in the circle's bounding square.
    case Command::ResetOwedAmount: { // reset the owed amount to zero
        p.setBrush(QColor(255, 240, 240));
        p.drawEllipse(QPointF(12, 12), 9, 9);
        QFont f = p.font();
        f.setPixelSize(12);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Danger);
        p.drawText(QRectF(3, 3, 18, 18), Qt::AlignCenter, QStringLiteral("0"));
        break;
    }
    case Command::MakeReceipt: { // receipt: a slip with a seal
        page(p, QColor(255, 250, 240));
        textLines(p, 8, 17, 9, 2);
        p.setPen(QPen(Danger, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(15, 17), 3, 3);
        break;
    }
    case Command::StartGroupPrint: // continuous printing: a printer with a stack of sheets
        p.setBrush(Paper);
        // The two sheets are drawn first so the shifted printer drawn after them covers their
        // lower edges.
        p.drawRect(QRectF(11, 1, 10, 6));
        p.drawRect(QRectF(9, 3, 10, 6));
        // Shifting by (−1, 1) moves the printer helper's fixed coordinates down and left to make
        // room for the stack; restore takes the shift back off.
        p.save();
        p.translate(-1, 1);
        printer(p);
        p.restore();
        break;
    // Any command without its own case gets a plain grey rounded tile.
    default:
        p.setBrush(QColor(220, 225, 235));
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 3, 3);
        break;
    }
}

} // namespace

void PaintCommandIcon(QPainter &painter, Command command, const QRect &area, const QString &caption,
                    const QColor &captionColor)
{
    // Restored at the end so the font, pen, brush, translation and scale set here and in
    // drawSymbol do not reach the caller.
    painter.save();
    QRect iconArea = area;
    if (!caption.isEmpty()) {
        QFont font = painter.font();
        font.setPixelSize(10);
        painter.setFont(font);
        // A 13-pixel strip at the bottom of the area, e.g. for an area 48 high with top 0 the
        // strip runs from 35 to 47 and the symbol keeps rows 0 to 34.
        const int textHeight = 13;
        const QRect textArea(area.left(), area.bottom() - textHeight + 1, area.width(), textHeight);
        painter.setPen(captionColor);
        painter.drawText(textArea, Qt::AlignHCenter | Qt::AlignVCenter, caption);
        iconArea.setBottom(textArea.top() - 1);
    }
    // The symbol stays square and centred, e.g. 48 wide by 35 high gives side 35, shifted (48 −
    // 35) / 2 = 6.5 to the right.
    const int side = std::min(iconArea.width(), iconArea.height());
    const QRectF square(iconArea.left() + (iconArea.width() - side) / 2.0,
                        iconArea.top() + (iconArea.height() - side) / 2.0, side, side);
    painter.translate(square.topLeft());
    // Scaling by side / 24 maps grid coordinate 24 onto the square's far edge, e.g. 35 / 24 ≈ 1.46
    // pixels per grid unit.
    painter.scale(side / 24.0, side / 24.0);
    drawSymbol(painter, command);
    painter.restore();
}
