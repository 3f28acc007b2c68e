/*
 * Builds the continuous-print band: a bold 12-point caption and the start-group-print command
 * button, placed in millimetres over a painted background.
 */
#include "app/exchange/GroupPrintBand.h"

#include "app/common/CommandButton.h"
#include "app/common/ScreenUnits.h"

#include <QLabel>

GroupPrintBand::GroupPrintBand(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("groupPrintBand"));
    PaintBackground(this, BgrColor(0x00C0E0FF));
    caption = new QLabel(QStringLiteral("　連続印刷（伝票内容同一）"), this);
    QFont font = caption->font();
    font.setBold(true);
    font.setPointSizeF(12.0);
    caption->setFont(font);
    PlaceMm(caption, 2.0, 2.0, 90.0, 10.0);
    startButton = new CommandButton(Command::StartGroupPrint, this);
    PlaceMm(startButton, 95.0, 0.8, 13.0, 13.0);
    // The band sits at the parent's top-left and starts hidden. Its width comes later from
    // setInnerWidth, while its height stays HeightMm (14.5 mm) converted to pixels.
    move(0, 0);
    hide();
}

void GroupPrintBand::setInnerWidth(int width)
{
    resize(width, Mm(HeightMm));
}
