/*
 * Builds the settings panel from a caption band, a close-button band and a centred body of five
 * group boxes, then binds the controls to SettingsModel in both directions: edits write to the
 * model, and the model's change signals write back to the controls. bindFlag and bindText record
 * each control by its setting in m_flagBoxes and m_textEdits, which is how showSetting finds it;
 * settings without a control are ignored there. The registration number's warning is refreshed
 * whenever the number changes or editing ends, and resizeEvent redoes the layout on every size
 * change.
 */
#include "app/SettingsPanel.h"

#include "app/Cp932Guard.h"
#include "app/CommandButton.h"
#include "app/FormCol.h"
#include "app/ScreenUnits.h"
#include "parties/RegistrationNumber.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>

namespace {

// The body keeps this fixed size; resizeEvent centres it in the space below the caption band.
constexpr double BodyWidthMm = 186.0;
constexpr double BodyHeightMm = 113.0;
// Height of both dark bands, the full-width caption and the close band.
constexpr double CaptionHeightMm = 10.0;

// Every note is a plain label 4.2 mm tall at the given place.
QLabel *note(const QString &text, QWidget *parent, double left, double top, double width)
{
    auto *label = new QLabel(text, parent);
    PlaceMm(label, left, top, width, 4.2);
    return label;
}

// A named check box 4.6 mm tall; the bindings find it by pointer, not by this name.
QCheckBox *box(const QString &text, const QString &name, QWidget *parent, double left, double top, double width)
{
    auto *check = new QCheckBox(text, parent);
    check->setObjectName(name);
    PlaceMm(check, left, top, width, 4.6);
    return check;
}

} // namespace

SettingsPanel::SettingsPanel(SettingsModel &settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("PictureOption"));
    PaintBackground(this, BgrColor(0x00E0F0E0));

    PictureV2 = new QWidget(this);
    PictureV2->setObjectName(QStringLiteral("PictureV_2"));
    PaintBackground(PictureV2, BgrColor(0x00405020));
    auto *caption = new QLabel(QStringLiteral("　設　定"), PictureV2);
    caption->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    PlaceMm(caption, 2.0, 1.0, 60.0, CaptionHeightMm - 2.0);

    PictureV1 = new QWidget(this);
    PictureV1->setObjectName(QStringLiteral("PictureV_1"));
    PaintBackground(PictureV1, BgrColor(0x00405020));
    // The close band is 16 mm wide; resizeEvent keeps it at the right end and raises it above
    // PictureV2, which spans the whole width.
    PictureV1->resize(Mm(16.0), Mm(CaptionHeightMm));
    image5 = new CommandButton(Command::CloseSettings, QStringLiteral("閉じる"), PictureV1);
    image5->setToolTip(QStringLiteral("閉じる"));
    // White text for the close image, which sits on the dark band.
    QPalette light = image5->palette();
    light.setColor(QPalette::WindowText, Qt::white);
    image5->setPalette(light);
    PlaceMm(image5, 1.0, 0.3, 14.0, CaptionHeightMm - 0.6);

    PictureV5 = new QWidget(this);
    PictureV5->setObjectName(QStringLiteral("PictureV_5"));
    PictureV5->resize(Mm(BodyWidthMm), Mm(BodyHeightMm));

    const QString titles[4] = {QStringLiteral("印刷設定"), QStringLiteral("伝票名登録"),
                               QStringLiteral("登録商品設定"), QStringLiteral("その他の設定")};
    for (std::size_t i = 0; i < 4; ++i) {
        Frame1[i] = new QGroupBox(titles[i], PictureV5);
        Frame1[i]->setObjectName(QStringLiteral("Frame1_%1").arg(i));
    }
    // Print settings and slip names form the left column, catalogue and other settings the right;
    // buildQualifiedFrame adds a fifth frame below the slip names, from 84 to 112 mm, inside the
    // 113 mm body.
    PlaceMm(Frame1[0], 1.0, 1.0, 90.0, 60.0);
    PlaceMm(Frame1[1], 1.0, 63.0, 90.0, 20.0);
    PlaceMm(Frame1[2], 94.0, 1.0, 91.0, 70.0);
    PlaceMm(Frame1[3], 94.0, 73.0, 91.0, 38.0);

    buildPrintFrame();
    buildSlipNameFrame();
    buildCatalogueFrame();
    buildOtherFrame();
    // All frames are built before the guards and bindings, which use the controls' pointers.
    buildQualifiedFrame();
    // Texts kept in the settings file accept only what CP932 can hold.
    for (QLineEdit *edit : TextIchi)
        GuardCp932(edit);
    for (QLineEdit *edit : TextHikae)
        GuardCp932(edit);
    GuardCp932(TextDenName);
    GuardCp932(TextTouroku);
    bindToSettings();
    hide();
}

