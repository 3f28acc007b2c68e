#pragma once

#include <QObject>

class CommandTable;
class DocumentGuard;
class InvoiceWindow;
class OpenPanel;
class PrintService;
class ReceiptCommands;
class SealBox;
class SettingsModel;
class SlipEditor;
class SlipFileActions;
class SlipPrintCommands;
class TotalsPanel;

// The billing commands: 計算 of the open panel, the totals panel's back, next (the hand-over to the invoice
// window), select all and reset of the owed amount, and the invoice window's print, CSV output and receipt.
class BillingCommands : public QObject
{
    Q_OBJECT

public:
    BillingCommands(CommandTable &commands, SlipEditor &editor, SlipFileActions &slipFiles, DocumentGuard &guard,
                    OpenPanel &openPanel, TotalsPanel &totalsPanel, InvoiceWindow &invoiceWindow,
                    const SettingsModel &settings, PrintService &printing, const SlipPrintCommands &slipPrinting,
                    SealBox &seal, ReceiptCommands &receipts, QObject *parent);

    // 計算: opens the selected slip, then the totals panel over its customer's slips.
    void OpenTotals();
    // 次へ: the totals, customer, issuer and seal to the invoice window, which is then shown modally
    // (nothing when the totals list is empty). showModal false fills the window without showing it.
    void HandOverToInvoice(bool showModal = true);
    // The invoice window's print: the printer dialog, then the invoice and its detail list.
    void PrintInvoiceCommand();
    // The invoice window's CSV output.
    void ExportInvoiceCsvCommand();
    // The invoice window's receipt: the invoice becomes a receipt in the receipt window.
    void ReceiptCommand();

private:
    SlipEditor &m_editor;
    SlipFileActions &m_slipFiles;
    DocumentGuard &m_guard;
    OpenPanel &m_openPanel;
    TotalsPanel &m_totals;
    InvoiceWindow &m_invoice;
    const SettingsModel &m_settings;
    PrintService &m_printing;
    const SlipPrintCommands &m_slipPrinting;
    SealBox &m_seal;
    ReceiptCommands &m_receipts;
};
