/*
 * Connects the main window's totals panel to the invoice window. The constructor registers the
 * panel's commands on the main window and sends the invoice window's commandClicked to print, CSV
 * export or receipt. The usual path is OpenTotals, which fills the totals panel from the slip
 * history, and then HandOverToInvoice, which builds a CombinedInvoice from the panel's sums and
 * selection and shows it. Printing, exporting and making a receipt each read the invoice back from
 * the invoice window, so they act on what it currently shows. m_invoice is the form's form2 and
 * must exist before construction.
 */
#include "app/BillingCommands.h"

#include "app/Form1.h"
#include "app/Form2.h"
#include "app/FormPrt.h"
#include "app/HistoryPanel.h"
#include "app/ReceiptCommands.h"
#include "app/OpenPanel.h"
#include "app/QualifiedPrinting.h"
#include "app/RegistrationLabel.h"
#include "app/ScreenUnits.h"
#include "app/SealBox.h"
#include "app/SettingsPanel.h"
#include "app/SlipFileActions.h"
#include "app/SlipPrintCommands.h"
#include "app/TotalsPanel.h"
#include "core/Clock.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "export/IssuedEntries.h"
#include "parties/QualifiedCheck.h"
#include "invoice/InvoiceCsv.h"
#include "invoice/InvoiceHandOver.h"
#include "platform/Printers.h"
#include "receipt/ReceiptDocument.h"
#include "print/forms/InvoicePrinter.h"
#include "print/surfaces/PageSurface.h"
#include "storage/SlipHistory.h"

#include <QLineEdit>
#include <QListWidget>

BillingCommands::BillingCommands(Form1 &form) : QObject(&form), m_form(form), m_invoice(*form.form2)
{
    setObjectName(QStringLiteral("BillingCommands"));
    // The editor's tax rates are copied once here, and the reduced-rate caption is then refreshed
    // from them.
    m_invoice.setTaxRates(form.editor().taxRates());
    m_invoice.RefreshReducedRateCaption();
    TotalsPanel *panel = form.PictureGD;
    form.setCommand(Command::OpenTotals, [this](Qt::KeyboardModifiers) { OpenTotals(); });
    // Close, select all and reset capture the panel pointer and act on the panel directly.
    form.setCommand(Command::CloseTotals, [panel](Qt::KeyboardModifiers) { panel->hide(); });
    form.setCommand(Command::HandOverToInvoice, [this](Qt::KeyboardModifiers) { HandOverToInvoice(); });
    form.setCommand(Command::SelectAllSlips, [panel](Qt::KeyboardModifiers) { panel->SelectAllSlips(); });
    form.setCommand(Command::ResetOwedAmount, [panel](Qt::KeyboardModifiers) { panel->ResetOwedAmount(); });
    connect(&m_invoice, &Form2::commandClicked, this, [this](Command command) {
        if (command == Command::Print)
            PrintInvoiceCommand();
        else if (command == Command::ExportCsv)
            ExportInvoiceCsvCommand();
        else if (command == Command::MakeReceipt)
            ReceiptCommand();
    });
}

void BillingCommands::ReceiptCommand()
{
    // The invoice's parties, gross total, closing month and totals rows become a receipt; the receipt
    // window adds the main window's seal and the receipt colour and is shown modally.
    const CombinedInvoice invoice = m_invoice.invoice();
    InvoiceReceiptSource source;
    source.Party = invoice.Party;
    source.Honorific = invoice.Honorific;
    // Index 2 of the totals rows supplies the receipt's gross amount.
    source.GrossTotal = invoice.Totals[2].Gross;
    source.ClosingMonth = invoice.Month;
    source.Totals = invoice.Totals;
    m_form.receiptCommands->ShowReceipt(ReceiptFromInvoice(source));
}

void BillingCommands::OpenTotals()
{
    // When the chosen slip is not opened, the totals panel is left as it was.
    if (!m_form.openChosenSlip(QStringLiteral("計算"))) return;
    m_form.Picture2->hide();
    TotalsPanel *panel = m_form.PictureGD;
    // The panel is centred on the window; for example, a window 800 wide with a panel 400 wide
    // gives x = 200. It is hidden before OpenTotalsPanel, so its visibility afterwards shows
    // whether it opened, and focus goes to the list only in that case.
    panel->move((m_form.width() - panel->width()) / 2, (m_form.height() - panel->height()) / 2);
    panel->hide();
    const SlipHistory &history = *m_form.slipFiles->history();
    panel->OpenTotalsPanel(history.selectedName(), history.names(), history.folder());
    if (panel->isVisible()) panel->ListGD->setFocus(Qt::OtherFocusReason);
}

