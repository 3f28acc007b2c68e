/*
 * Paints the program icon at several square pixel sizes and collects them into one QIcon.
 */
#include "app/common/AppIcon.h"

#include <QPainter>
#include <QPixmap>

namespace {

QPixmap drawIcon(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The shapes are laid out on a 32-unit grid. Scaling by side/32 fits them to each size, for
    // example by 0.5 at 16 pixels.
    p.scale(side / 32.0, side / 32.0);
    p.setPen(QPen(QColor(40, 80, 40), 1.2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(5, 2, 22, 28), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 150, 70));
    p.drawRect(QRectF(6, 9, 20, 4));
    p.setPen(QPen(QColor(120, 140, 120), 1));
    for (double y : {16.0, 19.5, 23.0})
        p.drawLine(QPointF(8, y), QPointF(24, y));
    p.setPen(QPen(QColor(200, 40, 40), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(21, 26), 3.2, 3.2);
    p.setPen(QPen(QColor(40, 80, 40), 1.6));
    p.drawLine(QPointF(9, 5.5), QPointF(17, 5.5));
    return pixmap;
}

} // namespace

QIcon AppIcon()
{
    QIcon icon;
    // Each size is added as its own pixmap, so QIcon can choose the closest size when it draws the
    // icon.
    for (int side : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(drawIcon(side));
    return icon;
}
