/*
 * Registers the billing commands in the command table and carries them out. These are opening the
 * totals panel for the chosen slip's customer, handing its sums and selected slips to the invoice
 * window, and the invoice window's print, CSV and receipt actions. The constructor first gives the
 * invoice window the editor's tax rates and its reduced-rate caption, then adds each command with
 * its handler, and finally adds the invoice window's own buttons to the table. Each handler reads
 * the invoice back from the window's fields with invoice(), so what is printed, exported or turned
 * into a receipt is what the window shows at that moment.
 */
#include "app/billing/BillingCommands.h"

#include "app/billing/InvoiceWindow.h"
#include "app/receipt/ReceiptCommands.h"
#include "app/history/OpenPanel.h"
#include "app/slip/RegistrationLabel.h"
#include "app/common/ScreenUnits.h"
#include "app/printing/SealBox.h"
#include "app/history/SlipFileActions.h"
#include "app/printing/SlipPrintCommands.h"
#include "app/billing/TotalsPanel.h"
#include "app/printing/PrintService.h"
#include "settings/SettingsModel.h"
#include "app/common/CommandTable.h"
#include "app/history/DocumentGuard.h"
#include "core/Clock.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "export/IssuedEntries.h"
#include "parties/QualifiedCheck.h"
#include "invoice/InvoiceCsv.h"
#include "invoice/InvoiceHandOver.h"
#include "receipt/ReceiptDocument.h"
#include "print/forms/InvoicePrinter.h"
#include "print/surfaces/PageSurface.h"
#include "storage/SlipHistory.h"

#include <QLineEdit>
#include <QListWidget>

BillingCommands::BillingCommands(CommandTable &commands, SlipEditor &editor, SlipFileActions &slipFiles,
                                 DocumentGuard &guard, OpenPanel &openPanel, TotalsPanel &totalsPanel,
                                 InvoiceWindow &invoiceWindow, const SettingsModel &settings, PrintService &printing,
                                 const SlipPrintCommands &slipPrinting, SealBox &seal, ReceiptCommands &receipts,
                                 QObject *parent)
    : QObject(parent)
    , m_editor(editor)
    , m_slipFiles(slipFiles)
    , m_guard(guard)
    , m_openPanel(openPanel)
    , m_totals(totalsPanel)
    , m_invoice(invoiceWindow)
    , m_settings(settings)
    , m_printing(printing)
    , m_slipPrinting(slipPrinting)
    , m_seal(seal)
    , m_receipts(receipts)
{
    setObjectName(QStringLiteral("BillingCommands"));
    m_invoice.setTaxRates(editor.taxRates());
    m_invoice.RefreshReducedRateCaption();
    // Handlers that touch only the totals panel capture this pointer rather than this object.
    TotalsPanel *panel = &totalsPanel;
    commands.add({Command::OpenTotals, QStringLiteral("計算"), QStringLiteral("計算"), CommandPictures::sigma,
                  HoverArea::OpenPanel},
                 [this](const CommandTrigger &) { OpenTotals(); });
    commands.add({Command::CloseTotals, QStringLiteral("戻る"), QStringLiteral("戻る"), CommandPictures::backArrow,
                  HoverArea::TotalsPanel},
                 [panel](const CommandTrigger &) { panel->hide(); });
    // 次へ needs slips in the totals list.
    commands.add(CommandDescription(Command::HandOverToInvoice, QStringLiteral("次へ"), QStringLiteral("次へ"),
                                    CommandPictures::forwardArrow, HoverArea::TotalsPanel)
                     .enabledWhen([panel] { return panel->customerSlipList->count() > 0; }),
                 [this](const CommandTrigger &) { HandOverToInvoice(); });
    commands.add({Command::SelectAllSlips, QStringLiteral("全選択"), QString(), CommandPictures::checkedList,
                  HoverArea::TotalsPanel},
                 [panel](const CommandTrigger &) { panel->SelectAllSlips(); });
    commands.add({Command::ResetOwedAmount, QStringLiteral("0に戻す"), QString(), CommandPictures::zeroDisc,
                  HoverArea::TotalsPanel},
                 [panel](const CommandTrigger &) { panel->ResetOwedAmount(); });
    // The invoice window's buttons; the window has one highlight for its three buttons.
    commands.add({Command::PrintInvoice, QStringLiteral("印刷"), QStringLiteral("印刷"), CommandPictures::printing},
                 [this](const CommandTrigger &) { PrintInvoiceCommand(); });
    commands.add({Command::ExportInvoiceCsv, QStringLiteral("CSV"), QStringLiteral("CSV（エクセル）出力"),
                  CommandPictures::gridSheet},
                 [this](const CommandTrigger &) { ExportInvoiceCsvCommand(); });
    commands.add({Command::MakeInvoiceReceipt, QStringLiteral("領収証"), QString(), CommandPictures::sealedSlip},
                 [this](const CommandTrigger &) { ReceiptCommand(); });
    // The invoice window creates these buttons itself. Here they join the table that the print,
    // CSV and receipt commands were just added to.
    for (const auto &[command, button] : m_invoice.images())
        commands.addButton(button);
}

