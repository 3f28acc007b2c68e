/*
 * Builds the settings panel and keeps it in step with SettingsModel in both directions. The
 * constructor lays out a caption band, a close band and a fixed-size body of group boxes in
 * millimetres, then limits the file-backed texts to CP932. bindToSettings then loads each widget
 * from the model, connects widget edits to model setters, and connects model change signals back
 * to the widgets. Check boxes and line edits are found by SettingFlag and SettingText through two
 * maps, which also answer flagBox and textField. resizeEvent stretches the caption band, pins the
 * close band to the right and centres the body below the band.
 */
#include "app/settings/SettingsPanel.h"

#include "app/slip/Cp932Guard.h"
#include "app/common/CommandButton.h"
#include "app/printing/RuleColourDialog.h"
#include "app/common/ScreenUnits.h"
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

// The body keeps this fixed size at any panel size. resizeEvent only moves it to the centre of the
// space below the caption band.
constexpr double BodyWidthMm = 186.0;
constexpr double BodyHeightMm = 113.0;
constexpr double CaptionHeightMm = 10.0;

// Every note is 4.2 mm high, so callers give only its place and width.
QLabel *note(const QString &text, QWidget *parent, double left, double top, double width)
{
    auto *label = new QLabel(text, parent);
    PlaceMm(label, left, top, width, 4.2);
    return label;
}

// Every check box is 4.6 mm high and is named, so it can be found by its object name.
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
    setObjectName(QStringLiteral("settingsPanel"));
    PaintBackground(this, BgrColor(0x00E0F0E0));

    m_captionBand = new QWidget(this);
    m_captionBand->setObjectName(QStringLiteral("captionBand"));
    PaintBackground(m_captionBand, BgrColor(0x00405020));
    auto *caption = new QLabel(QStringLiteral("　設　定"), m_captionBand);
    caption->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    PlaceMm(caption, 2.0, 1.0, 60.0, CaptionHeightMm - 2.0);

    m_closeBand = new QWidget(this);
    m_closeBand->setObjectName(QStringLiteral("closeBand"));
    PaintBackground(m_closeBand, BgrColor(0x00405020));
    // The close band has a fixed width and the caption height. resizeEvent only moves it to the
    // right edge.
    m_closeBand->resize(Mm(16.0), Mm(CaptionHeightMm));
    m_closeButton = new CommandButton(Command::CloseSettings, m_closeBand);
    QPalette light = m_closeButton->palette();
    light.setColor(QPalette::WindowText, Qt::white);
    m_closeButton->setPalette(light);
    PlaceMm(m_closeButton, 1.0, 0.3, 14.0, CaptionHeightMm - 0.6);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("settingsBody"));
    m_body->resize(Mm(BodyWidthMm), Mm(BodyHeightMm));

    // Frames 0 to 3 are print settings, slip names, registered products and other settings. The
    // qualified-invoice frame is made separately in buildQualifiedFrame.
    const QString titles[4] = {QStringLiteral("印刷設定"), QStringLiteral("伝票名登録"),
                               QStringLiteral("登録商品設定"), QStringLiteral("その他の設定")};
    for (std::size_t i = 0; i < 4; ++i) {
        m_frames[i] = new QGroupBox(titles[i], m_body);
        m_frames[i]->setObjectName(QStringLiteral("frame%1").arg(i));
    }
    PlaceMm(m_frames[0], 1.0, 1.0, 90.0, 60.0);
    PlaceMm(m_frames[1], 1.0, 63.0, 90.0, 20.0);
    PlaceMm(m_frames[2], 94.0, 1.0, 91.0, 70.0);
    PlaceMm(m_frames[3], 94.0, 73.0, 91.0, 38.0);

    buildPrintFrame();
    buildSlipNameFrame();
    buildCatalogueFrame();
    buildOtherFrame();
    buildQualifiedFrame();
    // Texts kept in the settings file accept only what CP932 can hold.
    GuardCp932(m_offsetEdits);
    GuardCp932(m_copyNameEdits);
    GuardCp932(m_slipKindNamesEdit);
    GuardCp932(m_registrationNumberEdit);
    // bindToSettings runs after every build step because it reads all the widget pointers. The
    // panel starts hidden.
    bindToSettings();
    hide();
}