void BillingCommands::HandOverToInvoice(bool showModal)
{
    TotalsPanel &panel = *m_form.PictureGD;
    // With an empty totals list nothing is handed over and the invoice window is not shown.
    if (panel.ListGD->count() == 0) return;
    // The band colour is set from the settings' rule colour before the invoice is read out, so the
    // handed-over invoice carries it.
    m_invoice.setBandColour(BgrColor(m_form.PictureOption->ruleColour()));
    CombinedInvoice invoice = m_invoice.invoice();
    InvoiceHandOverInput input;
    input.sums = panel.sums();
    input.owed = panel.TextGD[3]->text();
    input.slipFolder = panel.slipFolder();
    input.selected = panel.selectedSlips();
    input.issuer = m_form.editor().document().Party;
    input.today = Today();
    input.rates = m_form.editor().taxRates();
    // This is the free function, not this member. It fills the invoice and returns the name of a
    // slip file it could not read, or an empty string when it read them all.
    const QString unreadable = ::HandOverToInvoice(invoice, input);
    m_invoice.showInvoice(invoice);
    RegistrationLabel::show(m_invoice.LabelTouroku, m_form.PictureOption->registrationNumber());
    SealBox &seal = *m_form.printing->PictureSTMP;
    // The seal is reread from its file so a seal changed meanwhile is shown; when no seal is
    // shown, the invoice gets a null image.
    seal.refreshFromFile();
    m_invoice.setSeal(seal.sealShown() ? seal.picture() : QImage());
    if (!unreadable.isEmpty())
        prompts().notify(QStringLiteral("ファイル ") + unreadable +
                         QStringLiteral(" を読み込めないため、明細はその前の伝票までです"));
    panel.hide();
    // The totals panel is already hidden when the modal invoice window runs.
    if (showModal) m_invoice.exec();
}

void BillingCommands::PrintInvoiceCommand()
{
    // When the print dialog is cancelled, nothing is printed.
    if (!m_form.printing->formPrt().Run()) return;
    const CombinedInvoice invoice = m_invoice.invoice();
    SlipPrintOptions slipOptions = m_form.printing->PrintOptions();
    // The invoice's seal is the main window's, as its file is now.
    if (!m_invoice.seal().isNull() && !slipOptions.seal.isNull())
        m_invoice.setSeal(slipOptions.seal);
    InvoicePrintOptions options = InvoicePrintOptionsFrom(slipOptions);
    SetInvoiceSeal(options, m_invoice.seal());
    const QString printed = Today().toString(QStringLiteral("yyyy/MM/dd"));
    if (!QualifiedPrinting::ConfirmPrint(*m_form.PictureOption,
                                         QualifiedFactsOfInvoice(invoice, printed, options.registrationNumber)))
        return; // 戻る: back to the invoice to complete it
    QString name = InvoiceCsvName(invoice, Today());
    // chop(4) takes off a four-character extension, for example "X.csv" becomes "X".
    name.chop(4); // the PDF is named after the invoice, as its CSV file is
    const std::unique_ptr<PrintOutput> output = PrintOutput::open(Printers::CurrentName(), name);
    if (!output) return;
    {
        // The inner scope closes the page surface before finish() is called on the output.
        const std::unique_ptr<PageSurface> page = output->openSurface();
        PageSurface &surface = *page;
        PrintInvoice(surface, invoice, options);
    }
    if (!output->finish()) {
        // A failure gives a notice only when the output has a PDF path.
        if (!output->pdfPath().isEmpty())
            prompts().notify(output->pdfPath() + QStringLiteral("\nを保存できませんでした。") +
                             output->errorText());
        return;
    }
    // The PDF is kept only after the output finished without error.
    QualifiedPrinting::KeepPdf(*m_form.PictureOption, *output, ArchiveEntryOfInvoice(invoice, printed));
}

void BillingCommands::ExportInvoiceCsvCommand()
{
    CombinedInvoice invoice = m_invoice.invoice();
    ExportInvoiceCsv(invoice, Today(), DesktopFolder());
    // The customer name shows its commas rewritten.
    m_invoice.Text1[PartyBlock::CustomerName]->setText(invoice.Party[PartyBlock::CustomerName]);
}