void BillingCommands::ReceiptCommand()
{
    // The invoice's parties, gross total, closing month and totals rows become a receipt; the receipt
    // window adds the seal and the receipt colour and is shown modally.
    const CombinedInvoice invoice = m_invoice.invoice();
    InvoiceReceiptSource source;
    source.Party = invoice.Party;
    source.Honorific = invoice.Honorific;
    // Index 2 is the last of the three totals rows, the one captioned 合計 in the invoice window's
    // breakdown, so its gross amount is the whole total.
    source.GrossTotal = invoice.Totals[2].Gross;
    source.ClosingMonth = invoice.Month;
    source.Totals = invoice.Totals;
    m_receipts.ShowReceipt(ReceiptFromInvoice(source));
}

void BillingCommands::OpenTotals()
{
    // The caption tells the guard which command is asking. If the chosen slip cannot be opened,
    // nothing else happens.
    if (!m_guard.openChosenSlip(QStringLiteral("計算"))) return;
    m_openPanel.hide();
    TotalsPanel *panel = &m_totals;
    const QWidget *window = panel->parentWidget();
    // The panel is centred in its parent. For example, an 800x600 window and a 567x423 panel give
    // (233/2, 177/2) = (116, 88) with integer division.
    panel->move((window->width() - panel->width()) / 2, (window->height() - panel->height()) / 2);
    // OpenTotalsPanel starts from a hidden panel and decides whether it ends up shown. Focus goes
    // to the slip list only if it did.
    panel->hide();
    const SlipHistory &history = *m_slipFiles.history();
    panel->OpenTotalsPanel(history.selectedName(), history.names(), history.folder());
    if (panel->isVisible()) panel->customerSlipList->setFocus(Qt::OtherFocusReason);
}

void BillingCommands::HandOverToInvoice(bool showModal)
{
    TotalsPanel &panel = m_totals;
    // This check also covers direct calls with showModal false, which bypass the command's enabled
    // check.
    if (panel.customerSlipList->count() == 0) return;
    m_invoice.setBandColour(BgrColor(m_settings.ruleColour()));
    CombinedInvoice invoice = m_invoice.invoice();
    InvoiceHandOverInput input;
    input.sums = panel.sums();
    input.owed = panel.owedAmountEdit->text();
    input.slipFolder = panel.slipFolder();
    input.selected = panel.selectedSlips();
    input.issuer = m_editor.document().Party;
    input.today = Today();
    input.rates = m_editor.taxRates();
    // The free function fills invoice from input. It returns the name of a slip file it could not
    // read, or an empty string when every file was read.
    const QString unreadable = ::HandOverToInvoice(invoice, input);
    m_invoice.showInvoice(invoice);
    RegistrationLabel::show(m_invoice.registrationLabel, m_settings.registrationNumber());
    m_seal.refreshFromFile();
    // When the seal box is not showing a seal, a null image hides the seal on the invoice.
    m_invoice.setSeal(m_seal.sealShown() ? m_seal.picture() : QImage());
    if (!unreadable.isEmpty())
        prompts().notify(QStringLiteral("ファイル ") + unreadable +
                         QStringLiteral(" を読み込めないため、明細はその前の伝票までです"));
    panel.hide();
    // The panel is hidden before the modal window opens. With showModal false, the window is
    // filled but stays hidden.
    if (showModal) m_invoice.exec();
}

void BillingCommands::PrintInvoiceCommand()
{
    // Cancelling the printer choice ends the command.
    if (!m_printing.choosePrinter()) return;
    const CombinedInvoice invoice = m_invoice.invoice();
    SlipPrintOptions slipOptions = m_slipPrinting.PrintOptions();
    // The invoice's seal is the slip's, as its file is now.
    if (!m_invoice.seal().isNull() && !slipOptions.seal.isNull())
        m_invoice.setSeal(slipOptions.seal);
    InvoicePrintOptions options = InvoicePrintOptionsFrom(slipOptions);
    SetInvoiceSeal(options, m_invoice.seal());
    const QString printed = Today().toString(QStringLiteral("yyyy/MM/dd"));
    // The same yyyy/MM/dd date string is the printed date in the qualified-invoice facts and in
    // the archive entry.
    if (!m_printing.confirmComplete(QualifiedFactsOfInvoice(invoice, printed, options.registrationNumber)))
        return; // 戻る: back to the invoice to complete it
    QString name = InvoiceCsvName(invoice, Today());
    // For example, "name.csv" becomes "name".
    name.chop(4); // the PDF is named after the invoice, as its CSV file is
    m_printing.print(
        name, [&](PageSurface &surface) { PrintInvoice(surface, invoice, options); },
        ArchiveEntryOfInvoice(invoice, printed));
}

void BillingCommands::ExportInvoiceCsvCommand()
{
    // A mutable copy is needed because the export rewrites some of its fields, and the rewritten
    // customer name is written back to the window.
    CombinedInvoice invoice = m_invoice.invoice();
    ExportInvoiceCsv(invoice, Today(), DesktopFolder());
    // The customer name shows its commas rewritten.
    m_invoice.partyLineEdits[PartyBlock::CustomerName]->setText(invoice.Party[PartyBlock::CustomerName]);
}
