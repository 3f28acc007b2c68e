#pragma once

#include "app/common/Command.h"
#include "app/slip/SlipSheet.h"

#include "core/SlipDocument.h"
#include "invoice/CombinedInvoice.h"

#include <QDialog>
#include <QImage>

#include <array>
#include <map>

class HoverHighlighter;
class CommandButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QTableWidget;

// The combined invoice window. It is created hidden at start-up, so the settings file and the label file
// can fill its fields, and only hidden afterwards (closing it hides it), so its fields persist between
// openings. Its buttons: print, CSV output, receipt.
class InvoiceWindow : public QDialog
{
    Q_OBJECT

public:
    explicit InvoiceWindow(QWidget *parent);

    // The window shows the invoice form from this many millimetres below the form's top.
    static constexpr double FormLift = 10.0;

    std::array<QLabel *, InvoiceLabelCount> captions{}; // 0..3 amount captions, 5 締分, 6 〒, 7..9 columns,
                                                      // 10 reduced-rate caption, 14..16 rate captions
    std::array<QLineEdit *, 10> partyLineEdits{};              // customer 0..4, issuer 5..9
    std::array<QLineEdit *, 4> amountEdits{}; // carried forward, purchases, of which tax, amount billed
    std::array<QLabel *, 3> baseFields{};
    std::array<QLabel *, 3> taxFields{};
    std::array<QLabel *, 3> grossFields{};
    QComboBox *honorificCombo = nullptr;
    QComboBox *closingMonthCombo = nullptr;         // the closing month
    QLineEdit *titleEdit = nullptr;    // the invoice title
    QPlainTextEdit *messageEdit = nullptr;   // the invoice message
    QPlainTextEdit *slipNumberListEdit = nullptr;  // list of slip numbers
    QTableWidget *detailTable = nullptr; // the detail grid
    QWidget *headerBand = nullptr;           // header band in the ruled-line colour
    QLabel *sealLabel = nullptr;       // the issuer's seal
    QLabel *registrationLabel = nullptr;      // the issuer's registration number, right of the issuer lines

    // The invoice as the window shows it, and back. Title and message are fields like the others.
    CombinedInvoice invoice() const;
    void showInvoice(const CombinedInvoice &invoice);
    // The grid rows of the invoice, with the header row and the column widths.
    void FillInvoiceDetails(const QList<InvoiceDetailRow> &rows);

    // Amount billed = carried forward + purchases, on every change of the first three amounts.
    void RecalcBilledAmount();
    // The reduced-rate caption from the closing month and today's date.
    void RefreshReducedRateCaption();
    void setTaxRates(const TaxRates &rates) { m_rates = rates; }
    // The seal picture, placed beside the issuer lines; a null picture hides it.
    void setSeal(const QImage &seal);
    QImage seal() const { return m_seal; }
    // The typeface marker: the customer lines and the message in the issuer's face, the amounts and the
    // detail grid in the slip kind's.
    void switchFaces(const SwitchedFaces &faces);
    // The header band and the grid's header row in the ruled-line colour.
    void setBandColour(const QColor &colour);

    HoverHighlighter *hover() const { return m_hover; }
    // The window's command buttons (print, CSV, receipt), for the command table.
    const std::map<Command, CommandButton *> &images() const { return m_images; }
    // The form's designed size; the window shows as much of it as the screen holds and scrolls the rest.
    QSize fullSize() const;
    QScrollArea *pageScroll() const { return m_scroll; }
    // Sizes the window to the whole form, or to the screen's free area when that is smaller.
    void fitToScreen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildScrollingPage();
    void buildHeading();
    void buildParties();
    void buildAmounts();
    void buildDetailTable();
    void buildMessage();
    void buildImages();
    void guardTextFields();
    void followFocus();
    void wireBehaviour();
    QWidget *nextInEnterOrder(QWidget *from) const;

    QScrollArea *m_scroll = nullptr;
    QWidget *m_page = nullptr; // the form at its designed size, inside m_scroll
    TaxRates m_rates;
    QImage m_seal;
    HoverHighlighter *m_hover = nullptr;
    std::map<Command, CommandButton *> m_images;
};
