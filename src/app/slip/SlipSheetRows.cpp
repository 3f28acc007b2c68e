/*
 * Builds the slip sheet's item rows and totals area as SlipSheet members and places each widget in
 * millimetres from SlipFormGeometry through PlaceBox and PlaceMm. buildRows and buildTotals create
 * the widgets once, with the designed form fonts and fixed maxLength values that SlipSheetBinding
 * later records as typing limits; buildTotals expects m_captions to be filled already. placeTotals
 * places the captions, totals fields, buttons and message for the current m_layout, shifting fixed
 * positions by TotalsOffset. applyLayout stores the layout and two-rate flag, shows only the live
 * rows and the two-rate widgets, places the totals again and resizes the sheet, so it needs
 * buildRows and buildTotals to have run.
 */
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
    // The object name joins the name and index with an underscore, for example "quantityEdits_3";
    // the given horizontal alignment is always paired with vertical centring.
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

        // The label shows the 1-based row number while its object name uses the 0-based index: row
        // 0 shows "1" and is named "rowNumber0".
        m_rowNumberLabels[k] = new QLabel(QString::number(i + 1), this);
        m_rowNumberLabels[k]->setObjectName(QStringLiteral("rowNumber%1").arg(i));
        m_rowNumberLabels[k]->setFont(FormFont(fonts.lineNumber));
        m_rowNumberLabels[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        PlaceBox(m_rowNumberLabels[k], G::RowField(RowColumn::LineNumber, i));

        m_productNameEdits[k] = makeCell(this, QStringLiteral("productNameEdits"), i, rowFont, Qt::AlignLeft);
        FieldBox name = G::RowField(RowColumn::ProductName, i);
        name.left += 1.6; // clear of the table's left rule
        // The width shrinks by the same amount, so the field's right edge stays on the column
        // boundary.
        name.width -= 1.6;
        PlaceBox(m_productNameEdits[k], name);

        m_reducedRateBoxes[k] = new QCheckBox(this);
        m_reducedRateBoxes[k]->setObjectName(QStringLiteral("reducedRateBox%1").arg(i));
        m_reducedRateBoxes[k]->setToolTip(QStringLiteral("軽減税率の対象"));
        PlaceBox(m_reducedRateBoxes[k], G::RowField(RowColumn::ReducedMark, i));

        m_quantityEdits[k] = makeCell(this, QStringLiteral("quantityEdits"), i, rowFont, Qt::AlignRight);
        // These maxLength values become the typing limits that SlipSheetBinding records; the
        // amount field of the first row gets 16 and the others 14.
        m_quantityEdits[k]->setMaxLength(7);
        PlaceBox(m_quantityEdits[k], G::RowField(RowColumn::Quantity, i));

        m_unitPriceEdits[k] = makeCell(this, QStringLiteral("unitPriceEdits"), i, rowFont, Qt::AlignRight);
        m_unitPriceEdits[k]->setMaxLength(9);
        PlaceBox(m_unitPriceEdits[k], G::RowField(RowColumn::UnitPrice, i));

        m_amountFieldEdits[k] = makeCell(this, QStringLiteral("amountFieldEdits"), i, rowFont, Qt::AlignRight);
        m_amountFieldEdits[k]->setMaxLength(i == 0 ? 16 : 14);
        PlaceBox(m_amountFieldEdits[k], G::RowField(RowColumn::Amount, i));

        m_remarksEdits[k] = makeCell(this, QStringLiteral("remarksEdits"), i, rowFont, Qt::AlignLeft);
        PlaceBox(m_remarksEdits[k], G::RowField(RowColumn::Remarks, i));
    }
}

void SlipSheet::buildTotals()
{
    const SlipFormFonts fonts = SlipFormFonts::designed();
    const QFont captionFont = FormFont(fonts.label);
    const QFont totalsFont = FormFont(fonts.totals);

    // Captions are looked up by SlipSlot; the texts of the rate captions set here are replaced
    // whenever the editor reports new tax rates.
    m_captions[SlipSlot::ReducedRateNote]->setText(QStringLiteral("※軽減税率(8%)適用商品"));
    m_captions[SlipSlot::TaxColumn]->setText(QStringLiteral("消費税額"));
    m_captions[SlipSlot::BaseColumn]->setText(QStringLiteral("本　 体"));
    m_captions[SlipSlot::GrossColumn]->setText(QStringLiteral("税　 込"));
    m_captions[SlipSlot::TaxModeLine]->clear(); // the tax-mode note is set for the printout only
    m_captions[SlipSlot::TaxModeLine]->hide();
    m_captions[SlipSlot::FirstRate]->setText(QStringLiteral("10%□□"));
    m_captions[SlipSlot::SecondRate]->setText(QStringLiteral("8%□□"));
    m_captions[SlipSlot::Total]->setText(QStringLiteral("合　 計"));
    // Captions 14 to 16 are centred in both directions; captions 7 to 9 sit on the bottom of their
    // box, which placeTotals ends just above the totals box's top rule.
    for (std::size_t i : {14u, 15u, 16u})
        m_captions[i]->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    for (std::size_t i : {7u, 8u, 9u})
        m_captions[i]->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);

    // The totals fields get their size limits here but no position; placeTotals places them for
    // the current layout.
    for (std::size_t j = 0; j < TotalsRowCount; ++j) {
        m_baseFields[j] = makeCell(this, QStringLiteral("baseFields"), static_cast<int>(j), totalsFont, Qt::AlignRight);
        m_baseFields[j]->setMaxLength(14);
        m_taxFields[j] = makeCell(this, QStringLiteral("taxFields"), static_cast<int>(j), totalsFont, Qt::AlignRight);
        m_taxFields[j]->setMaxLength(9);
        m_grossFields[j] = makeCell(this, QStringLiteral("grossFields"), static_cast<int>(j), totalsFont, Qt::AlignRight);
        m_grossFields[j]->setMaxLength(14);
    }

    const QString taxCaptions[2] = {QStringLiteral("外　　税"), QStringLiteral("内　　税")};
    for (std::size_t k = 0; k < 2; ++k) {
        m_taxModeButtons[k] = new QRadioButton(taxCaptions[k], this);
        m_taxModeButtons[k]->setObjectName(QStringLiteral("taxModeButton%1").arg(k));
        m_taxModeButtons[k]->setFont(captionFont);
    }
    // The second tax-mode button starts checked until the binding shows the document's tax mode.
    m_taxModeButtons[1]->setChecked(true);

    m_receiptButton = new CommandButton(Command::MakeReceipt, this);

    m_messageCaption = new QLabel(QStringLiteral("メッセージ"), this);
    m_messageCaption->setObjectName(QStringLiteral("messageCaption"));
    m_messageCaption->setFont(FormFont(FormGothic(), 7.5));

    m_messageEdit = new QPlainTextEdit(this);
    m_messageEdit->setObjectName(QStringLiteral("messageEdit"));
    m_messageEdit->setFont(FormFont(fonts.message));
    m_messageEdit->setFrameShape(QFrame::NoFrame);
    m_messageEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_messageEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_messageEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With no document margin and no scroll bars the text starts at the box edge, and Tab moves
    // focus instead of inserting a tab character.
    m_messageEdit->document()->setDocumentMargin(0);
    m_messageEdit->setTabChangesFocus(true);
}

