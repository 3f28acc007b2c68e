#include "app/slip/SlipSheet.h"

#include "app/slip/RegistrationLabel.h"
#include "app/slip/FormFonts.h"
#include "app/common/CommandButton.h"
#include "app/common/ScreenUnits.h"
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
    setObjectName(QStringLiteral("slipSheet"));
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
    for (std::size_t i = 0; i < m_captions.size(); ++i) {
        if (!G::Caption(static_cast<int>(i), m_layout).valid)
            continue; // the form has no label with index 12
        m_captions[i] = new QLabel(this);
        m_captions[i]->setObjectName(QStringLiteral("caption%1").arg(i));
        m_captions[i]->setFont(FormFont(fonts.label));
        if (G::Caption(static_cast<int>(i), m_layout).align == FieldAlign::Center)
            m_captions[i]->setAlignment(Qt::AlignCenter);
    }
    m_captions[SlipSlot::SlipNumber]->setText(QStringLiteral("伝票No"));
    PlaceBox(m_captions[SlipSlot::SlipNumber], G::Caption(SlipSlot::SlipNumber, m_layout));
    m_captions[SlipSlot::SlipNumber]->hide(); // printed, but on screen the slip-number button stands in its place

    m_slipNumberButton = new CommandButton(Command::NextSlipNumber, this);
    PlaceMm(m_slipNumberButton, 12.700, 1.300, 10.0, 5.8);

    m_slipNumberEdit = makeField(this, QStringLiteral("slipNumberEdit"), FormFont(fonts.slipNumber));
    m_slipNumberEdit->setMaxLength(6);
    PlaceBox(m_slipNumberEdit, G::SlipNumber());

    m_slipKindCombo = new QComboBox(this);
    m_slipKindCombo->setObjectName(QStringLiteral("slipKindCombo"));
    m_slipKindCombo->setEditable(true);
    m_slipKindCombo->setInsertPolicy(QComboBox::NoInsert);
    setComboFont(m_slipKindCombo, FormFont(fonts.slipKind));
    FieldBox kind = G::SlipKind();
    PlaceMm(m_slipKindCombo, kind.left, kind.top - 0.8, kind.width, kind.height + 1.2);

    m_todayButton = new CommandButton(Command::TodaysDate, this);
    PlaceMm(m_todayButton, 119.200, 1.400, 5.4, 5.4);

    m_slipDateEdit = makeField(this, QStringLiteral("slipDateEdit"), FormFont(fonts.slipDate));
    PlaceBox(m_slipDateEdit, G::SlipDate());

    // Header band m_headerBand behind the column m_captions; the m_captions are laid over it.
    m_headerBand = new QWidget(this);
    m_headerBand->setObjectName(QStringLiteral("headerBand"));
    PlaceMm(m_headerBand, F::TableLeft, F::BandTop, F::TableRight - G::PaperShift - F::TableLeft, F::BandBottom - F::BandTop);

    const QString headers[5] = {QStringLiteral("品　　　　名"), QStringLiteral("数　量"), QStringLiteral("単　価"),
                                QStringLiteral("金　　額"), QStringLiteral("備　　考")};
    for (std::size_t i = 0; i < 5; ++i) {
        m_captions[i]->setText(headers[i]);
        QFont bold = FormFont(fonts.label);
        bold.setBold(true);
        m_captions[i]->setFont(bold);
        PlaceBox(m_captions[i], G::Caption(static_cast<int>(i), m_layout));
        m_captions[i]->raise();
    }
    PlaceBox(m_captions[SlipSlot::RightEdge], G::Caption(SlipSlot::RightEdge, m_layout));
    m_captions[SlipSlot::RightEdge]->hide(); // the right edge marker of the table; it holds no text
}

