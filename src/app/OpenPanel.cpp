/*
 * Builds the hidden Open panel Picture2: a caption, a row of four image buttons kept in m_images
 * by their index, and an empty history area below them, all placed in millimetres.
 */
#include "app/OpenPanel.h"

#include "app/ImageButton.h"
#include "app/PanelCaption.h"
#include "app/ScreenUnits.h"

OpenPanel::OpenPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Picture2"));
    PaintBackground(this, BgrColor(0x00E0FFE0));
    resize(Mm(WidthMm), Mm(HeightMm));
    MakePanelCaption(QStringLiteral("　開　く"), this, Mm(7.0));

    struct Entry { int index; const char16_t *caption; };
    const Entry entries[] = {{12, u"開く"}, {21, u"計算"}, {10, u"削除"}, {9, u"閉じる"}};
    double left = 2.0;
    for (const Entry &e : entries) {
        auto *image = new ImageButton(e.index, QString::fromUtf16(e.caption), this);
        image->setToolTip(QString::fromUtf16(e.caption));
        // Images 12, 21 and 10 sit 12 mm apart from the left (2, 14, 26 mm); image 9, the last, is
        // pinned 13 mm from the right edge instead.
        PlaceMm(image, e.index == 9 ? WidthMm - 13.0 : left, 8.0, 11.0, 12.0);
        m_images[e.index] = image;
        left += 12.0;
    }

    historyArea = new QWidget(this);
    historyArea->setObjectName(QStringLiteral("historyArea"));
    PlaceMm(historyArea, 2.0, 21.0, WidthMm - 4.0, HeightMm - 23.0);
    AddPanelBorder(this);
    hide();
}