namespace {
// The top rule of the totals box on screen, as SlipSheet::paintEvent draws it (before the layout's offset).
constexpr double TotalsBoxTop = 197.600;
} // namespace

void SlipSheet::placeTotals()
{
    // d is the vertical shift of the totals area for the current layout, added to every fixed
    // millimetre position below.
    const double d = G::TotalsOffset(m_layout);
    for (int i : {6, 7, 8, 9, 13, 14, 15, 16}) {
        FieldBox box = G::Caption(i, m_layout);
        // Every listed caption is made 0.6 mm taller before its own adjustments.
        box.height += 0.6;
        if (i >= 14) { // the row m_captions fill the first column of the totals box
            box.left -= 1.0;
            box.width += 1.7;
            box.top -= 0.6;
        } else if (i >= 7 && i <= 9) {
            // The column m_captions stand on the totals box: their text ends just above its top rule and
            // starts below the rule under the rows, so neither rule runs through the characters.
            box.height = 3.4;
            // The top is worked back from the rule: with d at 0 it is 197.6 - 0.25 - 3.4 = 193.95,
            // so the box ends at 197.35, 0.25 mm above the rule.
            box.top = TotalsBoxTop + d - 0.25 - box.height;
        }
        PlaceBox(m_captions[static_cast<std::size_t>(i)], box);
    }
    for (int j = 0; j < TotalsRowCount; ++j) {
        const auto k = static_cast<std::size_t>(j);
        PlaceBox(m_baseFields[k], G::TotalsField(TotalsColumn::Base, j, m_layout));
        PlaceBox(m_taxFields[k], G::TotalsField(TotalsColumn::Tax, j, m_layout));
        PlaceBox(m_grossFields[k], G::TotalsField(TotalsColumn::Gross, j, m_layout));
    }
    PlaceMm(m_taxModeButtons[0], 140.000, 203.200 + d, 21.0, 4.6);
    // The second button is raised by 0.6 mm from its form position.
    PlaceMm(m_taxModeButtons[1], 140.000, 209.550 - 0.6 + d, 21.0, 4.6);
    PlaceMm(m_receiptButton, 44.500, 207.800 + d, 7.6, 6.2);
    PlaceMm(m_messageCaption, 1.500, 215.300 + d, 14.0, 3.6);
    PlaceBox(m_messageEdit, G::Message(m_layout));
}

void SlipSheet::applyLayout(RowLayout layout, bool twoRate)
{
    // Stored first because placeTotals reads m_layout.
    m_layout = layout;
    m_twoRate = twoRate;
    const int live = LiveRows(layout);
    for (int i = 0; i < SlipRowCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Rows from LiveRows(layout) onward are hidden; a reduced-rate box also needs two-rate
        // mode to show.
        const bool shown = i < live;
        for (QWidget *w : {static_cast<QWidget *>(m_rowNumberLabels[k]), static_cast<QWidget *>(m_productNameEdits[k]),
                           static_cast<QWidget *>(m_quantityEdits[k]), static_cast<QWidget *>(m_unitPriceEdits[k]),
                           static_cast<QWidget *>(m_amountFieldEdits[k]), static_cast<QWidget *>(m_remarksEdits[k])})
            w->setVisible(shown);
        m_reducedRateBoxes[k]->setVisible(shown && twoRate);
    }
    // The first two rows of totals fields and captions 14 and 15 appear only in two-rate mode;
    // caption 16 stays visible.
    for (std::size_t j = 0; j < 2; ++j) {
        m_baseFields[j]->setVisible(twoRate);
        m_taxFields[j]->setVisible(twoRate);
        m_grossFields[j]->setVisible(twoRate);
        m_captions[14 + j]->setVisible(twoRate);
    }
    m_captions[SlipSlot::ReducedRateNote]->setVisible(twoRate);
    placeTotals();
    // The sheet is resized to the layout's height; the binding emits sheetReshaped after a layout
    // switch so the window follows.
    resize(Mm(G::SheetWidth), Mm(G::SheetHeight(layout)));
    update();
}
