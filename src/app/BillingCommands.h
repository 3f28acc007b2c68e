#pragma once

#include <QObject>

class Form1;
class Form2;

// The billing commands of the main window and the invoice window: "計算" of the open panel (image 21), the
// totals panel's images 22 back, 23 next (the hand-over to the invoice window), 24 select all and 25 reset
// the owed amount, and the invoice window's print (11) and CSV output (17).
class BillingCommands : public QObject
{
    Q_OBJECT

public:
    // Installs the commands; the invoice window must exist.
    explicit BillingCommands(Form1 &form);

    // Image 21: opens the selected slip, then the totals panel over its customer's slips.
    void OpenTotals();
    // Image 23: the totals, customer, issuer and seal to the invoice window, which is then shown modally
    // (nothing when the totals list is empty). showModal false fills the window without showing it.
    void HandOverToInvoice(bool showModal = true);
    // Image 11 of the invoice window: the print dialog, then the invoice and its detail list.
    void PrintInvoiceCommand();
    // Image 17 of the invoice window.
    void ExportInvoiceCsvCommand();
    // Image 26 of the invoice window: the invoice becomes a receipt in the receipt window.
    void ReceiptCommand();

private:
    Form1 &m_form;
    Form2 &m_invoice;
};
