#include "app/slip/SlipSheet.h"

#include "app/slip/FormFonts.h"
#include "app/common/CommandButton.h"
#include "app/common/ScreenUnits.h"
#include "print/forms/SlipFormGeometry.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace G = SlipFormGeometry;

namespace {

QLineEdit *makeCell(QWidget *parent, const QString &name, int index, const QFont &font, Qt::Alignment align)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("%1_%2").arg(name).arg(index));
    edit->setFrame(false);
    edit->setFont(font);
    edit->setAlignment(align | Qt::AlignVCenter);
    return edit;
}

} // namespace

void SlipSheet::buildRows()
{
    const SlipFormFonts fonts = SlipFormFonts::designed();
    const QFont rowFont = FormFont(fonts.row);
    for (int i = 0; i < SlipRowCount; ++i) {
        const auto k = static_cast<std::size_t>(i);

        rowNumberLabels[k] = new QLabel(QString::number(i + 1), this);
        rowNumberLabels[k]->setObjectName(QStringLiteral("rowNumber%1").arg(i));
        rowNumberLabels[k]->setFont(FormFont(fonts.lineNumber));
        rowNumberLabels[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        PlaceBox(rowNumberLabels[k], G::RowField(RowColumn::LineNumber, i));

        productNameEdits[k] = makeCell(this, QStringLiteral("productNameEdits"), i, rowFont, Qt::AlignLeft);
        FieldBox name = G::RowField(RowColumn::ProductName, i);
        name.left += 1.6; // clear of the table's left rule
        name.width -= 1.6;
        PlaceBox(productNameEdits[k], name);

        reducedRateBoxes[k] = new QCheckBox(this);
        reducedRateBoxes[k]->setObjectName(QStringLiteral("reducedRateBox%1").arg(i));
        reducedRateBoxes[k]->setToolTip(QStringLiteral("軽減税率の対象"));
        PlaceBox(reducedRateBoxes[k], G::RowField(RowColumn::ReducedMark, i));

        quantityEdits[k] = makeCell(this, QStringLiteral("quantityEdits"), i, rowFont, Qt::AlignRight);
        quantityEdits[k]->setMaxLength(7);
        PlaceBox(quantityEdits[k], G::RowField(RowColumn::Quantity, i));

        unitPriceEdits[k] = makeCell(this, QStringLiteral("unitPriceEdits"), i, rowFont, Qt::AlignRight);
        unitPriceEdits[k]->setMaxLength(9);
        PlaceBox(unitPriceEdits[k], G::RowField(RowColumn::UnitPrice, i));

        amountFieldEdits[k] = makeCell(this, QStringLiteral("amountFieldEdits"), i, rowFont, Qt::AlignRight);
        amountFieldEdits[k]->setMaxLength(i == 0 ? 16 : 14);
        PlaceBox(amountFieldEdits[k], G::RowField(RowColumn::Amount, i));

        remarksEdits[k] = makeCell(this, QStringLiteral("remarksEdits"), i, rowFont, Qt::AlignLeft);
        PlaceBox(remarksEdits[k], G::RowField(RowColumn::Remarks, i));
    }
}

void SlipSheet::buildTotals()
{
    const SlipFormFonts fonts = SlipFormFonts::designed();
    const QFont captionFont = FormFont(fonts.label);
    const QFont totalsFont = FormFont(fonts.totals);

    captions[SlipSlot::ReducedRateNote]->setText(QStringLiteral("※軽減税率(8%)適用商品"));
    captions[SlipSlot::TaxColumn]->setText(QStringLiteral("消費税額"));
    captions[SlipSlot::BaseColumn]->setText(QStringLiteral("本　 体"));
    captions[SlipSlot::GrossColumn]->setText(QStringLiteral("税　 込"));
    captions[SlipSlot::TaxModeLine]->clear(); // the tax-mode note is set for the printout only
    captions[SlipSlot::TaxModeLine]->hide();
    captions[SlipSlot::FirstRate]->setText(QStringLiteral("10%□□"));
    captions[SlipSlot::SecondRate]->setText(QStringLiteral("8%□□"));
    captions[SlipSlot::Total]->setText(QStringLiteral("合　 計"));
    for (std::size_t i : {14u, 15u, 16u})
        captions[i]->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    for (std::size_t i : {7u, 8u, 9u})
        captions[i]->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);

    for (std::size_t j = 0; j < TotalsRowCount; ++j) {
        baseFields[j] = makeCell(this, QStringLiteral("baseFields"), static_cast<int>(j), totalsFont, Qt::AlignRight);
        baseFields[j]->setMaxLength(14);
        taxFields[j] = makeCell(this, QStringLiteral("taxFields"), static_cast<int>(j), totalsFont, Qt::AlignRight);
        taxFields[j]->setMaxLength(9);
        grossFields[j] = makeCell(this, QStringLiteral("grossFields"), static_cast<int>(j), totalsFont, Qt::AlignRight);
        grossFields[j]->setMaxLength(14);
    }

    const QString taxCaptions[2] = {QStringLiteral("外　　税"), QStringLiteral("内　　税")};
    for (std::size_t k = 0; k < 2; ++k) {
        taxModeButtons[k] = new QRadioButton(taxCaptions[k], this);
        taxModeButtons[k]->setObjectName(QStringLiteral("taxModeButton%1").arg(k));
        taxModeButtons[k]->setFont(captionFont);
    }
    taxModeButtons[1]->setChecked(true);

    m_receiptButton = new CommandButton(Command::MakeReceipt, this);

    messageCaption = new QLabel(QStringLiteral("メッセージ"), this);
    messageCaption->setObjectName(QStringLiteral("messageCaption"));
    messageCaption->setFont(FormFont(FormGothic(), 7.5));

    messageEdit = new QPlainTextEdit(this);
    messageEdit->setObjectName(QStringLiteral("messageEdit"));
    messageEdit->setFont(FormFont(fonts.message));
    messageEdit->setFrameShape(QFrame::NoFrame);
    messageEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    messageEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    messageEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    messageEdit->document()->setDocumentMargin(0);
    messageEdit->setTabChangesFocus(true);
}

