/*
 * Lays the main window out when it is resized. The toolbar and group-print band take the full
 * width, and the slip sheet is centred horizontally. Vertically the sheet is centred under the
 * toolbar, or, when it is taller than the space left, placed by a millimetre scroll bar on the
 * right edge. The wheel, row focus and layout changes move the sheet by setting that bar's value,
 * whose valueChanged calls placeSheetAtScroll. Window activation runs the one-time check of a
 * companion's announced total, and a companion request switches the window into continuous-print
 * mode.
 */
#include "app/shell/MainWindow.h"

#include "app/exchange/GroupPrintBand.h"
#include "app/exchange/GroupLists.h"
#include "app/common/ScreenUnits.h"
#include "app/settings/SettingsPanel.h"
#include "app/slip/SlipSheet.h"
#include "app/shell/ToolbarBand.h"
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

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayOutWindow();
}

void MainWindow::LayOutWindow()
{
    // Below the smallest size the layout stays as it was.
    if (width() < TwipsToPx(MinimumWidthTwips) || height() < TwipsToPx(MinimumHeightTwips))
        return;
    const int innerWidth = width();
    const int innerHeight = height();
    m_toolbar->setInnerWidth(innerWidth);

    const int barWidth = m_sheetScrollBar->sizeHint().width();
    // The bar's width is subtracted even when the bar is hidden. With width 800, sheet 700 and bar
    // 16, the sheet's x is (800−700−16)/2 = 42.
    m_slipSheet->move((innerWidth - m_slipSheet->width() - barWidth) / 2, m_slipSheet->y());

    const int bandHeight = m_toolbar->height();
    if (m_slipSheet->height() > innerHeight - bandHeight) {
        m_sheetScrollBar->setGeometry(innerWidth - barWidth, bandHeight, barWidth, innerHeight - bandHeight);
        // The range in mm is the sheet's height less the bar's height, plus 5 mm of slack. A 300
        // mm sheet under a 200 mm bar gives a maximum of 105.
        const double maximum = PxToMm(m_slipSheet->height()) - PxToMm(m_sheetScrollBar->height()) + 5.0;
        m_sheetScrollBar->setMaximum(static_cast<int>(std::lround(maximum)));
        // Every layout pass scrolls back to the top.
        m_sheetScrollBar->setValue(0);
        m_sheetScrollBar->show();
        m_sheetScrollBar->raise();
        // setValue(0) emits nothing when the value is already 0, so the sheet is placed
        // explicitly.
        placeSheetAtScroll();
    } else {
        m_sheetScrollBar->hide();
        // Centred in the space under the band. With height 600, band 60 and sheet 400, y =
        // (600−60−400)/2 + 60 = 130.
        m_slipSheet->move(m_slipSheet->x(), (innerHeight - bandHeight - m_slipSheet->height()) / 2 + bandHeight);
    }

    m_groupPrintBand->setInnerWidth(innerWidth);
    // The panel follows the new window size only while it is open; a hidden panel is laid out when
    // it opens.
    if (m_settingsPanel->isVisible())
        LayOutSettingsPanel();
}

void MainWindow::placeSheetAtScroll()
{
    // The sheet's top is the scroll bar's top less the scroll bar's value (in millimetres).
    if (m_sheetScrollBar->isHidden())
        return;
    // The bar starts at the toolbar's bottom, so a value of 20 puts the sheet's top 20 mm above
    // it.
    m_slipSheet->move(m_slipSheet->x(), m_sheetScrollBar->y() - Mm(m_sheetScrollBar->value()));
}

void MainWindow::LayOutSettingsPanel()
{
    m_settingsPanel->layOut(size());
}

void MainWindow::WheelScroll(int distance)
{
    // Scrolls only while the second row-layout button is checked.
    if (!m_toolbar->rowLayoutButtons[1]->isChecked() || distance == 0)
        return;
    // One notch moves the sheet 30 mm whatever the distance; the value stays within the scroll range.
    int value = m_sheetScrollBar->value() + (distance > 0 ? -30 : 30);
    value = std::clamp(value, 0, m_sheetScrollBar->maximum());
    // A hidden scroll bar means the whole sheet fits: there is nothing to scroll.
    if (m_sheetScrollBar->isEnabled() && !m_sheetScrollBar->isHidden())
        m_sheetScrollBar->setValue(value);
}

