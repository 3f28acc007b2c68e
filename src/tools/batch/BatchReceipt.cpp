// pelmo-batch receipt SLIPFILE -o OUT.pdf [--reduced]: the receipt that the slip's receipt image would
// fill, printed into a PDF file with the user's print settings and seal.

#include "tools/batch/BatchFiles.h"
#include "tools/batch/BatchSlip.h"
#include "tools/batch/BatchProcessEnd.h"

#include "export/IssuedEntries.h"
#include "parties/QualifiedCheck.h"
#include "parties/SealSelection.h"
#include "core/Prompt.h"
#include "receipt/RevenueStamp.h"
#include "platform/DocumentJob.h"
#include "print/surfaces/PageSurface.h"
#include "print/forms/ReceiptPrinter.h"
#include "print/forms/SlipPrintSettings.h"
#include "receipt/ReceiptDocument.h"
#include "receipt/ReceiptSettings.h"
#include "settings/SettingsModel.h"
#include "storage/DataPaths.h"

#include <QGuiApplication>
#include <QImage>

namespace {

const char *const ReceiptUsage = "Usage: pelmo-batch receipt SLIPFILE -o OUT.pdf [--reduced] [--replace-unreadable]\n"
                                 "  Prints the receipt of the slip into OUT.pdf: proviso from the settings,\n"
                                 "  amount marks and reduced print from the receipt settings (pelmR.ini);\n"
                                 "  --reduced prints it reduced whatever the settings say.\n";

// Checks the output, opens the slip, builds the receipt from the saved receipt settings and the
// slip's hand-over, then prints it. Returns 2 or 1 for a refused output, 1 when the slip cannot be
// opened, otherwise the status of printDocument.
int printReceipt(const batch::OneSlipArgs &args)
{
    if (const int refused = batch::checkOutputs({args.out}, {args.slip})) return refused;
    const SettingsModel &settings = batch::settings();
    SlipDocument slip;
    TaxRates rates;
    if (!batch::openSlipFile(args.slip, slip, &rates)) {
        batch::err() << "pelmo-batch: nothing written" << Qt::endl;
        return 1;
    }

    // The receipt window as start-up leaves it, then the slip's hand-over.
    ReceiptSettings saved;
    // The saved settings give the prefix, suffix and reduced print. --reduced can only turn
    // reduced print on, never off.
    ReadReceiptSettings(ReceiptSettingsPath(AppDataDir()), saved);
    ReceiptDocument receipt;
    receipt.Prefix = saved.Prefix;
    receipt.Suffix = saved.Suffix;
    receipt.Reduced = saved.Reduced || args.flags.contains(QStringLiteral("--reduced"));
    const SlipReceiptHandOver handOver = ReceiptFromSlip(slip, settings.provisoSource());
    // receipt is freshly constructed, so proviso holds its initial value. That value is put back
    // when the hand-over sets no proviso.
    QString proviso = receipt.Proviso;
    ApplyHandOver(receipt, handOver.fields);
    if (!handOver.provisoSet) receipt.Proviso = proviso;

    ReceiptPrintOptions options = ReceiptPrintOptionsFrom(settings, batch::formLabels(), rates);
    const QString sealPath = SelectIssuerSeal(DataRoot(), slip.Party[PartyBlock::IssuerName]);
    if (!sealPath.isEmpty()) {
        const QImage seal(sealPath);
        // An image that cannot be loaded is dropped, and the receipt prints without a seal.
        if (!seal.isNull()) SetReceiptSeal(options, seal);
    }
    // confirmComplete sees the receipt before the stamp box is decided.
    batch::documentJob().confirmComplete(QualifiedFactsOfReceipt(receipt, options.registrationNumber));
    // The stamp box and the reminder both follow RevenueStampNeeded. The reminder goes out through
    // prompts() before printing starts.
    options.revenueStampBox = RevenueStampNeeded(receipt);
    if (options.revenueStampBox)
        prompts().notify(RevenueStampReminder(receipt), PromptIcon::Information);

    return batch::printDocument(
        args.out,
        [&](PageSurface &surface) {
            PrintReceipt(surface, receipt, options);
            // EndDoc is called inside the draw callback, right after the receipt is painted.
            surface.EndDoc();
            return true;
        },
        ArchiveEntryOfReceipt(receipt));
}

} // namespace

int BatchReceiptCommand(const QStringList &args, int argc, char *argv[])
{
    batch::OneSlipArgs parsed;
    // --reduced is the only flag accepted here. When given, it lands in parsed.flags.
    const QString problem = batch::parseOneSlipArgs(args, {QStringLiteral("--reduced")}, parsed);
    if (!problem.isEmpty()) {
        batch::err() << "pelmo-batch: receipt: " << problem << Qt::endl << Qt::endl << ReceiptUsage;
        return 2;
    }
    // Fonts and painting need a GUI application; without a display it runs off screen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fonts and painting need this application object. It must exist before printReceipt runs.
    QGuiApplication app(argc, argv);
    const int code = printReceipt(parsed);
    // The stream has to be flushed before EndBatchProcess, which flushes only stdout and stderr.
    batch::err().flush();
    EndBatchProcess(code);
}
