/*
 * Lays out the main window: the slip sheet is centred horizontally, then either centred vertically
 * under the toolbar band or, when it is taller than the space left, paired with a vertical scroll
 * bar whose value in millimetres sets the sheet's top. resizeEvent passes every resize to
 * LayOutWindow, WheelScroll and scrollRowIntoView change the scroll value, and placeSheetAtScroll
 * turns that value into the sheet's position. Activating the window compares a handed-in total
 * once with the slip's grand total. showContinuousPrintMode raises the continuous-print band and
 * overlay and empties the customer lines.
 */
#include "app/Form1.h"

#include "app/ContinuousBand.h"
#include "app/GroupLists.h"
#include "app/ScreenUnits.h"
#include "app/SettingsPanel.h"
#include "app/SlipSheet.h"
#include "app/ToolbarBand.h"
#include "core/Numbers.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "catalogue/ProductPicking.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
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
    // The centring subtracts the scroll bar's width even when the bar ends up hidden, so the sheet
    // is centred in the area left of the bar.
    Picture1->move((innerWidth - Picture1->width() - barWidth) / 2, Picture1->y());

    const int bandHeight = PictureV0->height();
    if (Picture1->height() > innerHeight - bandHeight) {
        VScroll1->setGeometry(innerWidth - barWidth, bandHeight, barWidth, innerHeight - bandHeight);
        // The range is the part of the sheet that does not fit, plus 5 mm of slack: a 300 mm sheet
        // under a 200 mm bar gives a maximum of 105.
        const double maximum = PxToMm(Picture1->height()) - PxToMm(VScroll1->height()) + 5.0;
        VScroll1->setMaximum(static_cast<int>(std::lround(maximum)));
        // Each relayout returns to the sheet's top, and the sheet is then placed for that value.
        VScroll1->setValue(0);
        VScroll1->show();
        VScroll1->raise();
        placeSheetAtScroll();
    } else {
        VScroll1->hide();
        // The sheet is centred in the space under the band: a window 800 px high, a band of 100 px
        // and a sheet of 500 px give y = (800 - 100 - 500) / 2 + 100 = 200.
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
    // Mm turns the millimetre value back into pixels: at value 0 the sheet's top meets the bar's
    // top, just under the band.
    Picture1->move(Picture1->x(), VScroll1->y() - Mm(VScroll1->value()));
}

void Form1::LayOutSettingsPanel()
{
    PictureOption->layOut(size());
}

void Form1::WheelScroll(int distance)
{
    // Wheel scrolling acts only while PictureV0's OptionEx[1] is checked.
    if (!PictureV0->OptionEx[1]->isChecked() || distance == 0)
        return;
    // One notch moves the sheet 30 mm whatever the distance; the value stays within the scroll range.
    int value = VScroll1->value() + (distance > 0 ? -30 : 30);
    // From value 10, a downward notch gives 40, and an upward notch gives -20, which is clamped to
    // 0.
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
    // The pending total is cleared before the comparison, so later activations, including the one
    // after the notice closes, do not compare again.
    const qint32 expected = ExpectedTotal;
    ExpectedTotal = 0;
    // Only the number at the start of the gross text of totals(2) is compared with the handed-in
    // amount.
    if (LeadingNumber(m_editor->document().totals(2).Gross) != static_cast<double>(expected)) {
        prompts().notify(QStringLiteral("合計金額をご確認下さい\n 伝票の合計金額 = ") + QString::number(expected),
                         PromptIcon::Exclamation);
    }
}

void Form1::scrollRowIntoView(int row)
{
    // Keeps the row whose product name got the focus inside the visible part of the scrolled slip sheet.
    QScrollBar *bar = VScroll1;
    if (bar->isHidden())
        return;
    const QLineEdit *name = Picture1->TextHinmei[static_cast<std::size_t>(row)];
    const double rowTop = PxToMm(Picture1->y() + name->y());
    const double bandTop = PxToMm(PictureV0->height());
    const double bandBottom = PxToMm(height());
    // All positions are passed in millimetres, the scroll bar's own unit, and the last row is
    // flagged separately.
    bar->setValue(ScrollValueForRow(row == SlipRowCount - 1, bar->value(), bar->maximum(), rowTop, PxToMm(name->height()),
                                    bandTop, bandBottom));
}

void Form1::showContinuousPrintMode()
{
    PictureComR->setInnerWidth(width());
    PictureComR->show();
    PictureComR->raise();
    PictureComR1->show();
    PictureComR1->raise();
    // The caption under the toolbar names the group; the overlay stands where the customer lines were.
    const GroupLists &groups = *groupLists;
    PictureV0->LabelComR->setText(QStringLiteral("　連続印刷モード：") +
                                       QFileInfo(groups.groupFolder()).fileName() + QStringLiteral("（") +
                                       QString::number(groups.FileG->count()) +
                                       QStringLiteral("件）　宛先はグループの登録から順に差し込まれます"));
    PictureV0->LabelComR->show();
    PictureV0->LabelComR->raise();
    // The overlay label is found by its object name, so repeated calls create it only once; it
    // takes PictureComR1's rectangle as it is at creation.
    auto *overlayText = PictureComR1->findChild<QLabel *>(QStringLiteral("overlayText"));
    if (!overlayText) {
        overlayText = new QLabel(
            QStringLiteral("宛先（連続印刷）\n\nグループの登録から\n1件ずつ差し込みます"), PictureComR1);
        overlayText->setObjectName(QStringLiteral("overlayText"));
        overlayText->setAlignment(Qt::AlignCenter);
        overlayText->setGeometry(PictureComR1->rect());
        overlayText->show();
    }
    const QColor face = palette().color(QPalette::Button);
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(Picture1),
                       static_cast<QWidget *>(PictureV0->OptionEx[0]),
                       static_cast<QWidget *>(PictureV0->OptionEx[1]),
                       static_cast<QWidget *>(PictureV0->OptionEx[2]),
                       static_cast<QWidget *>(PictureV0->CheckOHikae[0]),
                       static_cast<QWidget *>(PictureV0->CheckOHikae[1]),
                       static_cast<QWidget *>(Picture1->OptionZ[0]),
                       static_cast<QWidget *>(Picture1->OptionZ[1])})
        PaintBackground(w, face);
    for (int i = 0; i <= PartyBlock::CustomerLastLine; ++i) {
        m_editor->setPartyLine(i, QString());
        Picture1->Text1[static_cast<std::size_t>(i)]->hide();
    }
}