void SettingsPanel::buildPrintFrame()
{
    QWidget *f = m_frames[0];
    note(QStringLiteral("印刷位置調節(mm)"), f, 3.0, 6.0, 40.0);
    const QString sides[2] = {QStringLiteral("上(-)下(+)"), QStringLiteral("左(-)右(+)")};
    // There are two offset fields, vertical first and horizontal second, set 40 mm apart. Both
    // start at 0 until bindText loads the model's text.
    for (std::size_t i = 0; i < 2; ++i) {
        note(sides[i], f, 5.0 + 40.0 * i, 11.0, 20.0);
        m_offsetEdits[i] = new QLineEdit(QStringLiteral("0"), f);
        m_offsetEdits[i]->setObjectName(QStringLiteral("offsetEdit%1").arg(i));
        PlaceMm(m_offsetEdits[i], 25.0 + 40.0 * i, 10.6, 14.0, 5.0);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        // The copy rows are 7 mm apart, at 18, 25 and 32 mm.
        const double top = 18.0 + 7.0 * i;
        // The copy number adds i to the full-width digit one, so the boxes read 控１, 控２ and 控３.
        m_copyBoxes[i] = box(QStringLiteral("控%1を印刷する").arg(QChar(u'１' + static_cast<char16_t>(i))),
                            QStringLiteral("copyBox%1").arg(i), f, 3.0, top, 34.0);
        note(QStringLiteral("伝票名"), f, 38.0, top, 12.0);
        m_copyNameEdits[i] = new QLineEdit(f);
        m_copyNameEdits[i]->setObjectName(QStringLiteral("copyNameEdit%1").arg(i));
        PlaceMm(m_copyNameEdits[i], 50.0, top - 0.2, 37.0, 5.0);
    }
    note(QStringLiteral("※空白の場合は　　○○○（控）"), f, 38.0, 38.5, 50.0);
    m_lineNumbersBox = box(QStringLiteral("行番号を印刷する"), QStringLiteral("lineNumbersBox"), f, 3.0, 45.0, 80.0);
    m_omitTelephoneBox = box(QStringLiteral("納品先情報最下行(電話番号)を印刷しない"), QStringLiteral("omitTelephoneBox"), f,
                      3.0, 51.5, 85.0);
}

void SettingsPanel::buildSlipNameFrame()
{
    QWidget *f = m_frames[1];
    m_slipKindNamesEdit = new QPlainTextEdit(f);
    m_slipKindNamesEdit->setObjectName(QStringLiteral("slipKindNamesEdit"));
    m_slipKindNamesEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    PlaceMm(m_slipKindNamesEdit, 3.0, 5.0, 72.0, 14.0);
    // The hint is placed again right after it is made, taller than a plain note, so that its two
    // wrapped lines fit.
    auto *hint = note(QStringLiteral("※改行で\n複数登録可能"), f, 76.0, 6.0, 13.0);
    hint->setWordWrap(true);
    PlaceMm(hint, 75.5, 5.0, 14.0, 12.0);
}

void SettingsPanel::buildCatalogueFrame()
{
    QWidget *f = m_frames[2];
    m_catalogueArea = new QWidget(f);
    m_catalogueArea->setObjectName(QStringLiteral("catalogueArea"));
    PlaceMm(m_catalogueArea, 2.0, 5.5, 87.0, 57.0);
    m_omitProductNumberBox = box(QStringLiteral("商品Noを商品名欄に転記しない"), QStringLiteral("omitProductNumberBox"), f, 3.0, 63.5, 85.0);
}

