#pragma once

#include "settings/SettingsModel.h"

#include <QWidget>

#include <array>
#include <map>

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

    QWidget *captionBand = nullptr; // caption band
    QWidget *closeBand = nullptr; // close band
    QWidget *body = nullptr; // body
    std::array<QGroupBox *, 4> frames{};
    CommandButton *closeButton = nullptr;

    // frames[0] "印刷設定"
    std::array<QLineEdit *, 2> offsetEdits{};
    std::array<QCheckBox *, 3> copyBoxes{};
    std::array<QLineEdit *, 3> copyNameEdits{};
    QCheckBox *lineNumbersBox = nullptr;
    QCheckBox *omitTelephoneBox = nullptr;
    // frames[1] "伝票名登録"
    QPlainTextEdit *slipKindNamesEdit = nullptr;
    // frames[2] "登録商品設定": the catalogue's own controls are added by the catalogue.
    QCheckBox *omitProductNumberBox = nullptr;
    QWidget *catalogueArea = nullptr;
    // frames[3] "その他の設定"
    QPushButton *ruleColourButton = nullptr;
    QComboBox *provisoCombo = nullptr;
    std::array<QCheckBox *, 2> roundingBoxes{}; // roundingBoxes[1] is never shown
    QCheckBox *sendSlipDataBox = nullptr;
    QCheckBox *plainPrintingBox = nullptr;        // hidden option, only kept in the settings file
    QComboBox *closingDayCombo = nullptr;         // 締日: 5日 … 25日, 末日 (the calendar month)
    QComboBox *qualifiedDocumentCombo = nullptr;  // 適格請求書として交付する書類: 納品書 or 合計請求書
    // qualifiedFrame "適格請求書・電子保存"
    QGroupBox *qualifiedFrame = nullptr;
    QLineEdit *registrationNumberEdit = nullptr;     // 登録番号, made canonical when editing ends
    QLabel *registrationWarning = nullptr;   // shown while the number fails its check digit
    QCheckBox *checkQualifiedBox = nullptr;   // check a qualified invoice before printing
    QCheckBox *simplifiedInvoiceBox = nullptr; // check as a simplified invoice: no addressee needed
    QCheckBox *keepPdfsBox = nullptr;     // keep every issued PDF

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

    SettingsModel &m_settings;
    std::map<SettingFlag, QCheckBox *> m_flagBoxes;
    std::map<SettingText, QLineEdit *> m_textEdits;
    bool m_typingNumber = false;
};
