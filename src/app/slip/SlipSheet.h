#pragma once

#include "core/SlipDocument.h"

#include <QColor>
#include <QWidget>

#include <array>

class CommandButton;

// The faces the typeface marker switches to: customer lines and messages take the issuer's face, rows and
// amounts the slip kind's.
struct SwitchedFaces
{
    QString issuer;
    QString kind;
};
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The slip sheet slipSheet: an on-screen copy of the printed slip form. Every field stands at the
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

    // The typeface marker: the faces of the issuer lines and of the slip kind, and switching the sheet's
    // customer lines, message, rows and totals to them.
    SwitchedFaces markerFaces() const;
    void switchFaces(const SwitchedFaces &faces);

    // Header band and row fields.
    QWidget *headerBand = nullptr;
    std::array<QLabel *, 17> captions{};
    std::array<QLabel *, SlipRowCount> rowNumberLabels{};
    std::array<QLineEdit *, SlipRowCount> productNameEdits{};
    std::array<QLineEdit *, SlipRowCount> quantityEdits{};
    std::array<QLineEdit *, SlipRowCount> unitPriceEdits{};
    std::array<QLineEdit *, SlipRowCount> amountFieldEdits{};
    std::array<QLineEdit *, SlipRowCount> remarksEdits{};
    std::array<QCheckBox *, SlipRowCount> reducedRateBoxes{};

    // Totals, editable by hand like the printed form's boxes.
    std::array<QLineEdit *, TotalsRowCount> baseFields{};
    std::array<QLineEdit *, TotalsRowCount> taxFields{};
    std::array<QLineEdit *, TotalsRowCount> grossFields{};
    std::array<QRadioButton *, 2> taxModeButtons{};

    // Party block, slip number, date, kind, honorific and message.
    std::array<QLineEdit *, PartyLineCount> partyLineEdits{};
    QLineEdit *slipNumberEdit = nullptr;
    QLineEdit *slipDateEdit = nullptr;
    QComboBox *slipKindCombo = nullptr;
    QComboBox *honorificCombo = nullptr;
    QPlainTextEdit *messageEdit = nullptr;
    QLabel *messageCaption = nullptr; // message caption "メッセージ"
    QLabel *registrationLabel = nullptr; // the issuer's registration number, above the issuer lines

    // The party-record buttons (save, recall) beside the issuer block.
    std::array<QPushButton *, 2> recordButtons{};
    // The images of the sheet: 6 postal code, 13 slip number, 14 date, 26 receipt.
    std::array<CommandButton *, 4> images() const { return {m_postalCodeButton, m_slipNumberButton, m_todayButton, m_receiptButton}; }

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
    CommandButton *m_postalCodeButton = nullptr;
    CommandButton *m_slipNumberButton = nullptr;
    CommandButton *m_todayButton = nullptr;
    CommandButton *m_receiptButton = nullptr;
};