void SettingsPanel::buildPrintFrame()
{
    QWidget *f = Frame1[0];
    note(QStringLiteral("印刷位置調節(mm)"), f, 3.0, 6.0, 40.0);
    const QString sides[2] = {QStringLiteral("上(-)下(+)"), QStringLiteral("左(-)右(+)")};
    for (std::size_t i = 0; i < 2; ++i) {
        // The two offset labels and fields sit 40 mm apart: vertical at 5 and 25 mm, horizontal at
        // 45 and 65 mm.
        note(sides[i], f, 5.0 + 40.0 * i, 11.0, 20.0);
        // Both offsets start as "0" until bindText puts the stored text in.
        TextIchi[i] = new QLineEdit(QStringLiteral("0"), f);
        TextIchi[i]->setObjectName(QStringLiteral("TextIchi_%1").arg(i));
        PlaceMm(TextIchi[i], 25.0 + 40.0 * i, 10.6, 14.0, 5.0);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        // The three copy rows are 7 mm apart, at 18, 25 and 32 mm.
        const double top = 18.0 + 7.0 * i;
        // The digit is the full-width one counted up from '１', so i = 0 gives 控１ and i = 2 gives
        // 控３.
        CheckHikae[i] = box(QStringLiteral("控%1を印刷する").arg(QChar(u'１' + static_cast<char16_t>(i))),
                            QStringLiteral("CheckHikae_%1").arg(i), f, 3.0, top, 34.0);
        note(QStringLiteral("伝票名"), f, 38.0, top, 12.0);
        TextHikae[i] = new QLineEdit(f);
        TextHikae[i]->setObjectName(QStringLiteral("TextHikae_%1").arg(i));
        PlaceMm(TextHikae[i], 50.0, top - 0.2, 37.0, 5.0);
    }
    note(QStringLiteral("※空白の場合は　　○○○（控）"), f, 38.0, 38.5, 50.0);
    CheckGNo = box(QStringLiteral("行番号を印刷する"), QStringLiteral("CheckGNo"), f, 3.0, 45.0, 80.0);
    CheckSTELNO = box(QStringLiteral("納品先情報最下行(電話番号)を印刷しない"), QStringLiteral("CheckSTELNO"), f,
                      3.0, 51.5, 85.0);
}

void SettingsPanel::buildSlipNameFrame()
{
    QWidget *f = Frame1[1];
    TextDenName = new QPlainTextEdit(f);
    TextDenName->setObjectName(QStringLiteral("TextDenName"));
    TextDenName->setLineWrapMode(QPlainTextEdit::NoWrap);
    PlaceMm(TextDenName, 3.0, 5.0, 72.0, 14.0);
    auto *hint = note(QStringLiteral("※改行で\n複数登録可能"), f, 76.0, 6.0, 13.0);
    hint->setWordWrap(true);
    // The hint is placed again after note so its two lines get 12 mm of height instead of note's
    // 4.2 mm.
    PlaceMm(hint, 75.5, 5.0, 14.0, 12.0);
}

void SettingsPanel::buildCatalogueFrame()
{
    QWidget *f = Frame1[2];
    catalogueArea = new QWidget(f);
    catalogueArea->setObjectName(QStringLiteral("catalogueArea"));
    PlaceMm(catalogueArea, 2.0, 5.5, 87.0, 57.0);
    Check1 = box(QStringLiteral("商品Noを商品名欄に転記しない"), QStringLiteral("Check1"), f, 3.0, 63.5, 85.0);
}

