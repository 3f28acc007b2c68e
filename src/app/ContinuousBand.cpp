/*
 * A toolbar band for continuous printing of identical slips, holding a bold caption and a start
 * button for the group-print command. Both are placed in millimetres. The band starts hidden at
 * its parent's top-left, its height fixed at HeightMm, and setInnerWidth changes only its width.
 */
#include "app/ContinuousBand.h"

#include "app/CommandButton.h"
#include "app/ScreenUnits.h"

#include <QLabel>

ContinuousBand::ContinuousBand(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PictureComR_0"));
    PaintBackground(this, BgrColor(0x00C0E0FF));
    caption = new QLabel(QStringLiteral("　連続印刷（伝票内容同一）"), this);
    QFont font = caption->font();
    font.setBold(true);
    font.setPointSizeF(12.0);
    caption->setFont(font);
    PlaceMm(caption, 2.0, 2.0, 90.0, 10.0);
    image30 = new CommandButton(Command::StartGroupPrint, QStringLiteral("開始"), this);
    image30->setToolTip(QStringLiteral("連続印刷開始"));
    PlaceMm(image30, 95.0, 0.8, 13.0, 13.0);
    move(0, 0);
    hide();
}

void ContinuousBand::setInnerWidth(int width)
{
    // The height is always HeightMm converted to pixels, whatever the width.
    resize(width, Mm(HeightMm));
}
