#pragma once

#include "core/SlipDocument.h"

#include <QColor>
#include <QWidget>

#include <array>

class CommandButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The slip sheet Picture1: an on-screen copy of the printed slip form. Every field stands at the
// millimetre position its text has on paper (without the 20 mm the printout adds to the table columns),
// in the typeface the printout uses. The sheet only shows fields; SlipSheetBinding connects them to the
// SlipEditor, which does all the work.
class SlipSheet : public QWidget
{
    Q_OBJECT

public:
    explicit SlipSheet(QWidget *parent);


    // Shows the rows and the totals block of a layout and sets the sheet's height (the form side of
    // SwitchRowLayout); twoRate shows the reduced-rate marks and the per-rate totals rows.
    void applyLayout(RowLayout layout, bool twoRate);
    RowLayout layout() const { return m_layout; }
    bool twoRate() const { return m_twoRate; }

    // ApplyRuleColour: the header band and the rules in the ruled-line colour; the header captions in
    // white, or in whiteRuleTextColor when the ruled-line colour is white (eco printing).
    void applyRuleColour(quint32 ruleColour, quint32 whiteRuleTextColor);
    quint32 ruleColour() const { return m_ruleColour; }

    // Header band and row fields.
    QWidget *Label5 = nullptr;
    std::array<QLabel *, 17> LabelQ{};
    std::array<QLabel *, SlipRowCount> LabelGNo{};
    std::array<QLineEdit *, SlipRowCount> TextHinmei{};
    std::array<QLineEdit *, SlipRowCount> TextSuu{};
    std::array<QLineEdit *, SlipRowCount> TextTanka{};
    std::array<QLineEdit *, SlipRowCount> TextKingaku{};
    std::array<QLineEdit *, SlipRowCount> TextBikou{};
    std::array<QCheckBox *, SlipRowCount> CheckZei{};

    // Totals, editable by hand like the printed form's boxes.
    std::array<QLineEdit *, TotalsRowCount> LabelShoukei{};
    std::array<QLineEdit *, TotalsRowCount> LabelZeikin{};
    std::array<QLineEdit *, TotalsRowCount> LabelGoukei{};
    std::array<QRadioButton *, 2> OptionZ{};

    // Party block, slip number, date, kind, honorific and message.
    std::array<QLineEdit *, PartyLineCount> Text1{};
    QLineEdit *TextUserNo = nullptr;
    QLineEdit *TextDay = nullptr;
    QComboBox *ComboDenpyou = nullptr;
    QComboBox *ComboKeisyou = nullptr;
    QPlainTextEdit *TextMss = nullptr;
    QLabel *Label3 = nullptr; // message caption "メッセージ"
    QLabel *LabelTouroku = nullptr; // the issuer's registration number, above the issuer lines

    // The party-record buttons CommandS(0) (save) and CommandS(1) (recall) beside the issuer block.
    std::array<QPushButton *, 2> CommandS{};
    // The images of the sheet: 6 postal code, 13 slip number, 14 date, 26 receipt.
    std::array<CommandButton *, 4> images() const { return {m_image6, m_image13, m_image14, m_image26}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildHeader();
    void buildParty();
    void buildRows();
    void buildTotals();
    void placeTotals();

    RowLayout m_layout = RowLayout::HalfSheet7;
    bool m_twoRate = true;
    quint32 m_ruleColour = 0x00C00000;
    quint32 m_whiteRuleTextColor = 0x606060;
    CommandButton *m_image6 = nullptr;
    CommandButton *m_image13 = nullptr;
    CommandButton *m_image14 = nullptr;
    CommandButton *m_image26 = nullptr;
};
