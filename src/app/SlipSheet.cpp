#include "app/SlipSheet.h"

#include "app/RegistrationLabel.h"
#include "app/FormFonts.h"
#include "app/CommandButton.h"
#include "app/ScreenUnits.h"
#include "print/forms/SlipFormGeometry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace G = SlipFormGeometry;
namespace F = SlipFrameGeometry;

namespace {

QLineEdit *makeField(QWidget *parent, const QString &name, const QFont &font)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFrame(false);
    edit->setFont(font);
    edit->setTextMargins(0, 0, 0, 0);
    return edit;
}

// The sheet's style sheet gives every QLineEdit the sheet's font, the edit field inside an editable
// combo box too; that field is given the combo's own font (the slip title's 14.25 pt).
void setComboFont(QComboBox *combo, const QFont &font)
{
    combo->setFont(font);
    if (combo->lineEdit())
        combo->lineEdit()->setFont(font);
}

} // namespace

SlipSheet::SlipSheet(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Picture1"));
    PaintBackground(this, Qt::white);
    // Fields look like the printed form: no frames, the rules show through; the focused field is tinted.
    setStyleSheet(QStringLiteral(
        "QLineEdit { border: none; background: transparent; padding: 0px; }"
        "QLineEdit:focus { background: #fff6cc; }"
        "QLineEdit[party=\"true\"] { border-bottom: 1px dotted #b8c4b8; }"
        "QPlainTextEdit { border: none; border-bottom: 1px dotted #b8c4b8; background: transparent; }"
        "QPlainTextEdit:focus { background: #fff6cc; }"
        "QComboBox { border: none; border-bottom: 1px dotted #b8c4b8; background: transparent; }"));

    buildHeader();
    buildParty();
    buildRows();
    buildTotals();
    applyLayout(m_layout, m_twoRate);
    applyRuleColour(m_ruleColour, m_whiteRuleTextColor);
}

void SlipSheet::buildHeader()
{
    const SlipFormFonts fonts = SlipFormFonts::designed();
    for (std::size_t i = 0; i < LabelQ.size(); ++i) {
        if (!G::LabelQ(static_cast<int>(i), m_layout).valid)
            continue; // the form has no label with index 12
        LabelQ[i] = new QLabel(this);
        LabelQ[i]->setObjectName(QStringLiteral("LabelQ_%1").arg(i));
        LabelQ[i]->setFont(FormFont(fonts.label));
        if (G::LabelQ(static_cast<int>(i), m_layout).align == FieldAlign::Center)
            LabelQ[i]->setAlignment(Qt::AlignCenter);
    }
    LabelQ[11]->setText(QStringLiteral("伝票No"));
    PlaceBox(LabelQ[11], G::LabelQ(11, m_layout));
    LabelQ[11]->hide(); // printed, but on screen the slip-number image stands in its place

    m_image13 = new CommandButton(Command::NextSlipNumber, QString(), this);
    m_image13->setToolTip(QStringLiteral("伝票No取得"));
    PlaceMm(m_image13, 12.700, 1.300, 10.0, 5.8);

    TextUserNo = makeField(this, QStringLiteral("TextUserNo"), FormFont(fonts.slipNumber));
    TextUserNo->setMaxLength(6);
    PlaceBox(TextUserNo, G::SlipNumber());

    ComboDenpyou = new QComboBox(this);
    ComboDenpyou->setObjectName(QStringLiteral("ComboDenpyou"));
    ComboDenpyou->setEditable(true);
    ComboDenpyou->setInsertPolicy(QComboBox::NoInsert);
    setComboFont(ComboDenpyou, FormFont(fonts.slipKind));
    FieldBox kind = G::SlipKind();
    PlaceMm(ComboDenpyou, kind.left, kind.top - 0.8, kind.width, kind.height + 1.2);

    m_image14 = new CommandButton(Command::TodaysDate, QString(), this);
    m_image14->setToolTip(QStringLiteral("伝票No取得"));
    PlaceMm(m_image14, 119.200, 1.400, 5.4, 5.4);

    TextDay = makeField(this, QStringLiteral("TextDay"), FormFont(fonts.slipDate));
    PlaceBox(TextDay, G::SlipDate());

    // Header band Label5 behind the column captions; the captions are laid over it.
    Label5 = new QWidget(this);
    Label5->setObjectName(QStringLiteral("Label5"));
    PlaceMm(Label5, F::TableLeft, F::BandTop, F::TableRight - G::PaperShift - F::TableLeft, F::BandBottom - F::BandTop);

    const QString headers[5] = {QStringLiteral("品　　　　名"), QStringLiteral("数　量"), QStringLiteral("単　価"),
                                QStringLiteral("金　　額"), QStringLiteral("備　　考")};
    for (std::size_t i = 0; i < 5; ++i) {
        LabelQ[i]->setText(headers[i]);
        QFont bold = FormFont(fonts.label);
        bold.setBold(true);
        LabelQ[i]->setFont(bold);
        PlaceBox(LabelQ[i], G::LabelQ(static_cast<int>(i), m_layout));
        LabelQ[i]->raise();
    }
    PlaceBox(LabelQ[5], G::LabelQ(5, m_layout));
    LabelQ[5]->hide(); // the right edge marker of the table; it holds no text
}

