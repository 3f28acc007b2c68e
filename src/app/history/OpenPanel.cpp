/*
 * Lays out the open panel in millimetres: the caption, a row of command buttons and an empty
 * historyArea below them. The panel starts hidden.
 */
#include "app/history/OpenPanel.h"

#include "app/common/CommandButton.h"
#include "app/common/PanelCaption.h"
#include "app/common/ScreenUnits.h"

OpenPanel::OpenPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("openPanel"));
    PaintBackground(this, BgrColor(0x00E0FFE0));
    resize(Mm(WidthMm), Mm(HeightMm));
    MakePanelCaption(QStringLiteral("　開　く"), this, Mm(7.0));

    // From the left, and 閉じる at the right edge.
    double left = 2.0;
    for (Command command : {Command::OpenChosenSlip, Command::OpenTotals, Command::DeleteSlip, Command::CloseOpenPanel}) {
        // Buttons are 11 mm wide on a 12 mm step: the first three sit at 2, 14 and 26 mm.
        // CloseOpenPanel ignores left and sits at 112 − 13 = 99 mm.
        addCommandButton(this, command, command == Command::CloseOpenPanel ? WidthMm - 13.0 : left, 8.0, 11.0, 12.0);
        left += 12.0;
    }

    historyArea = new QWidget(this);
    historyArea->setObjectName(QStringLiteral("historyArea"));
    PlaceMm(historyArea, 2.0, 21.0, WidthMm - 4.0, HeightMm - 23.0);
    AddPanelBorder(this);
    hide();
}