void SettingsPanel::buildOtherFrame()
{
    QWidget *f = m_frames[3];
    m_ruleColourButton = new QPushButton(f);
    m_ruleColourButton->setObjectName(QStringLiteral("ruleColourButton"));
    m_ruleColourButton->setToolTip(QStringLiteral("罫線の色"));
    PlaceMm(m_ruleColourButton, 3.0, 6.0, 10.0, 5.5);
    note(QStringLiteral("罫線の色"), f, 15.0, 6.6, 25.0);

    note(QStringLiteral("領収証の但し書き"), f, 42.0, 6.6, 28.0);
    m_provisoCombo = new QComboBox(f);
    m_provisoCombo->setObjectName(QStringLiteral("provisoCombo"));
    PlaceMm(m_provisoCombo, 42.0, 11.0, 46.0, 5.5);
    // The item order is the proviso source index. bindToSettings sets and reads the combo only by
    // index.
    m_provisoCombo->addItems({QStringLiteral("空欄"), QStringLiteral("1行目の品名"), QStringLiteral("伝票No."),
                            QStringLiteral("伝票No.＋日付")});

    // The base-amount rounding and plain printing have no box: the settings keep them as the file has them.
    m_roundTaxBox = box(QStringLiteral("消費税額の小数点以下を四捨五入(外税伝票時)"), QStringLiteral("roundTaxBox"), f,
                        3.0, 18.5, 86.0);
    m_sendSlipDataBox = box(QStringLiteral("Corvidなどへのデータ送信で伝票データも送る"), QStringLiteral("sendSlipDataBox"),
                        f, 3.0, 25.0, 86.0);
}

void SettingsPanel::buildQualifiedFrame()
{
    // This frame hangs from the body, not from one of the four frames, and sits below the
    // slip-name frame.
    m_qualifiedFrame = new QGroupBox(QStringLiteral("適格請求書・電子保存"), m_body);
    m_qualifiedFrame->setObjectName(QStringLiteral("qualifiedFrame"));
    PlaceMm(m_qualifiedFrame, 1.0, 84.0, 90.0, 28.0);
    QWidget *f = m_qualifiedFrame;
    note(QStringLiteral("登録番号"), f, 3.0, 6.0, 14.0);
    m_registrationNumberEdit = new QLineEdit(f);
    m_registrationNumberEdit->setObjectName(QStringLiteral("registrationNumberEdit"));
    m_registrationNumberEdit->setPlaceholderText(QStringLiteral("T1234567890123"));
    m_registrationNumberEdit->setToolTip(QStringLiteral("適格請求書発行事業者の登録番号（Tと13桁の数字）。空欄なら印刷しません。"));
    PlaceMm(m_registrationNumberEdit, 17.0, 5.4, 34.0, 5.0);
    m_registrationWarning = note(QStringLiteral("※番号を確認してください"), f, 52.0, 6.0, 37.0);
    m_registrationWarning->setObjectName(QStringLiteral("registrationWarning"));
    m_registrationWarning->setStyleSheet(QStringLiteral("color: #C00000;"));
    m_registrationWarning->hide();
    m_checkQualifiedBox = box(QStringLiteral("印刷前に適格請求書の記載事項を確認する"), QStringLiteral("checkQualifiedBox"), f,
                        3.0, 11.8, 85.0);
    // Shops that may issue a simplified invoice (retail, restaurants, taxis) leave out the addressee.
    m_simplifiedInvoiceBox = box(QStringLiteral("適格簡易請求書（宛名なし）として確認する"),
                               QStringLiteral("simplifiedInvoiceBox"), f, 8.0, 17.4, 80.0);
    m_simplifiedInvoiceBox->setToolTip(QStringLiteral("小売業・飲食店業・タクシー業などが発行できる適格簡易請求書では、"
                                                    "宛名を確認せず、税率ごとの消費税額か適用税率のどちらかがあれば足ります。"));
    // The connection is made before bindToSettings, so loading a checked state from the model also
    // updates the simplified box's enabled state.
    connect(m_checkQualifiedBox, &QCheckBox::toggled, m_simplifiedInvoiceBox, &QWidget::setEnabled);
    m_keepPdfsBox = box(QStringLiteral("発行した書類のPDFを電子保存する"), QStringLiteral("keepPdfsBox"), f, 3.0,
                      23.0, 85.0);
    m_keepPdfsBox->setToolTip(QStringLiteral("「PDFファイルに保存」で印刷した納品書・請求書・領収証を、"
                                           "データフォルダーの Pelmo_Data/電子保存 に読み取り専用で保存します。"));
}

