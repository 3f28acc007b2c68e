/*
 * Connects the receipt window to the command table and drives it. HandOverFromSlip turns the
 * editor's slip into receipt fields and passes them to ShowReceipt. ShowReceipt fills the window,
 * gives it the registration number, seal and colour, centres it and runs it modally.
 * PrintReceiptCommand reads the window's fields back as a ReceiptDocument, builds the receipt
 * print options, checks completeness, sets the revenue stamp box and prints. The window comes from
 * the stored factory on every use, and window() adds its print button to the command table only
 * the first time.
 */
#include "app/receipt/ReceiptCommands.h"

#include "app/receipt/ReceiptWindow.h"
#include "app/slip/RegistrationLabel.h"
#include "app/common/ScreenUnits.h"
#include "app/printing/SealBox.h"
#include "app/printing/PrintService.h"
#include "settings/SettingsModel.h"
#include "app/common/CommandTable.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "export/IssuedEntries.h"
#include "parties/QualifiedCheck.h"
#include "print/surfaces/PageSurface.h"
#include "print/forms/ReceiptPrinter.h"
#include "print/forms/SlipPrintSettings.h"
#include "receipt/RevenueStamp.h"
#include "storage/LabelFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

ReceiptCommands::ReceiptCommands(CommandTable &commands, SlipEditor &editor, const SettingsModel &settings,
                                 PrintService &printing, SealBox &seal, std::function<ReceiptWindow &()> receiptWindow,
                                 QObject *parent)
    : QObject(parent)
    , m_editor(editor)
    , m_settings(settings)
    , m_printing(printing)
    , m_seal(seal)
    , m_commands(commands)
    , m_receiptWindow(std::move(receiptWindow))
{
    setObjectName(QStringLiteral("receiptCommands"));
    // The receipt command has no captions and is tied to the slip sheet's hover area. Triggering
    // it hands the current slip over.
    commands.add({Command::MakeReceipt, QString(), QString(), CommandPictures::sealedSlip, HoverArea::SlipSheet},
                 [this](const CommandTrigger &) { HandOverFromSlip(); });
    commands.add({Command::PrintReceipt, QStringLiteral("印刷"), QStringLiteral("印刷"), CommandPictures::printing},
                 [this](const CommandTrigger &) { PrintReceiptCommand(); });
}

ReceiptWindow &ReceiptCommands::window()
{
    // The factory is asked on every call. m_wired makes sure the window's print button joins the
    // command table only once, however often the window is fetched.
    ReceiptWindow &receipt = m_receiptWindow();
    if (!m_wired) {
        m_wired = true;
        m_commands.addButton(receipt.printButton);
    }
    return receipt;
}

void ReceiptCommands::HandOverFromSlip()
{
    // The proviso source setting goes to ReceiptFromSlip. The hand-over's provisoSet then decides
    // whether ShowReceipt overwrites the window's proviso field or leaves it as it is.
    const SlipReceiptHandOver handOver = ReceiptFromSlip(m_editor.document(), m_settings.provisoSource());
    ShowReceipt(handOver.fields, handOver.provisoSet);
}

void ReceiptCommands::ShowReceipt(const ReceiptHandOver &handOver, bool provisoSet)
{
    ReceiptWindow &receipt = window();
    receipt.applyHandOver(handOver, provisoSet);
    RegistrationLabel::show(receipt.registrationLabel, m_settings.registrationNumber());
    // The seal file is re-read before each showing. If the box does not show a seal, the window
    // gets a null image, which setSeal treats as no seal.
    m_seal.refreshFromFile();
    receipt.setSeal(m_seal.sealShown() ? m_seal.picture() : QImage());
    receipt.setReceiptColour(ReceiptColour(m_settings.ruleColour(), m_settings.whiteRuleTextColour()));
    // The window is centred on its parent's screen when it has a parent, otherwise on its own
    // screen. With no screen at all it keeps its place.
    if (QScreen *screen = receipt.parentWidget() ? receipt.parentWidget()->screen() : receipt.screen())
        receipt.move(screen->availableGeometry().center() - receipt.rect().center());
    // exec blocks until the dialog is closed or hidden. The fields keep their contents for the
    // next showing.
    receipt.exec();
}

void ReceiptCommands::PrintReceiptCommand()
{
    // A cancelled printer choice returns before the window is fetched or any field is read.
    if (!m_printing.choosePrinter()) return;
    ReceiptWindow &receipt = window();
    // The document is taken from the fields now, so edits made in the window since the hand-over
    // are printed.
    const ReceiptDocument doc = receipt.document();
    // Options are built fresh for each print from the settings, the print service's labels and the
    // editor's tax rates.
    ReceiptPrintOptions options = ReceiptPrintOptionsFrom(m_settings, m_printing.formLabels(), m_editor.taxRates());
    // Only a receipt that shows a seal gets one on paper. The window's seal is replaced by the
    // file's seal only when the refresh succeeds and the box shows a seal. Otherwise the window's
    // current seal is printed.
    if (receipt.sealShown()) {
        // The receipt's seal is the slip's, as its file is now.
        if (m_seal.refreshFromFile() && m_seal.sealShown()) receipt.setSeal(m_seal.picture());
        SetReceiptSeal(options, receipt.seal());
    }
    if (!m_printing.confirmComplete(QualifiedFactsOfReceipt(doc, options.registrationNumber)))
        return; // 戻る: back to the receipt to complete it
    // The stamp box on paper and the reminder both follow RevenueStampNeeded for this same
    // document, so neither appears without the other.
    options.revenueStampBox = RevenueStampNeeded(doc);
    if (options.revenueStampBox)
        prompts().notify(RevenueStampReminder(doc), PromptIcon::Information);
    // The drawing callback captures doc and options by reference and ends the document after
    // drawing the receipt.
    m_printing.print(
        ReceiptDocumentName(doc),
        [&](PageSurface &surface) {
            PrintReceipt(surface, doc, options);
            surface.EndDoc();
        },
        ArchiveEntryOfReceipt(doc));
}