namespace {
// The top rule of the totals box on screen, as SlipSheet::paintEvent draws it (before the layout's offset).
constexpr double TotalsBoxTop = 197.600;
} // namespace

void SlipSheet::placeTotals()
{
    const double d = G::TotalsOffset(m_layout);
    for (int i : {6, 7, 8, 9, 13, 14, 15, 16}) {
        FieldBox box = G::Caption(i, m_layout);
        box.height += 0.6;
        if (i >= 14) { // the row captions fill the first column of the totals box
            box.left -= 1.0;
            box.width += 1.7;
            box.top -= 0.6;
        } else if (i >= 7 && i <= 9) {
            // The column captions stand on the totals box: their text ends just above its top rule and
            // starts below the rule under the rows, so neither rule runs through the characters.
            box.height = 3.4;
            box.top = TotalsBoxTop + d - 0.25 - box.height;
        }
        PlaceBox(captions[static_cast<std::size_t>(i)], box);
    }
    for (int j = 0; j < TotalsRowCount; ++j) {
        const auto k = static_cast<std::size_t>(j);
        PlaceBox(baseFields[k], G::TotalsField(TotalsColumn::Base, j, m_layout));
        PlaceBox(taxFields[k], G::TotalsField(TotalsColumn::Tax, j, m_layout));
        PlaceBox(grossFields[k], G::TotalsField(TotalsColumn::Gross, j, m_layout));
    }
    PlaceMm(taxModeButtons[0], 140.000, 203.200 + d, 21.0, 4.6);
    PlaceMm(taxModeButtons[1], 140.000, 209.550 - 0.6 + d, 21.0, 4.6);
    PlaceMm(m_receiptButton, 44.500, 207.800 + d, 7.6, 6.2);
    PlaceMm(messageCaption, 1.500, 215.300 + d, 14.0, 3.6);
    PlaceBox(messageEdit, G::Message(m_layout));
}

void SlipSheet::applyLayout(RowLayout layout, bool twoRate)
{
    m_layout = layout;
    m_twoRate = twoRate;
    const int live = LiveRows(layout);
    for (int i = 0; i < SlipRowCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const bool shown = i < live;
        for (QWidget *w : {static_cast<QWidget *>(rowNumberLabels[k]), static_cast<QWidget *>(productNameEdits[k]),
                           static_cast<QWidget *>(quantityEdits[k]), static_cast<QWidget *>(unitPriceEdits[k]),
                           static_cast<QWidget *>(amountFieldEdits[k]), static_cast<QWidget *>(remarksEdits[k])})
            w->setVisible(shown);
        reducedRateBoxes[k]->setVisible(shown && twoRate);
    }
    for (std::size_t j = 0; j < 2; ++j) {
        baseFields[j]->setVisible(twoRate);
        taxFields[j]->setVisible(twoRate);
        grossFields[j]->setVisible(twoRate);
        captions[14 + j]->setVisible(twoRate);
    }
    captions[SlipSlot::ReducedRateNote]->setVisible(twoRate);
    placeTotals();
    resize(Mm(G::SheetWidth), Mm(G::SheetHeight(layout)));
    update();
}
