/*
 * Runs the main window's receipt commands: the make-receipt command builds a hand-over from the
 * slip and shows the receipt window modally, and that window's print request comes back to
 * PrintReceiptCommand. The receipt window is made on first need, and its print signal is connected
 * once, guarded by m_wired. Printing reads the settings panel for copy, offsets, telephone line
 * and qualified-invoice options, asks the qualified check, draws the receipt on one page surface,
 * finishes the output and then keeps the PDF when that option is on.
 */
#include "app/ReceiptCommands.h"

#include "app/Form1.h"
#include "app/Form3.h"
#include "app/QualifiedPrinting.h"
#include "app/RegistrationLabel.h"
#include "app/FormPrt.h"
#include "app/ScreenUnits.h"
#include "app/SealBox.h"
#include "app/SettingsPanel.h"
#include "app/SlipPrintCommands.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "export/IssuedEntries.h"
#include "parties/QualifiedCheck.h"
#include "platform/Printers.h"
#include "print/surfaces/PageSurface.h"
#include "print/forms/ReceiptPrinter.h"
#include "receipt/RevenueStamp.h"
#include "storage/LabelFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

ReceiptCommands::ReceiptCommands(Form1 &form) : QObject(&form), m_form(form)
{
    // The modifiers are ignored; every way of running the command hands the slip over.
    form.setCommand(Command::MakeReceipt, [this](Qt::KeyboardModifiers) { HandOverFromSlip(); });
}

Form3 &ReceiptCommands::form3()
{
    if (!m_form.form3)
        m_form.form3 = new Form3(&m_form); // only before start-up has run (tests of single commands)
    if (!m_wired) {
        m_wired = true;
        // Connecting here rather than at creation also covers a Form3 made elsewhere before the
        // first call.
        connect(m_form.form3, &Form3::printRequested, this, &ReceiptCommands::PrintReceiptCommand);
    }
    return *m_form.form3;
}

void ReceiptCommands::HandOverFromSlip()
{
    // The proviso is taken as the index chosen in ComboTadashi, whose items run blank, first
    // line's item name, slip number, slip number and date.
    const int proviso = m_form.PictureOption->ComboTadashi->currentIndex();
    const SlipReceiptHandOver handOver = ReceiptFromSlip(m_form.editor().document(), proviso);
    ShowReceipt(handOver.fields, handOver.provisoSet);
}

void ReceiptCommands::ShowReceipt(const ReceiptHandOver &handOver, bool provisoSet)
{
    Form3 &receipt = form3();
    receipt.applyHandOver(handOver, provisoSet);
    RegistrationLabel::show(receipt.LabelTouroku, m_form.PictureOption->registrationNumber());
    SealBox *seal = m_form.printing->PictureSTMP;
    // The seal box is refreshed first; the receipt gets its picture only when the seal is shown,
    // otherwise an empty image.
    seal->refreshFromFile();
    receipt.setSeal(seal->sealShown() ? seal->picture() : QImage());
    receipt.setReceiptColour(ReceiptColour(m_form.PictureOption->ruleColour(), m_form.WhiteRuleTextColor));
    // The receipt is centred on the available area of the main window's screen; with no screen it
    // keeps its place.
    if (QScreen *screen = m_form.screen())
        receipt.move(screen->availableGeometry().center() - receipt.rect().center());
    receipt.exec();
}

void ReceiptCommands::PrintReceiptCommand()
{
    // Nothing is printed unless the print dialog run by formPrt returns true.
    if (!m_form.printing->formPrt().Run()) return;
    Form3 &receipt = form3();
    const ReceiptDocument doc = receipt.document();
    receipt.LabelQ[0]->setText(doc.amountLine()); // the hidden label composes the printed amount line
    const SettingsPanel &panel = *m_form.PictureOption;
    ReceiptPrintOptions options;
    options.copy = panel.CheckHikae[0]->isChecked();
    options.verticalAdjust = panel.TextIchi[0]->text();
    options.horizontalAdjust = panel.TextIchi[1]->text();
    options.suppressTelephone = panel.CheckSTELNO->isChecked();
    options.currencyMark = CurrencyMark();
    options.colour = BgrColor(receipt.receiptColour());
    options.rates = m_form.editor().taxRates();
    if (receipt.sealShown()) {
        // The receipt's seal is the main window's, as its file is now.
        SealBox *seal = m_form.printing->PictureSTMP;
        // If the refresh fails or the seal is now hidden, the receipt keeps the seal it already
        // had.
        if (seal->refreshFromFile() && seal->sealShown()) receipt.setSeal(seal->picture());
        SetReceiptSeal(options, receipt.seal());
    }
    options.registrationNumber = QualifiedPrinting::RegistrationNumber(panel);
    if (!QualifiedPrinting::ConfirmPrint(panel, QualifiedFactsOfReceipt(doc, options.registrationNumber)))
        return; // 戻る: back to the receipt to complete it
    // When the document needs a revenue stamp, a box for it is printed and the user is told its
    // amount before printing.
    options.revenueStampBox = RevenueStampNeeded(doc);
    if (options.revenueStampBox)
        prompts().notify(RevenueStampReminder(RevenueStampAmount(doc)), PromptIcon::Information);

    const std::unique_ptr<PrintOutput> output =
        PrintOutput::open(Printers::CurrentName(), ReceiptDocumentName(doc));
    if (!output)
        return; // the PDF file was not to be replaced, or its folder cannot be written (already told)
    {
        // The surface lives in its own scope so it is destroyed before finish is called on the
        // output.
        const std::unique_ptr<PageSurface> page = output->openSurface();
        PageSurface &surface = *page;
        PrintReceipt(surface, doc, options);
        surface.EndDoc();
    }
    if (!output->finish()) {
        // Only a PDF output gets a notice with its path and error text; other printers fail
        // silently. Either way nothing is archived.
        if (!output->pdfPath().isEmpty())
            prompts().notify(output->pdfPath() + QStringLiteral("\nを保存できませんでした。") +
                             output->errorText());
        return;
    }
    // Keeping runs only after a successful finish.
    QualifiedPrinting::KeepPdf(panel, *output, ArchiveEntryOfReceipt(doc));
}