void SettingsPanel::buildOtherFrame()
{
    QWidget *f = Frame1[3];
    CommandCol = new QPushButton(f);
    CommandCol->setObjectName(QStringLiteral("CommandCol"));
    CommandCol->setToolTip(QStringLiteral("罫線の色"));
    PlaceMm(CommandCol, 3.0, 6.0, 10.0, 5.5);
    note(QStringLiteral("罫線の色"), f, 15.0, 6.6, 25.0);

    note(QStringLiteral("領収証の但し書き"), f, 42.0, 6.6, 28.0);
    ComboTadashi = new QComboBox(f);
    ComboTadashi->setObjectName(QStringLiteral("ComboTadashi"));
    PlaceMm(ComboTadashi, 42.0, 11.0, 46.0, 5.5);
    // The item's index is what the model stores as the proviso source.
    ComboTadashi->addItems({QStringLiteral("空欄"), QStringLiteral("1行目の品名"), QStringLiteral("伝票No."),
                            QStringLiteral("伝票No.＋日付")});

    Check45[0] = box(QStringLiteral("消費税額の小数点以下を四捨五入(外税伝票時)"), QStringLiteral("Check45_0"), f,
                     3.0, 18.5, 86.0);
    Check45[1] = box(QStringLiteral("税抜金額の小数点以下をを四捨五入"), QStringLiteral("Check45_1"), f, 3.0,
                     18.5, 86.0);
    // Check45[1] shares Check45[0]'s place and is hidden, yet bindToSettings still binds it to
    // RoundBase.
    Check45[1]->hide();
    CheckSendData = box(QStringLiteral("Corvidなどへのデータ送信で伝票データも送る"), QStringLiteral("CheckSendData"),
                        f, 3.0, 25.0, 86.0);
    CheckOld = box(QStringLiteral("カラフル印刷しない"), QStringLiteral("CheckOld"), f, 3.0, 31.0, 86.0);
    // CheckOld is hidden too but stays bound to PlainPrinting.
    CheckOld->hide();
}

void SettingsPanel::buildQualifiedFrame()
{
    FrameQualified = new QGroupBox(QStringLiteral("適格請求書・電子保存"), PictureV5);
    FrameQualified->setObjectName(QStringLiteral("FrameQualified"));
    PlaceMm(FrameQualified, 1.0, 84.0, 90.0, 28.0);
    QWidget *f = FrameQualified;
    note(QStringLiteral("登録番号"), f, 3.0, 6.0, 14.0);
    TextTouroku = new QLineEdit(f);
    TextTouroku->setObjectName(QStringLiteral("TextTouroku"));
    TextTouroku->setPlaceholderText(QStringLiteral("T1234567890123"));
    TextTouroku->setToolTip(QStringLiteral("適格請求書発行事業者の登録番号（Tと13桁の数字）。空欄なら印刷しません。"));
    PlaceMm(TextTouroku, 17.0, 5.4, 34.0, 5.0);
    LabelTourokuWarn = note(QStringLiteral("※番号を確認してください"), f, 52.0, 6.0, 37.0);
    LabelTourokuWarn->setObjectName(QStringLiteral("LabelTourokuWarn"));
    LabelTourokuWarn->setStyleSheet(QStringLiteral("color: #C00000;"));
    LabelTourokuWarn->hide();
    CheckTekikaku = box(QStringLiteral("印刷前に適格請求書の記載事項を確認する"), QStringLiteral("CheckTekikaku"), f,
                        3.0, 11.8, 85.0);
    // Shops that may issue a simplified invoice (retail, restaurants, taxis) leave out the addressee.
    simplifiedInvoiceBox = box(QStringLiteral("適格簡易請求書（宛名なし）として確認する"),
                               QStringLiteral("simplifiedInvoiceBox"), f, 8.0, 17.4, 80.0);
    simplifiedInvoiceBox->setToolTip(QStringLiteral("小売業・飲食店業・タクシー業などが発行できる適格簡易請求書では、"
                                                    "宛名を確認せず、税率ごとの消費税額か適用税率のどちらかがあれば足ります。"));
    // The simplified box follows the check box's toggles, enabled only while the check is on.
    connect(CheckTekikaku, &QCheckBox::toggled, simplifiedInvoiceBox, &QWidget::setEnabled);
    CheckDenshi = box(QStringLiteral("発行した書類のPDFを電子保存する"), QStringLiteral("CheckDenshi"), f, 3.0,
                      23.0, 85.0);
    CheckDenshi->setToolTip(QStringLiteral("「PDFファイルに保存」で印刷した納品書・請求書・領収証を、"
                                           "データフォルダーの Pelmo_Data/電子保存 に読み取り専用で保存します。"));
}

