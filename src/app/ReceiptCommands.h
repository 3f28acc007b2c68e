#pragma once

#include "receipt/ReceiptDocument.h"

#include <QObject>

class Form1;
class Form3;

// The receipt's commands in the main window: the hand-over of the slip to the receipt window (image 26
// beside the slip's totals) and the receipt window's print image. The combined invoice hands its receipt
// over through ShowReceipt(ReceiptFromInvoice(...)).
class ReceiptCommands : public QObject
{
    Q_OBJECT

public:
    explicit ReceiptCommands(Form1 &form);

    // Image 26: the slip's parties, grand total, proviso (by ComboTadashi), date and totals rows go to the
    // receipt window, then ShowReceipt.
    void HandOverFromSlip();
    // Puts the hand-over into the receipt window, gives it the main window's seal and the receipt colour
    // and shows it modally. With provisoSet false the receipt's proviso stays as it is.
    void ShowReceipt(const ReceiptHandOver &handOver, bool provisoSet = true);
    // The receipt window's print image: the print dialog (copies box disabled); on start the receipt is
    // printed on the chosen printer and the document ended.
    void PrintReceiptCommand();

private:
    Form3 &form3();

    Form1 &m_form;
    bool m_wired = false;
};
