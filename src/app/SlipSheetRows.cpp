#include "app/SlipSheet.h"

#include "app/FormFonts.h"
#include "app/ImageButton.h"
#include "app/ScreenUnits.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

constexpr double RowHeight = 5.292;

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
    const QFont rowFont = FormFont(FormMincho(), 9);
    const QFont numberFont = FormFont(FormPGothic(), 9);
    for (int i = 0; i < SlipRowCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const double top = RowTopMm(i);

        LabelGNo[k] = new QLabel(QString::number(i + 1), this);
        LabelGNo[k]->setObjectName(QStringLiteral("LabelGNo_%1").arg(i));
        LabelGNo[k]->setFont(numberFont);
        LabelGNo[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        PlaceMm(LabelGNo[k], 7.000, top, 6.0, RowHeight);

        TextHinmei[k] = makeCell(this, QStringLiteral("TextHinmei"), i, rowFont, Qt::AlignLeft);
        PlaceMm(TextHinmei[k], 14.300, top, 44.500, RowHeight);

        CheckZei[k] = new QCheckBox(this);
        CheckZei[k]->setObjectName(QStringLiteral("CheckZei_%1").arg(i));
        CheckZei[k]->setToolTip(QStringLiteral("軽減税率の対象"));
        PlaceMm(CheckZei[k], 59.267, top + 0.4, 4.2, RowHeight - 0.8);

        TextSuu[k] = makeCell(this, QStringLiteral("TextSuu"), i, rowFont, Qt::AlignRight);
        TextSuu[k]->setMaxLength(7);
        PlaceMm(TextSuu[k], 64.058, top, 18.100, RowHeight);

        TextTanka[k] = makeCell(this, QStringLiteral("TextTanka"), i, rowFont, Qt::AlignRight);
        TextTanka[k]->setMaxLength(9);
        PlaceMm(TextTanka[k], 83.108, top, 20.200, RowHeight);

        TextKingaku[k] = makeCell(this, QStringLiteral("TextKingaku"), i, rowFont, Qt::AlignRight);
        TextKingaku[k]->setMaxLength(i == 0 ? 16 : 14);
        PlaceMm(TextKingaku[k], 104.275, top, 24.400, RowHeight);

        TextBikou[k] = makeCell(this, QStringLiteral("TextBikou"), i, rowFont, Qt::AlignLeft);
        PlaceMm(TextBikou[k], 130.175, top, 23.000, RowHeight);
    }
}

void SlipSheet::buildTotals()
{
    const QFont captionFont = FormFont(FormGothic(), 9);
    const QFont totalsFont = FormFont(FormMincho(), 9);

    LabelQ[6]->setText(QStringLiteral("※軽減税率(8%)適用商品"));
    LabelQ[7]->setText(QStringLiteral("消費税額"));
    LabelQ[8]->setText(QStringLiteral("本　 体"));
    LabelQ[9]->setText(QStringLiteral("税　 込"));
    LabelQ[13]->clear(); // the tax-mode note is set for the printout only
    LabelQ[13]->hide();
    LabelQ[14]->setText(QStringLiteral("10%□□"));
    LabelQ[15]->setText(QStringLiteral("8%□□"));
    LabelQ[16]->setText(QStringLiteral("合　 計"));
    for (std::size_t i : {7u, 8u, 9u})
        LabelQ[i]->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    for (std::size_t i : {14u, 15u, 16u})
        LabelQ[i]->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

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
    OptionZ[1]->setChecked(true);

    m_image26 = new ImageButton(26, QString(), this);
    m_image26->setToolTip(QString());

    Label3 = new QLabel(QStringLiteral("メッセージ"), this);
    Label3->setObjectName(QStringLiteral("Label3_0"));
    Label3->setFont(FormFont(FormGothic(), 7.5));

    TextMss = new QPlainTextEdit(this);
    TextMss->setObjectName(QStringLiteral("TextMss"));
    TextMss->setFont(FormFont(FormPMincho(), 9));
    TextMss->setFrameShape(QFrame::NoFrame);
    TextMss->setLineWrapMode(QPlainTextEdit::NoWrap);
    TextMss->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TextMss->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TextMss->document()->setDocumentMargin(0);
    TextMss->setTabChangesFocus(true);
}

void SlipSheet::placeTotals()
{
    const double d = TotalsOffsetMm(m_layout);
    PlaceMm(LabelQ[13], 11.642, 194.734 + d, 40.0, 4.2);
    PlaceMm(LabelQ[8], 65.675, 194.734 + d, 25.4, 3.6);
    PlaceMm(LabelQ[7], 91.075, 194.734 + d, 21.2, 3.6);
    PlaceMm(LabelQ[9], 112.242, 194.734 + d, 25.5, 3.6);
    PlaceMm(LabelQ[6], 11.642, 198.967 + d, 40.5, 4.2);
    const double captionTop[3] = {198.967, 204.259, 209.550};
    const double rowTop[3] = {197.909, 203.200, 208.492};
    for (std::size_t j = 0; j < TotalsRowCount; ++j) {
        PlaceMm(LabelQ[14 + j], 52.975, captionTop[j] + d - 0.8, 12.7, 4.2);
        PlaceMm(LabelShoukei[j], 66.675, rowTop[j] + d, 23.548, RowHeight);
        PlaceMm(LabelZeikin[j], 92.075, rowTop[j] + d, 19.315, RowHeight);
        PlaceMm(LabelGoukei[j], 113.242, rowTop[j] + d, 23.548, RowHeight);
    }
    PlaceMm(OptionZ[0], 140.000, 203.200 + d, 13.3, 4.6);
    PlaceMm(OptionZ[1], 140.000, 209.550 - 0.6 + d, 13.3, 4.6);
    PlaceMm(m_image26, 44.500, 207.800 + d, 7.6, 6.2);
    PlaceMm(Label3, 1.500, 215.300 + d, 14.0, 3.6);
    PlaceMm(TextMss, 15.875, 214.842 + d, 137.6, 4.762);
}

void SlipSheet::applyLayout(RowLayout layout, bool twoRate)
{
    m_layout = layout;
    m_twoRate = twoRate;
    const int live = LiveRows(layout);
    for (int i = 0; i < SlipRowCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const bool shown = i < live;
        for (QWidget *w : {static_cast<QWidget *>(LabelGNo[k]), static_cast<QWidget *>(TextHinmei[k]),
                           static_cast<QWidget *>(TextSuu[k]), static_cast<QWidget *>(TextTanka[k]),
                           static_cast<QWidget *>(TextKingaku[k]), static_cast<QWidget *>(TextBikou[k])})
            w->setVisible(shown);
        CheckZei[k]->setVisible(shown && twoRate);
    }
    for (std::size_t j = 0; j < 2; ++j) {
        LabelShoukei[j]->setVisible(twoRate);
        LabelZeikin[j]->setVisible(twoRate);
        LabelGoukei[j]->setVisible(twoRate);
        LabelQ[14 + j]->setVisible(twoRate);
    }
    LabelQ[6]->setVisible(twoRate);
    placeTotals();
    resize(Mm(WidthMm), Mm(HeightMm(layout)));
    update();
}