void SettingsPanel::bindToSettings()
{
    // Each pair ties a box to its flag. bindFlag loads the model's value into the box before it
    // connects the box, so loading does not write back.
    const std::pair<QCheckBox *, SettingFlag> boxes[] = {
        {m_copyBoxes[0], SettingFlag::Copy1}, {m_copyBoxes[1], SettingFlag::Copy2},
        {m_copyBoxes[2], SettingFlag::Copy3}, {m_lineNumbersBox, SettingFlag::PrintLineNumbers},
        {m_omitTelephoneBox, SettingFlag::OmitTelephoneLine}, {m_omitProductNumberBox, SettingFlag::OmitProductNumber},
        {m_roundTaxBox, SettingFlag::RoundExclusiveTax}, {m_sendSlipDataBox, SettingFlag::SendSlipData},
        {m_checkQualifiedBox, SettingFlag::CheckQualified}, {m_simplifiedInvoiceBox, SettingFlag::SimplifiedInvoice},
        {m_keepPdfsBox, SettingFlag::KeepIssuedPdfs}};
    for (const auto &[box, which] : boxes)
        bindFlag(box, which);
    // The text fields are bound the same way, with each text loaded before its edit is connected.
    const std::pair<QLineEdit *, SettingText> edits[] = {
        {m_copyNameEdits[0], SettingText::Copy1Name}, {m_copyNameEdits[1], SettingText::Copy2Name},
        {m_copyNameEdits[2], SettingText::Copy3Name}, {m_offsetEdits[0], SettingText::VerticalOffset},
        {m_offsetEdits[1], SettingText::HorizontalOffset}};
    for (const auto &[edit, which] : edits)
        bindText(edit, which);
    // Model changes flow back to the widgets. A state or text already shown causes no new signal,
    // so a change that started in a widget ends here.
    connect(&m_settings, &SettingsModel::flagChanged, this,
            [this](SettingFlag which, int value) { showSetting(which, value); });
    connect(&m_settings, &SettingsModel::textChanged, this,
            [this](SettingText which, const QString &text) { showSetting(which, text); });

    // The slip-kind names are not in the text map. Their edit is loaded first and then connected,
    // so every edit writes the whole plain text back.
    m_slipKindNamesEdit->setPlainText(m_settings.text(SettingText::SlipKindNames));
    connect(m_slipKindNamesEdit, &QPlainTextEdit::textChanged, this,
            [this] { m_settings.setText(SettingText::SlipKindNames, m_slipKindNamesEdit->toPlainText()); });

    // Both directions are connected. Setting the index that is already current emits nothing, so
    // the round trip stops.
    m_provisoCombo->setCurrentIndex(m_settings.provisoSource());
    connect(m_provisoCombo, &QComboBox::currentIndexChanged, &m_settings, &SettingsModel::setProvisoSource);
    connect(&m_settings, &SettingsModel::provisoSourceChanged, m_provisoCombo, &QComboBox::setCurrentIndex);

    showRuleColour();
    connect(&m_settings, &SettingsModel::ruleColoursChanged, this, &SettingsPanel::showRuleColour);
    connect(m_ruleColourButton, &QPushButton::clicked, this, &SettingsPanel::chooseRuleColours);

    // The number is kept canonical as typed; the field shows its canonical form once editing ends.
    // While the number is typed the warning waits for the end of editing, as it always has.
    connect(m_registrationNumberEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        // m_typingNumber makes showRegistrationNumber ignore the model's echo of this edit, so the
        // text being typed is not replaced while the user types.
        m_typingNumber = true;
        m_settings.setRegistrationNumber(text);
        m_typingNumber = false;
    });
    connect(&m_settings, &SettingsModel::registrationNumberChanged, this, &SettingsPanel::showRegistrationNumber);
    // When editing ends, the field is set to its canonical form. That setText goes through
    // textChanged, so the model receives the canonical text too.
    connect(m_registrationNumberEdit, &QLineEdit::editingFinished, this, [this] {
        const QString canonical = CanonicalRegistrationNumber(m_registrationNumberEdit->text());
        if (canonical != m_registrationNumberEdit->text()) m_registrationNumberEdit->setText(canonical);
        showRegistrationWarning();
    });
}

void SettingsPanel::bindFlag(QCheckBox *box, SettingFlag which)
{
    // The box goes into the map before showSetting, because showSetting finds the box only through
    // the map.
    m_flagBoxes[which] = box;
    showSetting(which, m_settings.flag(which));
    connect(box, &QCheckBox::stateChanged, this, [this, box, which] {
        const Qt::CheckState state = box->checkState();
        // The three check states map to 0 for unchecked, 1 for checked and 2 for partially
        // checked.
        m_settings.setFlag(which, state == Qt::PartiallyChecked ? 2 : (state == Qt::Checked ? 1 : 0));
    });
}

