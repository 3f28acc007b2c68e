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

// The columns of a slip row and of a totals row, for SlipSheet::rowField and totalsField.
enum class RowField { ProductName, Quantity, UnitPrice, Amount, Remarks };
enum class TotalsField { Base, Tax, Gross };

// The slip sheet: an on-screen copy of the printed slip form. Every field stands at the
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

    // The fields by role; others reach them only through these (the binding to the editor, the keyboard
    // entry, the printout's captions, the window's focus and fonts).
    QLineEdit *partyField(int line) const { return m_partyLineEdits[at(line)]; } // customer 0..4, issuer 5..9
    QLineEdit *numberField() const { return m_slipNumberEdit; }
    QLineEdit *dateField() const { return m_slipDateEdit; }
    QComboBox *kindField() const { return m_slipKindCombo; }
    QComboBox *honorificField() const { return m_honorificCombo; }
    QPlainTextEdit *messageField() const { return m_messageEdit; }
    QLineEdit *rowField(RowField field, int row) const;
    QCheckBox *reducedRateBox(int row) const { return m_reducedRateBoxes[at(row)]; }
    QLabel *rowNumberLabel(int row) const { return m_rowNumberLabels[at(row)]; }
    // Totals, editable by hand like the printed form's boxes.
    QLineEdit *totalsField(TotalsField field, int row) const;
    QRadioButton *taxModeButton(int i) const { return m_taxModeButtons[at(i)]; } // 0 外税, 1 内税
    // The captions by their slot (SlipSlot); nullptr for a slot the sheet does not show.
    static constexpr std::size_t CaptionCount = 17;
    QLabel *caption(std::size_t slot) const { return slot < CaptionCount ? m_captions[slot] : nullptr; }
    QLabel *messageCaption() const { return m_messageCaption; } // "メッセージ"
    QLabel *registrationLabel() const { return m_registrationLabel; } // above the issuer lines
    QWidget *headerBand() const { return m_headerBand; }
    // The party-record buttons (0 save, 1 recall) beside the issuer block.
    QPushButton *recordButton(int i) const { return m_recordButtons[at(i)]; }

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

    static std::size_t at(int i) { return static_cast<std::size_t>(i); }

    QWidget *m_headerBand = nullptr;
    std::array<QLabel *, CaptionCount> m_captions{};
    std::array<QLabel *, SlipRowCount> m_rowNumberLabels{};
    std::array<QLineEdit *, SlipRowCount> m_productNameEdits{};
    std::array<QLineEdit *, SlipRowCount> m_quantityEdits{};
    std::array<QLineEdit *, SlipRowCount> m_unitPriceEdits{};
    std::array<QLineEdit *, SlipRowCount> m_amountFieldEdits{};
    std::array<QLineEdit *, SlipRowCount> m_remarksEdits{};
    std::array<QCheckBox *, SlipRowCount> m_reducedRateBoxes{};
    std::array<QLineEdit *, TotalsRowCount> m_baseFields{};
    std::array<QLineEdit *, TotalsRowCount> m_taxFields{};
    std::array<QLineEdit *, TotalsRowCount> m_grossFields{};
    std::array<QRadioButton *, 2> m_taxModeButtons{};
    std::array<QLineEdit *, PartyLineCount> m_partyLineEdits{};
    QLineEdit *m_slipNumberEdit = nullptr;
    QLineEdit *m_slipDateEdit = nullptr;
    QComboBox *m_slipKindCombo = nullptr;
    QComboBox *m_honorificCombo = nullptr;
    QPlainTextEdit *m_messageEdit = nullptr;
    QLabel *m_messageCaption = nullptr;
    QLabel *m_registrationLabel = nullptr;
    std::array<QPushButton *, 2> m_recordButtons{};

    RowLayout m_layout = RowLayout::HalfSheet7;
    bool m_twoRate = true;
    quint32 m_ruleColour = 0x00C00000;
    quint32 m_whiteRuleTextColor = 0x606060;
    CommandButton *m_postalCodeButton = nullptr;
    CommandButton *m_slipNumberButton = nullptr;
    CommandButton *m_todayButton = nullptr;
    CommandButton *m_receiptButton = nullptr;
};
