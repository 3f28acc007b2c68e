#include "app/SlipSheet.h"

#include "app/FormFonts.h"
#include "app/ImageButton.h"
#include "app/ScreenUnits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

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
        "QLineEdit#Party { border-bottom: 1px dotted #b8c4b8; }"
        "QPlainTextEdit { border: none; border-bottom: 1px dotted #b8c4b8; background: transparent; }"
        "QPlainTextEdit:focus { background: #fff6cc; }"
        "QComboBox { border: none; border-bottom: 1px dotted #b8c4b8; background: transparent; }"));

    buildHeader();
    buildParty();
    buildRows();
    buildTotals();
    resize(Mm(WidthMm), Mm(HeightMm(m_layout)));
    applyLayout(m_layout, m_twoRate);
    applyRuleColour(m_ruleColour, m_whiteRuleTextColor);
}

void SlipSheet::buildHeader()
{
    const QFont labelFont = FormFont(FormGothic(), 9);
    const QFont minchoFont = FormFont(FormMincho(), 9);

    for (std::size_t i = 0; i < LabelQ.size(); ++i) {
        if (i == 12)
            continue; // the form has no label with index 12
        LabelQ[i] = new QLabel(this);
        LabelQ[i]->setObjectName(QStringLiteral("LabelQ_%1").arg(i));
        LabelQ[i]->setFont(labelFont);
    }
    LabelQ[11]->setText(QStringLiteral("伝票No"));
    PlaceMm(LabelQ[11], 12.700, 2.117, 10.0, 5.0);
    LabelQ[11]->hide(); // printed, but on screen the number image stands in its place

    m_image13 = new ImageButton(13, QString(), this);
    m_image13->setToolTip(QStringLiteral("伝票No取得"));
    PlaceMm(m_image13, 12.700, 1.600, 10.0, 5.8);

    TextUserNo = makeField(this, QStringLiteral("TextUserNo"), minchoFont);
    TextUserNo->setMaxLength(6);
    PlaceMm(TextUserNo, 23.283, 2.117, 15.0, 5.292);

    ComboDenpyou = new QComboBox(this);
    ComboDenpyou->setObjectName(QStringLiteral("ComboDenpyou"));
    ComboDenpyou->setEditable(true);
    ComboDenpyou->setInsertPolicy(QComboBox::NoInsert);
    ComboDenpyou->setFont(FormFont(FormGothic(), 14.25));
    PlaceMm(ComboDenpyou, 55.033, 1.000, 55.0, 7.4);

    m_image14 = new ImageButton(14, QString(), this);
    m_image14->setToolTip(QStringLiteral("伝票No取得"));
    PlaceMm(m_image14, 118.800, 1.600, 5.8, 5.8);

    TextDay = makeField(this, QStringLiteral("TextDay"), minchoFont);
    PlaceMm(TextDay, 124.883, 2.117, 24.0, 5.292);

    // Header band Label5 behind the column captions; the captions are laid over it.
    Label5 = new QWidget(this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setAutoFillBackground(true);
    PlaceMm(Label5, 13.817, 36.894, 153.517 - 13.817, 43.950 - 36.894);

    const QString headers[5] = {QStringLiteral("品　　　　名"), QStringLiteral("数　量"), QStringLiteral("単　価"),
                                QStringLiteral("金　　額"), QStringLiteral("備　　考")};
    const double headerLeft[5] = {14.817, 64.558, 83.608, 104.775, 130.175};
    const double headerWidth[5] = {44.0, 18.0, 20.0, 24.4, 22.5};
    for (std::size_t i = 0; i < 5; ++i) {
        LabelQ[i]->setText(headers[i]);
        LabelQ[i]->setFont(FormFont(FormGothic(), 9, true));
        LabelQ[i]->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        PlaceMm(LabelQ[i], headerLeft[i], 37.394, headerWidth[i], 6.0);
        LabelQ[i]->raise();
    }
    LabelQ[5]->clear(); // the right edge marker of the table; it holds no text
    PlaceMm(LabelQ[5], 154.517, 38.894, 1.0, 4.0);
    LabelQ[5]->hide();
}

void SlipSheet::buildParty()
{
    const QFont pMincho = FormFont(FormPMincho(), 9);
    const QFont pGothic = FormFont(FormPGothic(), 9);

    LabelQ[10]->setText(QStringLiteral("〒"));
    PlaceMm(LabelQ[10], 12.700, 10.583, 4.0, 4.2);
    LabelQ[10]->hide(); // printed; on screen the postal-code search image shows the mark

    m_image6 = new ImageButton(6, QString(), this);
    m_image6->setToolTip(QStringLiteral("Zipfin"));
    PlaceMm(m_image6, 11.900, 10.000, 4.8, 4.8);

    const double customerTop[5] = {10.583, 14.817, 19.050, 23.283, 29.369};
    for (int i = 0; i < 5; ++i) {
        QLineEdit *edit = makeField(this, QStringLiteral("Party"), i == 3 ? FormFont(FormPMincho(), 11.25) : pMincho);
        edit->setProperty("controlName", QStringLiteral("Text1_%1").arg(i));
        Text1[static_cast<std::size_t>(i)] = edit;
        const double left = i == 0 ? 16.933 : 12.700;
        const double width = i == 0 ? 24.0 : (i == 3 ? 66.0 : 80.0);
        PlaceMm(edit, left, customerTop[i], width, i == 3 ? 5.9 : 4.2);
    }

    ComboKeisyou = new QComboBox(this);
    ComboKeisyou->setObjectName(QStringLiteral("ComboKeisyou"));
    ComboKeisyou->setEditable(true);
    ComboKeisyou->setInsertPolicy(QComboBox::NoInsert);
    ComboKeisyou->setFont(FormFont(FormPMincho(), 11.25));
    ComboKeisyou->addItems(Honorifics());
    PlaceMm(ComboKeisyou, 79.500, 23.000, 15.5, 6.2);

    const double issuerTop[5] = {12.700, 16.933, 21.167, 25.400, 31.485};
    for (int k = 0; k < 5; ++k) {
        const int i = 5 + k;
        QLineEdit *edit = makeField(this, QStringLiteral("Party"), i == 8 ? FormFont(FormPGothic(), 11.25) : pGothic);
        edit->setProperty("controlName", QStringLiteral("Text1_%1").arg(i));
        Text1[static_cast<std::size_t>(i)] = edit;
        PlaceMm(edit, 99.483, issuerTop[k], 52.0, i == 8 ? 5.9 : 4.2);
    }

    // The two small party-record buttons right of the issuer block: upper recalls, lower saves.
    const QString tips[2] = {QStringLiteral("納品元の保存"), QStringLiteral("納品元の呼び出し")};
    const double buttonTop[2] = {22.000, 12.700};
    for (std::size_t i = 0; i < 2; ++i) {
        CommandS[i] = new QPushButton(this);
        CommandS[i]->setObjectName(QStringLiteral("CommandS_%1").arg(i));
        CommandS[i]->setToolTip(tips[i]);
        CommandS[i]->setText(i == 0 ? QStringLiteral("保") : QStringLiteral("呼"));
        CommandS[i]->setFont(FormFont(FormPGothic(), 8));
        CommandS[i]->setFocusPolicy(Qt::NoFocus);
        PlaceMm(CommandS[i], 152.800, buttonTop[i], 8.5, 8.5);
    }
}

void SlipSheet::applyRuleColour(quint32 ruleColour, quint32 whiteRuleTextColor)
{
    m_ruleColour = ruleColour;
    m_whiteRuleTextColor = whiteRuleTextColor;
    PaintBackground(Label5, BgrColor(ruleColour));
    const QColor headerText = ruleColour == 0xFFFFFF ? BgrColor(whiteRuleTextColor) : QColor(Qt::white);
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
    const int lastRow = LiveRows(m_layout) - 1;
    const double right = 153.517;
    const double tableBottom = RowTopMm(lastRow) + 5.292 + 0.5;
    painter.drawRect(MmRect(13.817, 36.894, right - 13.817, tableBottom - 36.894));
    for (int i = 0; i <= lastRow; ++i) {
        const int y = Mm(43.950 + 5.2917 * i);
        painter.drawLine(Mm(13.817), y, Mm(right), y);
    }
    for (double x : {63.558, 82.608, 103.775, 129.175})
        painter.drawLine(Mm(x), Mm(36.894), Mm(x), Mm(tableBottom));

    // Totals box with its row and column rules (the captions stand above it), and the box of the tax
    // options right of it.
    const double d = TotalsOffsetMm(m_layout);
    const double top = 197.600 + d;
    const double bottom = 214.100 + d;
    painter.drawRect(MmRect(52.975, top, 137.790 - 52.975, bottom - top));
    for (double y : {202.950, 208.242}) {
        if (m_twoRate)
            painter.drawLine(Mm(52.975), Mm(y + d), Mm(137.790), Mm(y + d));
    }
    for (double x : {65.675, 91.075, 112.242})
        painter.drawLine(Mm(x), Mm(top), Mm(x), Mm(bottom));
    painter.drawRect(MmRect(139.300, 202.400 + d, right - 139.300, bottom - 202.400));
    // The rule Line1 under the rows.
    painter.drawLine(Mm(13.817), Mm(193.675 + d), Mm(right), Mm(193.675 + d));
}