void SettingsPanel::bindToSettings()
{
    const std::pair<QCheckBox *, SettingFlag> boxes[] = {
        {CheckHikae[0], SettingFlag::Copy1}, {CheckHikae[1], SettingFlag::Copy2},
        {CheckHikae[2], SettingFlag::Copy3}, {CheckGNo, SettingFlag::PrintLineNumbers},
        {CheckSTELNO, SettingFlag::OmitTelephoneLine}, {Check1, SettingFlag::OmitProductNumber},
        {Check45[0], SettingFlag::RoundExclusiveTax}, {Check45[1], SettingFlag::RoundBase},
        {CheckSendData, SettingFlag::SendSlipData}, {CheckOld, SettingFlag::PlainPrinting},
        {CheckTekikaku, SettingFlag::CheckQualified}, {simplifiedInvoiceBox, SettingFlag::SimplifiedInvoice},
        {CheckDenshi, SettingFlag::KeepIssuedPdfs}};
    // Each pair registers the box under its flag, shows the stored value and starts writing
    // changes back.
    for (const auto &[box, which] : boxes)
        bindFlag(box, which);
    const std::pair<QLineEdit *, SettingText> edits[] = {
        {TextHikae[0], SettingText::Copy1Name}, {TextHikae[1], SettingText::Copy2Name},
        {TextHikae[2], SettingText::Copy3Name}, {TextIchi[0], SettingText::VerticalOffset},
        {TextIchi[1], SettingText::HorizontalOffset}};
    for (const auto &[edit, which] : edits)
        bindText(edit, which);
    // Changes made in the model, from any source, come back through showSetting, which skips
    // settings with no control.
    connect(&m_settings, &SettingsModel::flagChanged, this,
            [this](SettingFlag which, int value) { showSetting(which, value); });
    connect(&m_settings, &SettingsModel::textChanged, this,
            [this](SettingText which, const QString &text) { showSetting(which, text); });

    // The slip kind names live in a plain text edit that bindText cannot take, so they are bound
    // by hand here and in showSetting.
    TextDenName->setPlainText(m_settings.text(SettingText::SlipKindNames));
    connect(TextDenName, &QPlainTextEdit::textChanged, this,
            [this] { m_settings.setText(SettingText::SlipKindNames, TextDenName->toPlainText()); });

    ComboTadashi->setCurrentIndex(m_settings.provisoSource());
    // The combo and the model feed each other; the loop stops at the combo, which emits no change
    // when the index is already current.
    connect(ComboTadashi, &QComboBox::currentIndexChanged, &m_settings, &SettingsModel::setProvisoSource);
    connect(&m_settings, &SettingsModel::provisoSourceChanged, ComboTadashi, &QComboBox::setCurrentIndex);

    showRuleColour();
    connect(&m_settings, &SettingsModel::ruleColoursChanged, this, &SettingsPanel::showRuleColour);
    connect(CommandCol, &QPushButton::clicked, this, &SettingsPanel::chooseRuleColours);

    // The number is kept canonical as typed; the field shows its canonical form once editing ends.
    connect(TextTouroku, &QLineEdit::textChanged, &m_settings, &SettingsModel::setRegistrationNumber);
    connect(&m_settings, &SettingsModel::registrationNumberChanged, this, &SettingsPanel::showRegistrationNumber);
    // The field is made canonical only when editing ends, so typing is not rewritten mid-word.
    connect(TextTouroku, &QLineEdit::editingFinished, this, [this] {
        const QString canonical = CanonicalRegistrationNumber(TextTouroku->text());
        if (canonical != TextTouroku->text()) TextTouroku->setText(canonical);
        showRegistrationWarning();
    });
}

