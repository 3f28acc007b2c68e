#pragma once

#include "settings/SettingsModel.h"

#include <QWidget>

#include <array>
#include <map>
#include <vector>

class CommandButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class SlipEditor;

// The settings panel, which covers the whole main window: a dark caption band, the close band with its
// 閉じる button, and the body with the frames of the settings.
class SettingsPanel : public QWidget
{
    Q_OBJECT

public:
    // The panel shows and edits the settings; the rounding switches are the slip editor's as well.
    SettingsPanel(SettingsModel &settings, QWidget *parent);

    // Settings panel layout: the panel takes the given size, the caption band its width, the close band
    // sits at the right, the body is centred below the caption band.
    void layOut(const QSize &inner);

    CommandButton *closeButton() const { return m_closeButton; }
    // Where the catalogue puts its own controls, in the frame "登録商品設定".
    QWidget *catalogueArea() const { return m_catalogueArea; }
    QWidget *body() const { return m_body; }
    // The bands, the body and the frames: moving over them hides the hover highlight.
    std::vector<QWidget *> backgrounds() const;

    // The fields by the setting they edit (nullptr for a setting without a field on the panel: the
    // base-amount rounding and plain printing are kept only in the settings file).
    QCheckBox *flagBox(SettingFlag which) const;
    QLineEdit *textField(SettingText which) const;
    QPlainTextEdit *slipKindNamesField() const { return m_slipKindNamesEdit; }
    QComboBox *provisoChoice() const { return m_provisoCombo; }
    QPushButton *ruleColourButton() const { return m_ruleColourButton; }
    QLineEdit *registrationNumberField() const { return m_registrationNumberEdit; }
    // Shown while the registration number fails its check digit.
    QLabel *registrationWarning() const { return m_registrationWarning; }

signals:
    // New ruled-line colours were chosen in the colour dialog (the settings hold them already).
    void ruleColoursChosen();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildPrintFrame();
    void buildSlipNameFrame();
    void buildCatalogueFrame();
    void buildOtherFrame();
    void buildQualifiedFrame();
    void bindToSettings();
    void bindFlag(QCheckBox *box, SettingFlag which);
    void bindText(QLineEdit *edit, SettingText which);
    void showSetting(SettingFlag which, int value);
    void showSetting(SettingText which, const QString &text);
    void showRuleColour();
    void showRegistrationNumber(const QString &number);
    void showRegistrationWarning();
    void chooseRuleColours();

    QWidget *m_captionBand = nullptr;
    QWidget *m_closeBand = nullptr;
    QWidget *m_body = nullptr;
    std::array<QGroupBox *, 4> m_frames{};
    CommandButton *m_closeButton = nullptr;
    // m_frames[0] "印刷設定"
    std::array<QLineEdit *, 2> m_offsetEdits{};
    std::array<QCheckBox *, 3> m_copyBoxes{};
    std::array<QLineEdit *, 3> m_copyNameEdits{};
    QCheckBox *m_lineNumbersBox = nullptr;
    QCheckBox *m_omitTelephoneBox = nullptr;
    // m_frames[1] "伝票名登録"
    QPlainTextEdit *m_slipKindNamesEdit = nullptr;
    // m_frames[2] "登録商品設定"
    QCheckBox *m_omitProductNumberBox = nullptr;
    QWidget *m_catalogueArea = nullptr;
    // m_frames[3] "その他の設定"
    QPushButton *m_ruleColourButton = nullptr;
    QComboBox *m_provisoCombo = nullptr;
    QCheckBox *m_roundTaxBox = nullptr;
    QCheckBox *m_sendSlipDataBox = nullptr;
    // "適格請求書・電子保存"
    QGroupBox *m_qualifiedFrame = nullptr;
    QLineEdit *m_registrationNumberEdit = nullptr; // made canonical when editing ends
    QLabel *m_registrationWarning = nullptr;
    QCheckBox *m_checkQualifiedBox = nullptr;    // check a qualified invoice before printing
    QCheckBox *m_simplifiedInvoiceBox = nullptr; // check as a simplified invoice: no addressee needed
    QCheckBox *m_keepPdfsBox = nullptr;          // keep every issued PDF

    SettingsModel &m_settings;
    std::map<SettingFlag, QCheckBox *> m_flagBoxes;
    std::map<SettingText, QLineEdit *> m_textEdits;
    bool m_typingNumber = false;
};
