#include "app/Form1.h"

#include "app/ContinuousBand.h"
#include "app/ScreenUnits.h"
#include "app/SettingsPanel.h"
#include "app/SlipSheet.h"
#include "app/ToolbarBand.h"
#include "core/Numbers.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"

#include <QLabel>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

void Form1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayOutWindow();
}

void Form1::LayOutWindow()
{
    // Below the smallest size the layout stays as it was.
    if (width() < TwipsToPx(MinimumWidthTwips) || height() < TwipsToPx(MinimumHeightTwips))
        return;
    const int innerWidth = width();
    const int innerHeight = height();
    PictureV0->setInnerWidth(innerWidth);

    const int barWidth = VScroll1->sizeHint().width();
    Picture1->move((innerWidth - Picture1->width() - barWidth) / 2, Picture1->y());

    const int bandHeight = PictureV0->height();
    if (Picture1->height() > innerHeight - bandHeight) {
        VScroll1->setGeometry(innerWidth - barWidth, bandHeight, barWidth, innerHeight - bandHeight);
        const double maximum = PxToMm(Picture1->height()) - PxToMm(VScroll1->height()) + 5.0;
        VScroll1->setMaximum(static_cast<int>(std::lround(maximum)));
        VScroll1->setValue(0);
        VScroll1->show();
        VScroll1->raise();
        placeSheetAtScroll();
    } else {
        VScroll1->hide();
        Picture1->move(Picture1->x(), (innerHeight - bandHeight - Picture1->height()) / 2 + bandHeight);
    }

    PictureComR->setInnerWidth(innerWidth);
    if (PictureOption->isVisible())
        LayOutSettingsPanel();
}

void Form1::placeSheetAtScroll()
{
    // The sheet's top is the scroll bar's top less the scroll bar's value (in millimetres).
    if (VScroll1->isHidden())
        return;
    Picture1->move(Picture1->x(), VScroll1->y() - Mm(VScroll1->value()));
}

void Form1::LayOutSettingsPanel()
{
    PictureOption->layOut(size());
}

void Form1::WheelScroll(int distance)
{
    if (!PictureV0->OptionEx[1]->isChecked() || distance == 0)
        return;
    // One notch moves the sheet 30 mm whatever the distance; the value stays within the scroll range.
    int value = VScroll1->value() + (distance > 0 ? -30 : 30);
    value = std::clamp(value, 0, VScroll1->maximum());
    // A hidden scroll bar means the whole sheet fits: there is nothing to scroll.
    if (VScroll1->isEnabled() && !VScroll1->isHidden())
        VScroll1->setValue(value);
}

bool Form1::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        checkExpectedTotal();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void Form1::checkExpectedTotal()
{
    // A total handed in by a companion is compared once with the slip's grand total.
    if (ExpectedTotal == 0)
        return;
    const qint32 expected = ExpectedTotal;
    ExpectedTotal = 0;
    if (LeadingNumber(m_editor->document().totals(2).Gross) != static_cast<double>(expected)) {
        prompts().notify(QStringLiteral("合計金額をご確認下さい\n 伝票の合計金額 = ") + QString::number(expected),
                         PromptIcon::Exclamation);
    }
}