void SettingsPanel::bindFlag(QCheckBox *box, SettingFlag which)
{
    // The box is registered first so the showSetting below finds it.
    m_flagBoxes[which] = box;
    // The change connection is made after this first display, so loading the stored value does not
    // write it back to the model.
    showSetting(which, m_settings.flag(which));
    connect(box, &QCheckBox::stateChanged, this, [this, box, which] {
        const Qt::CheckState state = box->checkState();
        // The model stores 0 for unchecked, 1 for checked and 2 for partially checked.
        m_settings.setFlag(which, state == Qt::PartiallyChecked ? 2 : (state == Qt::Checked ? 1 : 0));
    });
}

void SettingsPanel::bindText(QLineEdit *edit, SettingText which)
{
    m_textEdits[which] = edit;
    // As with flags, the stored text is put in before the connection, so loading writes nothing
    // back.
    edit->setText(m_settings.text(which));
    connect(edit, &QLineEdit::textChanged, this, [this, which](const QString &text) { m_settings.setText(which, text); });
}

void SettingsPanel::showSetting(SettingFlag which, int value)
{
    if (const auto it = m_flagBoxes.find(which); it != m_flagBoxes.end())
        it->second->setCheckState(value == 2 ? Qt::PartiallyChecked : (value != 0 ? Qt::Checked : Qt::Unchecked));
}

void SettingsPanel::showSetting(SettingText which, const QString &text)
{
    if (const auto it = m_textEdits.find(which); it != m_textEdits.end()) {
        // Setting only changed text stops textChanged from writing the same value back and leaves
        // the cursor where the user is typing.
        if (it->second->text() != text)
            it->second->setText(text);
    } else if (which == SettingText::SlipKindNames && TextDenName->toPlainText() != text) {
        TextDenName->setPlainText(text);
    }
}

void SettingsPanel::showRegistrationNumber(const QString &number)
{
    // Canonical forms are compared, so the model's echo of the number being typed does not replace
    // the user's raw text; only a different number does.
    if (CanonicalRegistrationNumber(TextTouroku->text()) != number)
        TextTouroku->setText(number);
    showRegistrationWarning();
}

void SettingsPanel::showRegistrationWarning()
{
    // The warning is judged from the model's stored number, not the field's text; an empty warning
    // hides the label.
    const QString warning = RegistrationNumberWarning(m_settings.registrationNumber());
    LabelTourokuWarn->setToolTip(warning);
    LabelTourokuWarn->setVisible(!warning.isEmpty());
}

void SettingsPanel::showRuleColour()
{
    // The model keeps the colour in BGR order; it is converted before its name goes into the style
    // sheet.
    const QColor c = BgrColor(m_settings.ruleColour());
    // The object-name selector keeps the colour and border on CommandCol alone.
    CommandCol->setStyleSheet(QStringLiteral("QPushButton#CommandCol { background-color: %1; border: 1px solid #606060; }")
                                  .arg(c.name()));
}

void SettingsPanel::chooseRuleColours()
{
    const RuleColours current{m_settings.ruleColour(), m_settings.whiteRuleTextColour()};
    const std::optional<RuleColours> chosen = ChooseRuleColour(current, window());
    // A cancelled choice changes nothing and emits nothing.
    if (!chosen)
        return;
    m_settings.setRuleColours(chosen->rule, chosen->whiteRuleText);
    // The signal follows the model update, so listeners read the new colours.
    emit ruleColoursChosen();
}

void SettingsPanel::layOut(const QSize &inner)
{
    // The panel fills the given inner area from the origin; resizeEvent then places its parts.
    setGeometry(0, 0, inner.width(), inner.height());
}

void SettingsPanel::resizeEvent(QResizeEvent *event)
{
    const int w = event->size().width();
    const int h = event->size().height();
    PictureV2->setGeometry(0, 0, w, Mm(CaptionHeightMm));
    PictureV1->move(w - PictureV1->width(), 0);
    PictureV1->raise();
    const int bandHeight = PictureV2->height();
    // The body is centred across the width and in the height left under the band: with h = 600, a
    // 38 px band and a 427 px body it goes to (600 − 38 − 427) / 2 + 38 = 67 + 38 = 105.
    PictureV5->move((w - PictureV5->width()) / 2, (h - bandHeight - PictureV5->height()) / 2 + bandHeight);
}
