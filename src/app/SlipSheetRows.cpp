/*
 * Builds, places and shows the slip sheet's row cells and totals block. buildRows and buildTotals
 * create widgets for every row and totals row once. applyLayout then shows only what the layout
 * and tax mode use, and through placeTotals it moves the totals block by the layout's offset, so
 * it must run after both builders. Boxes come from SlipFormGeometry in millimetres.
 */
#include "app/SlipSheet.h"

#include "app/FormFonts.h"
#include "app/CommandButton.h"
#include "app/ScreenUnits.h"
#include "print/forms/SlipFormGeometry.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace G = SlipFormGeometry;

namespace {

// Object names carry the index, e.g. "TextSuu" and 3 give "TextSuu_3". Text is always centred
// vertically in the cell.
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

        // Row index 0 is labelled "1".
        LabelGNo[k] = new QLabel(QString::number(i + 1), this);
        LabelGNo[k]->setObjectName(QStringLiteral("LabelGNo_%1").arg(i));
        LabelGNo[k]->setFont(FormFont(fonts.lineNumber));
        LabelGNo[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        PlaceBox(LabelGNo[k], G::RowField(RowColumn::LineNumber, i));

        TextHinmei[k] = makeCell(this, QStringLiteral("TextHinmei"), i, rowFont, Qt::AlignLeft);
        // The left edge moves right and the width shrinks by the same 1.6 mm, so the right edge
        // stays where the geometry puts it.
        FieldBox name = G::RowField(RowColumn::ProductName, i);
        name.left += 1.6; // clear of the table's left rule
        name.width -= 1.6;
        PlaceBox(TextHinmei[k], name);

        CheckZei[k] = new QCheckBox(this);
        CheckZei[k]->setObjectName(QStringLiteral("CheckZei_%1").arg(i));
        CheckZei[k]->setToolTip(QStringLiteral("軽減税率の対象"));
        PlaceBox(CheckZei[k], G::RowField(RowColumn::ReducedMark, i));

        TextSuu[k] = makeCell(this, QStringLiteral("TextSuu"), i, rowFont, Qt::AlignRight);
        TextSuu[k]->setMaxLength(7);
        PlaceBox(TextSuu[k], G::RowField(RowColumn::Quantity, i));

        TextTanka[k] = makeCell(this, QStringLiteral("TextTanka"), i, rowFont, Qt::AlignRight);
        TextTanka[k]->setMaxLength(9);
        PlaceBox(TextTanka[k], G::RowField(RowColumn::UnitPrice, i));

        TextKingaku[k] = makeCell(this, QStringLiteral("TextKingaku"), i, rowFont, Qt::AlignRight);
        // The first row's amount cell accepts 16 characters and the others 14.
        TextKingaku[k]->setMaxLength(i == 0 ? 16 : 14);
        PlaceBox(TextKingaku[k], G::RowField(RowColumn::Amount, i));

        TextBikou[k] = makeCell(this, QStringLiteral("TextBikou"), i, rowFont, Qt::AlignLeft);
        PlaceBox(TextBikou[k], G::RowField(RowColumn::Remarks, i));
    }
}

void SlipSheet::buildTotals()
{
    const SlipFormFonts fonts = SlipFormFonts::designed();
    const QFont captionFont = FormFont(fonts.label);
    const QFont totalsFont = FormFont(fonts.totals);

    LabelQ[6]->setText(QStringLiteral("※軽減税率(8%)適用商品"));
    LabelQ[7]->setText(QStringLiteral("消費税額"));
    LabelQ[8]->setText(QStringLiteral("本　 体"));
    LabelQ[9]->setText(QStringLiteral("税　 込"));
    LabelQ[13]->clear(); // the tax-mode note is set for the printout only
    LabelQ[13]->hide();
    LabelQ[14]->setText(QStringLiteral("10%□□"));
    LabelQ[15]->setText(QStringLiteral("8%□□"));
    LabelQ[16]->setText(QStringLiteral("合　 計"));
    // Captions 14 to 16 are centred both ways. Captions 7 to 9 are aligned to the bottom so their
    // text sits on the totals box.
    for (std::size_t i : {14u, 15u, 16u})
        LabelQ[i]->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    for (std::size_t i : {7u, 8u, 9u})
        LabelQ[i]->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);

    // Cells are created for every totals row here; placeTotals gives them their positions.
    for (std::size_t j = 0; j < TotalsRowCount; ++j) {
        LabelShoukei[j] = makeCell(this, QStringLiteral("LabelShoukei"), static_cast<int>(j), totalsFont, Qt::AlignRight);
        LabelShoukei[j]->setMaxLength(14);
        LabelZeikin[j] = makeCell(this, QStringLiteral("LabelZeikin"), static_cast<int>(j), totalsFont, Qt::AlignRight);
        LabelZeikin[j]->setMaxLength(9);
        LabelGoukei[j] = makeCell(this, QStringLiteral("LabelGoukei"), static_cast<int>(j), totalsFont, Qt::AlignRight);
        LabelGoukei[j]->setMaxLength(14);
    }

    const QString taxCaptions[2] = {QStringLiteral("外　　税"), QStringLiteral("内　　税")};
    for (std::size_t k = 0; k < 2; ++k) {
        OptionZ[k] = new QRadioButton(taxCaptions[k], this);
        OptionZ[k]->setObjectName(QStringLiteral("OptionZ_%1").arg(k));
        OptionZ[k]->setFont(captionFont);
    }
    // The two buttons share a parent, so Qt's auto-exclusive radio buttons let only one be
    // checked; inclusive tax starts checked.
    OptionZ[1]->setChecked(true);

    // Positioned in placeTotals together with the rest of the totals block.
    m_image26 = new CommandButton(Command::MakeReceipt, QString(), this);
    m_image26->setToolTip(QString());

    Label3 = new QLabel(QStringLiteral("メッセージ"), this);
    Label3->setObjectName(QStringLiteral("Label3_0"));
    Label3->setFont(FormFont(FormGothic(), 7.5));

    TextMss = new QPlainTextEdit(this);
    TextMss->setObjectName(QStringLiteral("TextMss"));
    TextMss->setFont(FormFont(fonts.message));
    TextMss->setFrameShape(QFrame::NoFrame);
    // Without wrapping or scroll bars, the message shows only what fits its fixed box.
    TextMss->setLineWrapMode(QPlainTextEdit::NoWrap);
    TextMss->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TextMss->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TextMss->document()->setDocumentMargin(0);
    // Tab moves focus to the next field instead of inserting a tab character.
    TextMss->setTabChangesFocus(true);
}

