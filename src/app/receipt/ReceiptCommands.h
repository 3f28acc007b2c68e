#pragma once

#include "receipt/ReceiptDocument.h"

#include <QObject>

#include <functional>

class CommandTable;
class ReceiptWindow;
class PrintService;
class SealBox;
class SettingsModel;
class SlipEditor;

// The receipt's commands: the hand-over of the slip to the receipt window (the receipt button beside the
// slip's totals) and the receipt window's print button. The combined invoice hands its receipt over through
// ShowReceipt(ReceiptFromInvoice(...)).
class ReceiptCommands : public QObject
{
    Q_OBJECT

public:
    // receiptWindow gives the receipt window (made at its first use).
    ReceiptCommands(CommandTable &commands, SlipEditor &editor, const SettingsModel &settings,
                    PrintService &printing, SealBox &seal, std::function<ReceiptWindow &()> receiptWindow,
                    QObject *parent);

    // The slip's parties, grand total, proviso (as the settings choose it), date and totals rows go to the
    // receipt window, then ShowReceipt.
    void HandOverFromSlip();
    // Puts the hand-over into the receipt window, gives it the seal and the receipt colour and shows it
    // modally. With provisoSet false the receipt's proviso stays as it is.
    void ShowReceipt(const ReceiptHandOver &handOver, bool provisoSet = true);
    // The receipt window's print button: the printer dialog (copies box disabled); on start the receipt is
    // printed on the chosen printer and the document ended.
    void PrintReceiptCommand();

private:
    ReceiptWindow &window();

    SlipEditor &m_editor;
    const SettingsModel &m_settings;
    PrintService &m_printing;
    SealBox &m_seal;
    CommandTable &m_commands;
    std::function<ReceiptWindow &()> m_receiptWindow;
    bool m_wired = false;
};