void SlipSheet::buildParty()
{
    const SlipFormFonts fonts = SlipFormFonts::designed();
    m_captions[SlipSlot::PostalMark]->setText(QStringLiteral("〒"));
    PlaceBox(m_captions[SlipSlot::PostalMark], G::Caption(SlipSlot::PostalMark, m_layout));
    m_captions[SlipSlot::PostalMark]->hide(); // printed; on screen the postal-code search button shows the mark

    m_postalCodeButton = new CommandButton(Command::SearchPostalCode, this);
    PlaceMm(m_postalCodeButton, 12.000, 10.200, 4.8, 4.8);

    for (int i = 0; i < PartyLineCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        QLineEdit *edit = makeField(this, QStringLiteral("partyLine%1").arg(i), FormFont(fonts.party[k]));
        edit->setProperty("party", true);
        m_partyLineEdits[k] = edit;
        FieldBox box = G::Party(i);
        if (i == PartyBlock::CustomerName)
            box.width -= 17.0; // the honorific follows the name
        PlaceBox(edit, box);
    }

    // On screen the sheet ends at the issuer lines' right, so the number stands above them.
    m_registrationLabel = RegistrationLabel::create(this, G::Party(PartyBlock::IssuerFirst).left, 8.5,
                                             G::IssuerLineWidth, false);

    m_honorificCombo = new QComboBox(this);
    m_honorificCombo->setObjectName(QStringLiteral("honorificCombo"));
    m_honorificCombo->setEditable(true);
    m_honorificCombo->setInsertPolicy(QComboBox::NoInsert);
    setComboFont(m_honorificCombo, FormFont(fonts.party[3]));
    m_honorificCombo->addItems(Honorifics());
    const FieldBox name = G::Party(PartyBlock::CustomerName);
    PlaceMm(m_honorificCombo, name.left + name.width - 16.0, name.top, 16.0, name.height);

    // The two small party-record buttons right of the issuer block: upper recalls, lower saves.
    const QString tips[2] = {QStringLiteral("納品元の保存"), QStringLiteral("納品元の呼び出し")};
    const double buttonTop[2] = {22.600, 13.000};
    for (std::size_t i = 0; i < 2; ++i) {
        m_recordButtons[i] = new QPushButton(this);
        m_recordButtons[i]->setObjectName(QStringLiteral("recordButton%1").arg(i));
        m_recordButtons[i]->setToolTip(tips[i]);
        m_recordButtons[i]->setText(i == 0 ? QStringLiteral("保") : QStringLiteral("呼"));
        m_recordButtons[i]->setFont(FormFont(FormPGothic(), 8));
        m_recordButtons[i]->setFocusPolicy(Qt::NoFocus);
        PlaceMm(m_recordButtons[i], 155.500, buttonTop[i], 8.0, 8.0);
    }
}

void SlipSheet::applyRuleColour(quint32 ruleColour, quint32 whiteRuleTextColor)
{
    m_ruleColour = ruleColour & 0xFFFFFF;
    m_whiteRuleTextColor = whiteRuleTextColor & 0xFFFFFF;
    // m_headerBand keeps the band's colour in its palette; the sheet paints the band under the rules (see
    // paintEvent), so m_headerBand itself stays transparent.
    PaintBackground(m_headerBand, BgrColor(m_ruleColour));
    m_headerBand->setAutoFillBackground(false);
    const QColor headerText = m_ruleColour == 0xFFFFFF ? BgrColor(m_whiteRuleTextColor) : QColor(Qt::white);
    for (std::size_t i = 0; i < 5; ++i) {
        QPalette palette = m_captions[i]->palette();
        palette.setColor(QPalette::WindowText, headerText);
        m_captions[i]->setPalette(palette);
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

    // Totals box (the m_captions stand above it) with its rules, and the box of the tax options beside it.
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
    // The rule under the rows.
    painter.drawLine(Mm(F::TableLeft), Mm(193.675 + d), Mm(right), Mm(193.675 + d));
}

SwitchedFaces SlipSheet::markerFaces() const
{
    return {m_partyLineEdits[PartyBlock::IssuerFirst]->font().family(), m_slipKindCombo->font().family()};
}

void SlipSheet::switchFaces(const SwitchedFaces &faces)
{
    auto face = [](QWidget *w, const QString &family) { w->setFont(WithFamily(w->font(), family)); };
    for (int i = 0; i <= PartyBlock::CustomerLastLine; ++i)
        face(m_partyLineEdits[static_cast<std::size_t>(i)], faces.issuer);
    face(m_messageEdit, faces.issuer);
    for (std::size_t i = 0; i < SlipRowCount; ++i)
        for (QWidget *w : {m_productNameEdits[i], m_quantityEdits[i], m_unitPriceEdits[i], m_amountFieldEdits[i], m_remarksEdits[i]})
            face(w, faces.kind);
    for (std::size_t j = 0; j < TotalsRowCount; ++j)
        for (QWidget *w : {m_baseFields[j], m_taxFields[j], m_grossFields[j]})
            face(w, faces.kind);
}

QLineEdit *SlipSheet::rowField(RowField field, int row) const
{
    switch (field) {
    case RowField::ProductName: return m_productNameEdits[at(row)];
    case RowField::Quantity: return m_quantityEdits[at(row)];
    case RowField::UnitPrice: return m_unitPriceEdits[at(row)];
    case RowField::Amount: return m_amountFieldEdits[at(row)];
    case RowField::Remarks: return m_remarksEdits[at(row)];
    }
    return nullptr;
}

QLineEdit *SlipSheet::totalsField(TotalsField field, int row) const
{
    switch (field) {
    case TotalsField::Base: return m_baseFields[at(row)];
    case TotalsField::Tax: return m_taxFields[at(row)];
    case TotalsField::Gross: return m_grossFields[at(row)];
    }
    return nullptr;
}
