#pragma once

#include "receipt/ReceiptDocument.h"

#include <QDialog>
#include <QImage>

#include <array>

class HoverHighlighter;
class CommandButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The receipt window: an editable copy of the printed receipt (領収証). Created hidden at start-up, when it
// reads its settings file, and only hidden afterwards (the close box hides it), so its fields persist
// between openings. A hand-over fills it and shows it modally.
class ReceiptWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ReceiptWindow(QWidget *parent);

    // The captions by their slot in the receipt form (the rate captions by name; slot 0, the amount line,
    // is drawn only on paper, from the receipt's amount).
    static constexpr std::size_t FirstRateSlot = 14, SecondRateSlot = 15;
    std::array<QLabel *, 17> captions{};
    std::array<QLineEdit *, 10> partyLineEdits{}; // customer 0..4, issuer 5..9
    QLineEdit *amountEdit = nullptr;
    QLineEdit *provisoEdit = nullptr;
    QLineEdit *dateEdit = nullptr;
    QComboBox *amountPrefixCombo = nullptr; // "金", "￥" … before the amount
    QComboBox *amountSuffixCombo = nullptr; // "也", "-" … after it
    QComboBox *honorificCombo = nullptr;
    std::array<QLabel *, TotalsRowCount> baseFields{};
    std::array<QLabel *, TotalsRowCount> taxFields{};
    std::array<QLabel *, TotalsRowCount> grossFields{};
    QCheckBox *reducedPrintBox = nullptr;    // "縮小して印刷する"
    CommandButton *printButton = nullptr;    // print
    QLabel *sealLabel = nullptr;     // the seal
    QLabel *registrationLabel = nullptr;    // the issuer's registration number, under the issuer lines
    QWidget *titleBand = nullptr;      // the dark band across the top
    std::array<QWidget *, 2> panelBackdrops{}; // the white panel and its shadow
    HoverHighlighter *hover = nullptr;

    // ReadReceiptSettings / WriteReceiptSettings: the prefix, suffix and reduced-print switch in
    // "pelmR.ini". Writing happens only while the window is visible.
    void ReadReceiptSettings();
    void WriteReceiptSettings();

    // Puts a hand-over into the fields; with provisoSet false the proviso stays as it is.
    void applyHandOver(const ReceiptHandOver &handOver, bool provisoSet = true);
    // The seal picture (null = none), placed beside the issuer lines, which it narrows.
    void setSeal(const QImage &seal);
    QImage seal() const { return m_seal; }
    bool sealShown() const;
    // The receipt colour (&H00BBGGRR): labels and rules.
    void setReceiptColour(quint32 bgr);
    quint32 receiptColour() const { return m_colour; }

    // The receipt as the fields hold it now.
    ReceiptDocument document() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildBand();
    void buildFields();
    void buildTotals();
    void wireFields();
    QWidget *nextInEnterOrder(QObject *field) const;

    QImage m_seal;
    quint32 m_colour = 0x00C00000;
    bool m_reading = false;
};