namespace {
// The top rule of the totals box on screen, as SlipSheet::paintEvent draws it (before the layout's offset).
constexpr double TotalsBoxTop = 197.600;
} // namespace

void SlipSheet::placeTotals()
{
    const double d = G::TotalsOffset(m_layout);
    for (int i : {6, 7, 8, 9, 13, 14, 15, 16}) {
        FieldBox box = G::LabelQ(i, m_layout);
        // Every caption here gets 0.6 mm more height than the geometry gives.
        box.height += 0.6;
        // The net effect is 1.0 mm further left, a right edge 0.7 mm further right, and 0.6 mm
        // higher.
        if (i >= 14) { // the row captions fill the first column of the totals box
            box.left -= 1.0;
            box.width += 1.7;
            box.top -= 0.6;
        } else if (i >= 7 && i <= 9) {
            // The column captions stand on the totals box: their text ends just above its top rule and
            // starts below the rule under the rows, so neither rule runs through the characters.
            box.height = 3.4;
            // With height 3.4, the top is 197.6 + d − 3.65 = 193.95 + d. The text therefore ends
            // at 197.35 + d, just under the box rule, and starts 0.275 mm below the rows' rule at
            // 193.675 + d.
            box.top = TotalsBoxTop + d - 0.25 - box.height;
        }
        PlaceBox(LabelQ[static_cast<std::size_t>(i)], box);
    }
    for (int j = 0; j < TotalsRowCount; ++j) {
        const auto k = static_cast<std::size_t>(j);
        PlaceBox(LabelShoukei[k], G::TotalsField(TotalsColumn::Base, j, m_layout));
        PlaceBox(LabelZeikin[k], G::TotalsField(TotalsColumn::Tax, j, m_layout));
        PlaceBox(LabelGoukei[k], G::TotalsField(TotalsColumn::Gross, j, m_layout));
    }
    // Both buttons are 21 mm wide, which fits inside the tax options box that paintEvent draws
    // from 139.3 to 161.5 mm.
    PlaceMm(OptionZ[0], 140.000, 203.200 + d, 21.0, 4.6);
    PlaceMm(OptionZ[1], 140.000, 209.550 - 0.6 + d, 21.0, 4.6);
    PlaceMm(m_image26, 44.500, 207.800 + d, 7.6, 6.2);
    PlaceMm(Label3, 1.500, 215.300 + d, 14.0, 3.6);
    PlaceBox(TextMss, G::Message(m_layout));
}

void SlipSheet::applyLayout(RowLayout layout, bool twoRate)
{
    // Stored first, because placeTotals and paintEvent read these members.
    m_layout = layout;
    m_twoRate = twoRate;
    // With live = 7, rows 0 to 6 are shown and every later row is hidden.
    const int live = LiveRows(layout);
    for (int i = 0; i < SlipRowCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const bool shown = i < live;
        for (QWidget *w : {static_cast<QWidget *>(LabelGNo[k]), static_cast<QWidget *>(TextHinmei[k]),
                           static_cast<QWidget *>(TextSuu[k]), static_cast<QWidget *>(TextTanka[k]),
                           static_cast<QWidget *>(TextKingaku[k]), static_cast<QWidget *>(TextBikou[k])})
            w->setVisible(shown);
        // Reduced-rate marks appear only on shown rows and only in two-rate mode.
        CheckZei[k]->setVisible(shown && twoRate);
    }
    // Only totals rows 0 and 1 and captions 14 and 15 follow twoRate; later totals rows are left
    // as they are.
    for (std::size_t j = 0; j < 2; ++j) {
        LabelShoukei[j]->setVisible(twoRate);
        LabelZeikin[j]->setVisible(twoRate);
        LabelGoukei[j]->setVisible(twoRate);
        LabelQ[14 + j]->setVisible(twoRate);
    }
    LabelQ[6]->setVisible(twoRate);
    placeTotals();
    // The sheet's height follows the layout, so the slip ends below the last live row.
    resize(Mm(G::SheetWidth), Mm(G::SheetHeight(layout)));
    // Repaints so that the rules are drawn at the new row count and totals offset.
    update();
}
