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
#include "platform/Printers.h"
#include "print/surfaces/PageSurface.h"
#include "print/forms/ReceiptPrinter.h"
#include "receipt/ReceiptDocument.h"
#include "receipt/ReceiptSettings.h"
#include "storage/DataPaths.h"
#include "storage/LabelFile.h"
#include "storage/SettingsFile.h"

#include <QGuiApplication>
#include <QImage>

namespace {

const char *const ReceiptUsage = "Usage: pelmo-batch receipt SLIPFILE -o OUT.pdf [--reduced] [--replace-unreadable]\n"
                                 "  Prints the receipt of the slip into OUT.pdf: proviso from the settings,\n"
                                 "  amount marks and reduced print from the receipt settings (pelmR.ini);\n"
                                 "  --reduced prints it reduced whatever the settings say.\n";

QColor fromBgr(quint32 bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

int printReceipt(const batch::OneSlipArgs &args)
{
    if (const int refused = batch::checkOutputs({args.out}, {args.slip})) return refused;
    const SettingsFile settings = batch::userSettings();
    SlipDocument slip;
    if (!batch::openSlipFile(args.slip, settings, slip)) {
        batch::err() << "pelmo-batch: nothing written" << Qt::endl;
        return 1;
    }

    // The receipt window as start-up leaves it, then the slip's hand-over.
    ReceiptSettings saved;
    ReadReceiptSettings(ReceiptSettingsPath(AppDataDir()), saved);
    ReceiptDocument receipt;
    receipt.Prefix = saved.Prefix;
    receipt.Suffix = saved.Suffix;
    receipt.Reduced = saved.Reduced || args.flags.contains(QStringLiteral("--reduced"));
    const SlipReceiptHandOver handOver = ReceiptFromSlip(slip, settings.ReceiptProvisoSource);
    QString proviso = receipt.Proviso;
    ApplyHandOver(receipt, handOver.fields);
    if (!handOver.provisoSet) receipt.Proviso = proviso;

    ReceiptPrintOptions options;
    options.copy = settings.PrintCopies[0] != 0;
    options.verticalAdjust = settings.PrintPosition[0];
    options.horizontalAdjust = settings.PrintPosition[1];
    options.suppressTelephone = settings.OmitTelephoneLine != 0;
    const LabelFile labels = ReadLabelFile(ProgramDriveRoot() + LabelFileName());
    for (const LabelOverride &o : labels.overrides)
        if (o.target == LabelTarget::CurrencyMark) options.currencyMark = o.text;
    options.colour = fromBgr(ReceiptColour(static_cast<quint32>(settings.RuleColour),
                                           static_cast<quint32>(settings.WhiteRuleTextColor)));
    const QString sealPath = SelectIssuerSeal(DataRoot(), slip.Party[PartyBlock::IssuerName]);
    if (!sealPath.isEmpty()) {
        const QImage seal(sealPath);
        if (!seal.isNull()) SetReceiptSeal(options, seal);
    }

    options.registrationNumber = settings.RegistrationNumber;
    if (settings.CheckQualified != 0)
        ConfirmQualifiedPrint(CheckedAsSimplified(QualifiedFactsOfReceipt(receipt, settings.RegistrationNumber),
                                                  settings.SimplifiedInvoice != 0));
    options.revenueStampBox = RevenueStampNeeded(receipt);
    if (options.revenueStampBox)
        prompts().notify(RevenueStampReminder(RevenueStampAmount(receipt)), PromptIcon::Information);

    std::unique_ptr<PrintOutput> output = PrintOutput::openPdfFile(args.out);
    if (!output) {
        batch::err() << "pelmo-batch: " << args.out << ": cannot be written" << Qt::endl;
        return 1;
    }
    {
        const std::unique_ptr<PageSurface> page = output->openSurface();
        PageSurface &surface = *page;
        PrintReceipt(surface, receipt, options);
        surface.EndDoc();
        if (!surface.ok()) {
            batch::err() << "pelmo-batch: " << args.out << ": the PDF could not be drawn" << Qt::endl;
            return 1;
        }
    }
    if (!output->finish()) {
        batch::err() << "pelmo-batch: " << args.out << ": " << output->errorText() << Qt::endl;
        return 1;
    }
    if (!batch::keepIssuedPdf(settings, output->writtenPdf(), ArchiveEntryOfReceipt(receipt)))
        return batch::WrittenNotKeptStatus;
    return 0;
}

} // namespace

int BatchReceiptCommand(const QStringList &args, int argc, char *argv[])
{
    batch::OneSlipArgs parsed;
    const QString problem = batch::parseOneSlipArgs(args, {QStringLiteral("--reduced")}, parsed);
    if (!problem.isEmpty()) {
        batch::err() << "pelmo-batch: receipt: " << problem << Qt::endl << Qt::endl << ReceiptUsage;
        return 2;
    }
    // Fonts and painting need a GUI application; without a display it runs off screen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int code = printReceipt(parsed);
    batch::err().flush();
    EndBatchProcess(code);
}