void SlipSheet::buildParty()
{
    const SlipFormFonts fonts = SlipFormFonts::designed();
    LabelQ[10]->setText(QStringLiteral("〒"));
    PlaceBox(LabelQ[10], G::LabelQ(10, m_layout));
    LabelQ[10]->hide(); // printed; on screen the postal-code search image shows the mark

    m_image6 = new CommandButton(Command::SearchPostalCode, QString(), this);
    m_image6->setToolTip(QStringLiteral("Zipfin"));
    PlaceMm(m_image6, 12.000, 10.200, 4.8, 4.8);

    for (int i = 0; i < PartyLineCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        QLineEdit *edit = makeField(this, QStringLiteral("Text1_%1").arg(i), FormFont(fonts.party[k]));
        edit->setProperty("party", true);
        Text1[k] = edit;
        FieldBox box = G::Party(i);
        if (i == PartyBlock::CustomerName)
            box.width -= 17.0; // the honorific follows the name
        PlaceBox(edit, box);
    }

    // On screen the sheet ends at the issuer lines' right, so the number stands above them.
    LabelTouroku = RegistrationLabel::create(this, G::Party(PartyBlock::IssuerFirst).left, 8.5,
                                             G::IssuerLineWidth, false);

    ComboKeisyou = new QComboBox(this);
    ComboKeisyou->setObjectName(QStringLiteral("ComboKeisyou"));
    ComboKeisyou->setEditable(true);
    ComboKeisyou->setInsertPolicy(QComboBox::NoInsert);
    setComboFont(ComboKeisyou, FormFont(fonts.party[3]));
    ComboKeisyou->addItems(Honorifics());
    const FieldBox name = G::Party(PartyBlock::CustomerName);
    PlaceMm(ComboKeisyou, name.left + name.width - 16.0, name.top, 16.0, name.height);

    // The two small party-record buttons right of the issuer block: upper recalls, lower saves.
    const QString tips[2] = {QStringLiteral("納品元の保存"), QStringLiteral("納品元の呼び出し")};
    const double buttonTop[2] = {22.600, 13.000};
    for (std::size_t i = 0; i < 2; ++i) {
        CommandS[i] = new QPushButton(this);
        CommandS[i]->setObjectName(QStringLiteral("CommandS_%1").arg(i));
        CommandS[i]->setToolTip(tips[i]);
        CommandS[i]->setText(i == 0 ? QStringLiteral("保") : QStringLiteral("呼"));
        CommandS[i]->setFont(FormFont(FormPGothic(), 8));
        CommandS[i]->setFocusPolicy(Qt::NoFocus);
        PlaceMm(CommandS[i], 155.500, buttonTop[i], 8.0, 8.0);
    }
}

void SlipSheet::applyRuleColour(quint32 ruleColour, quint32 whiteRuleTextColor)
{
    m_ruleColour = ruleColour & 0xFFFFFF;
    m_whiteRuleTextColor = whiteRuleTextColor & 0xFFFFFF;
    // Label5 keeps the band's colour in its palette; the sheet paints the band under the rules (see
    // paintEvent), so Label5 itself stays transparent.
    PaintBackground(Label5, BgrColor(m_ruleColour));
    Label5->setAutoFillBackground(false);
    const QColor headerText = m_ruleColour == 0xFFFFFF ? BgrColor(m_whiteRuleTextColor) : QColor(Qt::white);
    for (std::size_t i = 0; i < 5; ++i) {
        QPalette palette = LabelQ[i]->palette();
        palette.setColor(QPalette::WindowText, headerText);
        LabelQ[i]->setPalette(palette);
    }
    update();
}

void SlipSheet::paintEvent(QPaintEvent *)
{
    // The ruled frame of the form, as the printout draws it but at the screen's column positions.
    QPainter painter(this);
    const QColor ink = BgrColor(m_ruleColour == 0xFFFFFF ? m_whiteRuleTextColor : m_ruleColour);
    painter.setPen(QPen(ink, 1));
    const double right = F::TableRight - G::PaperShift;
    const double bottom = F::TableBottom(m_layout);
    // The header band first and the rules over it, as on paper: with white rules (eco printing) the band
    // is white and its rules show in the text colour.
    painter.fillRect(MmRect(F::TableLeft, F::BandTop, right - F::TableLeft, F::BandBottom - F::BandTop),
                     BgrColor(m_ruleColour));
    painter.drawRect(MmRect(F::TableLeft, F::BandTop, right - F::TableLeft, bottom - F::BandTop));
    for (int i = 0; i <= G::LastRow(m_layout); ++i) {
        const int y = Mm(F::RowRule(i));
        painter.drawLine(Mm(F::TableLeft), y, Mm(right), y);
    }
    for (double x : F::ColumnRules)
        painter.drawLine(Mm(x - G::PaperShift), Mm(F::BandTop), Mm(x - G::PaperShift), Mm(bottom));

    // Totals box (the captions stand above it) with its rules, and the box of the tax options beside it.
    const double d = G::TotalsOffset(m_layout);
    const double top = 197.600 + d;
    const double boxBottom = 214.100 + d;
    painter.drawRect(MmRect(F::TotalsLeft, top, F::TotalsRight - F::TotalsLeft, boxBottom - top));
    if (m_twoRate) {
        for (double y : {202.950, 208.242})
            painter.drawLine(Mm(F::TotalsLeft), Mm(y + d), Mm(F::TotalsRight), Mm(y + d));
    }
    for (double x : F::TotalsColumnRules)
        painter.drawLine(Mm(x), Mm(top), Mm(x), Mm(boxBottom));
    painter.drawRect(MmRect(139.300, 202.400 + d, 161.500 - 139.300, boxBottom - (202.400 + d)));
    // The rule Line1 under the rows.
    painter.drawLine(Mm(F::TableLeft), Mm(193.675 + d), Mm(right), Mm(193.675 + d));
}
