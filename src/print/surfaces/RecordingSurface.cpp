/*
 * Records each drawing as an `Item` in millimetres, with the sheet it falls on. `mark()`, run
 * before each recorded item, numbers sheets by the same rule as the Qt surface: a `NewPage` counts
 * only when something is drawn after it. After `EndDoc`, a drawing starts a further sheet instead
 * of starting the count again.
 */
#include "print/surfaces/RecordingSurface.h"

#include "print/fonts/PrintFonts.h"

void RecordingSurface::mark()
{
    // Three cases: the first drawing gives sheet 0 and a count of 1; a drawing after `EndDoc` with
    // 2 sheets gives sheet 2 and a count of 3; a drawing after a pending `NewPage` moves to the
    // next sheet.
    if (m_pageCount == 0 || m_ended) {
        m_pageCount = m_ended ? m_pageCount + 1 : 1;
        m_page = m_pageCount - 1;
        m_ended = false;
    } else if (m_newPagePending) {
        ++m_pageCount;
        ++m_page;
    }
    m_newPagePending = false;
    m_pageDrawn = true;
}

void RecordingSurface::printText(const QString &text)
{
    const QFont font = currentFont();
    for (const PlacedText::Piece &piece : placeText(text).pieces) {
        // Marked per piece, so a text with no pieces records nothing and opens no sheet.
        mark();
        Item item;
        item.kind = Item::Kind::Text;
        item.page = m_page;
        item.x = piece.x;
        item.y = piece.y;
        // Width from the same metrics as the Qt surface; the height is one line of the current
        // font.
        item.x2 = piece.x + TextWidthMm(font, piece.text);
        item.y2 = piece.y + lineHeight();
        item.text = piece.text;
        // The font is recorded as the properties asked for, not the face that was resolved.
        item.fontName = FontName;
        item.fontSize = FontSize;
        item.bold = FontBold;
        item.colour = ForeColor;
        m_items.append(item);
    }
}

void RecordingSurface::Line(double x1, double y1, double x2, double y2, const QColor &colour, LineKind kind)
{
    mark();
    Item item;
    item.kind = kind == LineKind::Line ? Item::Kind::Line
                : kind == LineKind::Box ? Item::Kind::Box
                                        : Item::Kind::FilledBox;
    item.page = m_page;
    // Points are kept as given, not normalised.
    item.x = x1;
    item.y = y1;
    item.x2 = x2;
    item.y2 = y2;
    item.colour = colour;
    item.drawWidth = DrawWidth;
    item.style = DrawStyle;
    m_items.append(item);
}

void RecordingSurface::PaintPicture(const QImage &picture, double x, double y, double width, double height)
{
    if (picture.isNull())
        return;
    // Only the rectangle is recorded, not the image.
    mark();
    Item item;
    item.kind = Item::Kind::Picture;
    item.page = m_page;
    item.x = x;
    item.y = y;
    item.x2 = x + (width > 0 ? width : pictureWidthMm(picture));
    item.y2 = y + (height > 0 ? height : pictureHeightMm(picture));
    m_items.append(item);
}

void RecordingSurface::NewPage()
{
    if (m_pageDrawn) {
        m_newPagePending = true;
        m_pageDrawn = false;
    }
}

void RecordingSurface::EndDoc()
{
    // `EndDoc` before any drawing does not mark the document ended.
    if (m_pageCount > 0)
        m_ended = true;
    m_pageDrawn = false;
    m_newPagePending = false;
}

void RecordingSurface::clear()
{
    *this = RecordingSurface();
}

QList<RecordingSurface::Item> RecordingSurface::texts() const
{
    QList<Item> out;
    for (const Item &i : m_items) {
        if (i.kind == Item::Kind::Text)
            out.append(i);
    }
    return out;
}

const RecordingSurface::Item *RecordingSurface::findText(const QString &text, int nth) const
{
    for (const Item &i : m_items) {
        // `nth` drops only on a matching text, because `&&` stops early otherwise; for example,
        // nth = 1 returns the second match. The pointer holds until `m_items` changes.
        if (i.kind == Item::Kind::Text && i.text == text && nth-- == 0)
            return &i;
    }
    return nullptr;
}