bool MainWindow::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        // Runs on every activation; checkExpectedTotal returns at once when no total is pending.
        checkExpectedTotal();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void MainWindow::checkExpectedTotal()
{
    // A total handed in by a companion is compared once with the slip's grand total.
    if (m_expectedTotal == 0)
        return;
    const qint32 expected = m_expectedTotal;
    // Cleared before the comparison, so each announced total is checked at most once, even if the
    // window is activated again while the message is shown.
    m_expectedTotal = 0;
    // The gross of totals(2) is read with LeadingNumber and compared as a double. The message
    // shows the announced figure.
    if (LeadingNumber(m_editor->document().totals(2).Gross) != static_cast<double>(expected)) {
        prompts().notify(QStringLiteral("合計金額をご確認下さい\n 伝票の合計金額 = ") + QString::number(expected),
                         PromptIcon::Exclamation);
    }
}

void MainWindow::scrollRowIntoView(int row)
{
    // Keeps the row whose product name got the focus inside the visible part of the scrolled slip sheet.
    QScrollBar *bar = m_sheetScrollBar;
    if (bar->isHidden())
        return;
    const QLineEdit *name = m_slipSheet->rowField(RowField::ProductName, row);
    const double rowTop = PxToMm(m_slipSheet->y() + name->y());
    const double bandTop = PxToMm(m_toolbar->height());
    const double bandBottom = PxToMm(height());
    // ScrollValueForRow gets whether this is the last row, the bar's value and maximum, and the
    // row's top and height in mm. It also gets the visible band between the toolbar's bottom and
    // the window's bottom.
    bar->setValue(ScrollValueForRow(row == SlipRowCount - 1, bar->value(), bar->maximum(), rowTop, PxToMm(name->height()),
                                    bandTop, bandBottom));
}

void MainWindow::showContinuousPrintMode()
{
    // The band is fitted to the current width before it is shown, since LayOutWindow may not have
    // run since.
    m_groupPrintBand->setInnerWidth(width());
    m_groupPrintBand->show();
    m_groupPrintBand->raise();
    m_groupPrintOverlay->show();
    m_groupPrintOverlay->raise();
    // The caption under the toolbar names the group; the overlay stands where the customer lines were.
    const GroupLists &groups = *m_groupLists;
    m_toolbar->groupPrintCaption->setText(QStringLiteral("　連続印刷モード：") +
                                       QFileInfo(groups.groupFolder()).fileName() + QStringLiteral("（") +
                                       QString::number(groups.members().size()) +
                                       QStringLiteral("件）　宛先はグループの登録から順に差し込まれます"));
    m_toolbar->groupPrintCaption->show();
    m_toolbar->groupPrintCaption->raise();
    // The overlay's label is made on the first entry into the mode and found again by object name
    // after that.
    auto *overlayText = m_groupPrintOverlay->findChild<QLabel *>(QStringLiteral("overlayText"));
    if (!overlayText) {
        overlayText = new QLabel(
            QStringLiteral("宛先（連続印刷）\n\nグループの登録から\n1件ずつ差し込みます"), m_groupPrintOverlay);
        overlayText->setObjectName(QStringLiteral("overlayText"));
        overlayText->setAlignment(Qt::AlignCenter);
        // The label fills the overlay's fixed 97 × 35 mm area.
        overlayText->setGeometry(m_groupPrintOverlay->rect());
        overlayText->show();
    }
    // The window, sheet, row-layout buttons, first two copy boxes and both tax-mode buttons take
    // the button face colour while the mode is on.
    const QColor face = palette().color(QPalette::Button);
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(m_slipSheet),
                       static_cast<QWidget *>(m_toolbar->rowLayoutButtons[0]),
                       static_cast<QWidget *>(m_toolbar->rowLayoutButtons[1]),
                       static_cast<QWidget *>(m_toolbar->rowLayoutButtons[2]),
                       static_cast<QWidget *>(m_toolbar->copyBoxes[0]),
                       static_cast<QWidget *>(m_toolbar->copyBoxes[1]),
                       static_cast<QWidget *>(m_slipSheet->taxModeButton(0)),
                       static_cast<QWidget *>(m_slipSheet->taxModeButton(1))})
        PaintBackground(w, face);
    for (int i = 0; i <= PartyBlock::CustomerLastLine; ++i) {
        m_editor->setPartyLine(i, QString());
        m_slipSheet->partyField(i)->hide();
    }
}
