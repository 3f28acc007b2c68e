#include "app/history/OpenPanel.h"

#include "app/shell/CommandButton.h"
#include "app/shell/PanelCaption.h"
#include "app/shell/ScreenUnits.h"

OpenPanel::OpenPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("openPanel"));
    PaintBackground(this, BgrColor(0x00E0FFE0));
    resize(Mm(WidthMm), Mm(HeightMm));
    MakePanelCaption(QStringLiteral("　開　く"), this, Mm(7.0));

    struct Entry { Command command; const char16_t *caption; };
    const Entry entries[] = {{Command::OpenChosenSlip, u"開く"}, {Command::OpenTotals, u"計算"}, {Command::DeleteSlip, u"削除"}, {Command::CloseOpenPanel, u"閉じる"}};
    double left = 2.0;
    for (const Entry &e : entries) {
        addCommandButton(this, e.command, QString::fromUtf16(e.caption), QString::fromUtf16(e.caption),
                         e.command == Command::CloseOpenPanel ? WidthMm - 13.0 : left, 8.0, 11.0, 12.0);
        left += 12.0;
    }

    historyArea = new QWidget(this);
    historyArea->setObjectName(QStringLiteral("historyArea"));
    PlaceMm(historyArea, 2.0, 21.0, WidthMm - 4.0, HeightMm - 23.0);
    AddPanelBorder(this);
    hide();
}
