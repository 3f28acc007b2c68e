#pragma once

#include "totals/SlipTotals.h"

#include <QObject>
#include <QString>

#include <array>

class SlipEditor;
struct SettingsFile;

// The switches of the settings. Each keeps 0, 1 or 2 as the settings file does (a check box's state:
// unticked, ticked, greyed) so that the file round-trips byte for byte. What a value means is decided here
// once, for the window and pelmo-batch alike: any value but 0 counts as on. A greyed box still shows its
// tick, the window has always treated it as ticked, and the printed copies already did; reading 2 as off in
// one face and on in the other is how the two came to print different tax.
enum class SettingFlag {
    Copy1,             // 控１を印刷する
    Copy2,             // 控２を印刷する
    Copy3,             // 控３を印刷する
    PrintLineNumbers,  // 行番号を印刷する
    OmitTelephoneLine, // 納品先情報最下行(電話番号)を印刷しない
    OmitProductNumber, // 商品Noを商品名欄に転記しない
    RoundExclusiveTax, // 消費税額の小数点以下を四捨五入(外税伝票時)
    RoundBase,         // kept in the settings file only; never shown
    SendSlipData,      // the slip's data goes with a hand-over to the address book
    PlainPrinting,     // カラフル印刷しない: kept in the settings file only; never shown
    CheckQualified,    // 印刷前に適格請求書の記載事項を確認する
    SimplifiedInvoice, // 適格簡易請求書（宛名なし）として確認する
    KeepIssuedPdfs,    // 発行した書類のPDFを電子保存する
    PrintSlipNumberList, // 対象伝票Noのリストも印刷する: kept in the settings file only; never shown
};
constexpr int SettingFlagCount = 14;

// The texts of the settings.
enum class SettingText {
    Copy1Name,        // the names printed on the copies; empty prints "（控）" after the slip kind
    Copy2Name,
    Copy3Name,
    VerticalOffset,   // 印刷位置調節 上(-)下(+), millimetres as typed
    HorizontalOffset, // 印刷位置調節 左(-)右(+)
    SlipKindNames,    // 伝票名登録: one registered slip kind per line ("\n")
};
constexpr int SettingTextCount = 6;

// The settings of the program that are not part of a slip: what the settings panel edits, what the
// print, receipt and exchange commands read, and what the settings file keeps. The panel and the
// toolbar's copy boxes show it; nothing else holds a setting.
class SettingsModel : public QObject
{
    Q_OBJECT

public:
    explicit SettingsModel(QObject *parent = nullptr);

    int flag(SettingFlag which) const { return m_flags[index(which)]; }
    bool isOn(SettingFlag which) const { return flag(which) != 0; }
    // A copy switched on switches on the copies before it; one switched off switches off those after it.
    void setFlag(SettingFlag which, int value);
    void setOn(SettingFlag which, bool on);

    QString text(SettingText which) const { return m_texts[index(which)]; }
    void setText(SettingText which, const QString &text);

    // Copy i (0..2) of the slip, and the name it prints under.
    bool copy(int i) const { return isOn(copyFlag(i)); }
    QString copyName(int i) const { return text(static_cast<SettingText>(i)); }
    static SettingFlag copyFlag(int i) { return static_cast<SettingFlag>(i); }

    // The ruled-line colour &H00BBGGRR, and the colour that stands in for white rules on screen and in
    // the printed header (eco printing).
    quint32 ruleColour() const { return m_ruleColour; }
    quint32 whiteRuleTextColour() const { return m_whiteRuleTextColour; }
    void setRuleColours(quint32 rule, quint32 whiteRuleText);

    // Where the receipt's proviso comes from: 0 empty, 1 the first product name, 2 the slip number,
    // 3 the slip number and date (-1 none chosen).
    int provisoSource() const { return m_provisoSource; }
    void setProvisoSource(int source);

    // The issuer's registration number, canonical ("T" and 13 digits), empty when none.
    QString registrationNumber() const { return m_registrationNumber; }
    void setRegistrationNumber(const QString &number);

    // The closing day (締日) of the billing period: 5, 10, 15, 20 or 25, or MonthEndClosing (0, 末日: the
    // calendar month).
    int closingDay() const { return m_closingDay; }
    void setClosingDay(int day);

    // 適格請求書として交付する書類: the slips (納品書) or the combined invoice (合計請求書).
    InvoiceTaxBasis qualifiedDocument() const { return m_qualifiedDocument; }
    void setQualifiedDocument(InvoiceTaxBasis basis);

    // The rounding of the exclusive tax, which the slip editor's calculation follows (RoundBase is only kept).
    void applyTaxRounding(SlipEditor &editor) const;

    // The settings file's lines that hold these settings, both ways.
    void readFrom(const SettingsFile &file);
    void writeTo(SettingsFile &file) const;

signals:
    void flagChanged(SettingFlag which, int value);
    void textChanged(SettingText which, const QString &text);
    void ruleColoursChanged();
    void provisoSourceChanged(int source);
    void registrationNumberChanged(const QString &number);
    void closingDayChanged(int day);
    void qualifiedDocumentChanged(InvoiceTaxBasis basis);

private:
    static std::size_t index(SettingFlag which) { return static_cast<std::size_t>(which); }
    static std::size_t index(SettingText which) { return static_cast<std::size_t>(which); }
    void store(SettingFlag which, int value);
    void keepCopiesInOrder(int changed);

    std::array<int, SettingFlagCount> m_flags{};
    std::array<QString, SettingTextCount> m_texts{};
    quint32 m_ruleColour = 0x00C00000;
    quint32 m_whiteRuleTextColour = 0x00606060;
    int m_provisoSource = 0;
    QString m_registrationNumber;
    int m_closingDay = 0;
    InvoiceTaxBasis m_qualifiedDocument = InvoiceTaxBasis::Slips;
};