void SettingsPanel::bindText(QLineEdit *edit, SettingText which)
{
    // The edit is registered and loaded before its connection exists, so loading does not write
    // the text back.
    m_textEdits[which] = edit;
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
        // Only a text that differs is set, so an edit's own change echoed back by the model does
        // not set the text again.
        if (it->second->text() != text)
            it->second->setText(text);
    } else if (which == SettingText::SlipKindNames && m_slipKindNamesEdit->toPlainText() != text) {
        m_slipKindNamesEdit->setPlainText(text);
    }
}

void SettingsPanel::showRegistrationNumber(const QString &number)
{
    // While the number is being typed, the model's echo is dropped and the warning is left as it
    // is.
    if (m_typingNumber)
        return;
    // The comparison uses canonical forms. A field whose text differs from the model only in form
    // is left as typed.
    if (CanonicalRegistrationNumber(m_registrationNumberEdit->text()) != number)
        m_registrationNumberEdit->setText(number);
    showRegistrationWarning();
}

void SettingsPanel::showRegistrationWarning()
{
    // An empty warning hides the label. Otherwise the label shows and carries the warning text as
    // its tool tip.
    const QString warning = RegistrationNumberWarning(m_settings.registrationNumber());
    m_registrationWarning->setToolTip(warning);
    m_registrationWarning->setVisible(!warning.isEmpty());
}

void SettingsPanel::showRuleColour()
{
    // The button's background shows the model's rule colour, taken as a BGR value.
    const QColor c = BgrColor(m_settings.ruleColour());
    m_ruleColourButton->setStyleSheet(QStringLiteral("QPushButton#ruleColourButton { background-color: %1; border: 1px solid #606060; }")
                                  .arg(c.name()));
}

void SettingsPanel::chooseRuleColours()
{
    const RuleColours current{m_settings.ruleColour(), m_settings.whiteRuleTextColour()};
    // An empty result means the dialog was cancelled, and the model is left unchanged.
    const std::optional<RuleColours> chosen = ChooseRuleColour(current, window());
    if (!chosen)
        return;
    // The model is updated first, so ruleColoursChosen is emitted after the colours are already
    // stored.
    m_settings.setRuleColours(chosen->rule, chosen->whiteRuleText);
    emit ruleColoursChosen();
}

QCheckBox *SettingsPanel::flagBox(SettingFlag which) const
{
    const auto it = m_flagBoxes.find(which);
    return it == m_flagBoxes.end() ? nullptr : it->second;
}

QLineEdit *SettingsPanel::textField(SettingText which) const
{
    const auto it = m_textEdits.find(which);
    return it == m_textEdits.end() ? nullptr : it->second;
}

std::vector<QWidget *> SettingsPanel::backgrounds() const
{
    // Returns seven widgets: the caption band, the close band, the body and the four frames.
    std::vector<QWidget *> all{m_captionBand, m_closeBand, m_body};
    all.insert(all.end(), m_frames.begin(), m_frames.end());
    return all;
}

void SettingsPanel::layOut(const QSize &inner)
{
    // The panel fills the given inner size from the parent's origin. resizeEvent then places the
    // children.
    setGeometry(0, 0, inner.width(), inner.height());
}

void SettingsPanel::resizeEvent(QResizeEvent *event)
{
    const int w = event->size().width();
    const int h = event->size().height();
    m_captionBand->setGeometry(0, 0, w, Mm(CaptionHeightMm));
    m_closeBand->move(w - m_closeBand->width(), 0);
    m_closeBand->raise();
    const int bandHeight = m_captionBand->height();
    // The body is centred across the width and in the space left under the band. For example, a
    // width of 800, a height of 500, a body of 700 by 400 and a band of 40 put the body at x 50
    // and y (500 − 40 − 400) / 2 + 40 = 70.
    m_body->move((w - m_body->width()) / 2, (h - bandHeight - m_body->height()) / 2 + bandHeight);
}
