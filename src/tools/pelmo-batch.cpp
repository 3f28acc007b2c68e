// pelmo-batch: prints filed slips into one PDF and shows a slip's recalculated totals, without a display.
// It reads the user's settings and slip files but never writes the settings and takes no single-instance
// lock, so it can run beside the open program.

#include "BatchCatalogue.h"
#include "core/Prompt.h"
#include "core/SlipDocument.h"
#include "core/SlipEditor.h"
#include "export/IssuedEntries.h"
#include "parties/QualifiedCheck.h"
#include "settings/SettingsModel.h"
#include "parties/SealSelection.h"
#include "platform/Printers.h"
#include "platform/DocumentJob.h"
#include "print/surfaces/PageSurface.h"
#include "print/forms/SlipPrintOptions.h"
#include "print/forms/SlipPrintSettings.h"
#include "print/forms/SlipPrinter.h"
#include "receipt/RevenueStamp.h"
#include "storage/DataPaths.h"
#include "storage/SettingsStartup.h"
#include "storage/SlipFileReader.h"
#include "tools/batch/BatchFiles.h"
#include "tools/batch/BatchSlip.h"
#include "tools/batch/BatchAddresses.h"
#include "tools/batch/BatchBilling.h"
#include "tools/batch/BatchProcessEnd.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

using batch::err;
using batch::openInEditor;
using batch::openedSlip;

// The full help text. %BILLING% and %ADDRESSES% are filled in by usageText with the usage texts
// kept beside the billing and address commands.
const char *const Usage =
    "Usage:\n"
    "  pelmo-batch pdf SLIPFILE... -o OUT.pdf [--replace-unreadable]\n"
    "      Prints the slip files, each with its copies, into one PDF file, as the print command\n"
    "      would: copies and their names, ruled-line colour, print position, line numbers and the\n"
    "      telephone line come from the saved settings (pelm7.ini); each slip keeps its own row\n"
    "      layout; the issuer's seal is printed as on screen.\n"
    "  pelmo-batch recalc SLIPFILE [--replace-unreadable]\n"
    "      Recalculates the slip and prints its three totals rows (standard rate, reduced rate,\n"
    "      total), one line each: base, tax and gross separated by tabs. The file is not changed.\n"
    "  pelmo-batch catalogue export OUT.csv\n"
    "      Writes the product catalogue as the CSV file the CSV button writes.\n"
    "  pelmo-batch catalogue import IN.csv\n"
    "      Registers the lines of a catalogue CSV file as a file dropped on the CSV button does, and\n"
    "      prints how many lines it took and which it skipped.\n"
    "  pelmo-batch catalogue pdf -o OUT.pdf\n"
    "      Prints the whole product list, 20 products a page, into a PDF file.\n"
    "  pelmo-batch receipt SLIPFILE -o OUT.pdf [--reduced] [--replace-unreadable]\n"
    "      Prints the receipt that the slip's receipt image would fill (proviso, prefix, suffix and\n"
    "      zoom from the saved settings); --reduced prints it reduced.\n"
    "  pelmo-batch export text SLIPFILE -o OUT.txt [--replace-unreadable]\n"
    "  pelmo-batch export csv SLIPFILE -o OUT.csv [--replace-unreadable]\n"
    "      Writes the slip as the text or CSV file the export commands write.\n"
    "  pelmo-batch archive [--from DATE] [--to DATE] [--party TEXT] [--min N] [--max N]\n"
    "  pelmo-batch archive --verify [--since CHECKPOINT]\n"
    "  pelmo-batch archive --checkpoint\n"
    "      Lists the kept PDFs of issued documents; checks the archive against its chained index and\n"
    "      names every finding; prints the index's checkpoint to keep on paper.\n"
    "%BILLING%"
    "%ADDRESSES%"
    "  pelmo-batch --help\n"
    "      Shows this text.\n"
    "  pelmo-batch --version\n"
    "      Shows the version and where the manual is.\n"
    "\n"
    "The settings are read from the user's settings file and never written.\n"
    "\n"
    "An output file never replaces the user's data: an output that is one of the files read, or that\n"
    "lies among the files Pelmo keeps (the settings folder, the data folder and all below it, the address\n"
    "book's folder, the runtime folder, the data-folder path, label and typeface files), reached by any\n"
    "path, link or mount, is refused before anything is written; so is a read-only file, a folder, a\n"
    "FIFO or a device. \"-o -\" writes text and CSV to standard output; PDFs are written to files only.\n"
    "A slip file that is not Shift_JIS text (saved as UTF-8, or holding bytes that are no character) is\n"
    "refused, naming the file and its fields; --replace-unreadable reads it all the same, with \"？\" for\n"
    "each character that cannot be read, as the window opens it.\n"
    "\n"
    "Exit status: 0 done, 1 a slip file or the output could not be read or written (or an output file is\n"
    "read-only), 2 wrong usage (or an output that would replace a slip file or lies in a data folder),\n"
    "3 written, not kept: pdf, receipt or invoice wrote its output but could not keep the copy in the\n"
    "archive of issued documents (Pelmo_Data/電子保存); the reason is on standard error.\n";

QString usageText()
{
    // QString::replace changes the string in place and returns it, so both replacements chain on
    // the one copy made from Usage.
    return QString::fromUtf8(Usage)
        .replace(QStringLiteral("%BILLING%"), QString::fromUtf8(BillingUsage))
        .replace(QStringLiteral("%ADDRESSES%"), QString::fromUtf8(AddressesUsage));
}

// Notices that reading would show in a window go to standard error; questions take their default answer.
class StderrPrompt : public Prompt
{
public:
    // Answers without a user. The text goes to standard error as one line, with line breaks turned
    // into spaces. The answer is fixed by the buttons alone: Yes for YesNo, YesNoCancel and
    // PrintOrBack, No for YesNoDefaultNo, and Ok for Ok and OkCancel. The title and icon are
    // ignored.
    PromptAnswer ask(const QString &, const QString &text, PromptIcon, PromptButtons buttons) override
    {
        err() << "pelmo-batch: " << QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')) << Qt::endl;
        switch (buttons) {
        case PromptButtons::YesNo:
        case PromptButtons::YesNoCancel:
        case PromptButtons::PrintOrBack: return PromptAnswer::Yes;
        case PromptButtons::YesNoDefaultNo: return PromptAnswer::No;
        case PromptButtons::Ok:
        case PromptButtons::OkCancel: return PromptAnswer::Ok;
        }
        // Reached only for a buttons value outside the cases listed.
        return PromptAnswer::Ok;
    }
};

int usageError(const QString &message)
{
    // The message is followed by a blank line and the whole help text; status 2 means wrong usage,
    // as the help text lists.
    err() << "pelmo-batch: " << message << Qt::endl << Qt::endl << usageText();
    return 2;
}

// The slip's print options as the window makes them, with the seal the program would show for its issuer.
SlipPrintOptions printOptions(const SlipDocument &slip, const TaxRates &rates)
{
    // The options come from the settings and labels; only the seal is added here. An empty seal
    // path, or an image that cannot be loaded, leaves the options without a seal rather than
    // failing the print.
    SlipPrintOptions options = SlipPrintOptionsFrom(batch::settings(), batch::formLabels(), rates);
    const QString sealPath = SelectIssuerSeal(DataRoot(), slip.Party[PartyBlock::IssuerName]);
    if (!sealPath.isEmpty()) {
        const QImage seal(sealPath);
        if (!seal.isNull())
            SetSlipSeal(options, seal);
    }
    return options;
}

// The work of "pdf". It checks the output and reads every slip once to be sure all can be read,
// then draws all the slips into one PDF through printDocument, then keeps the issued copies. It
// returns an exit status as printDocument does.
int printPdf(const QStringList &slipPaths, const QString &outPath)
{
    const DocumentJob &job = batch::documentJob();
    // Every file is read once to check it (nothing is written when one cannot be read) and again when it is
    // printed, so that memory does not grow with the number of slips.
    // The completeness check of a qualified invoice is a notice on standard error here.
    bool allRead = true;
    // checkOutputs is given the slip paths as well, and any nonzero result from it is returned as
    // the exit status before a slip is read.
    if (const int refused = batch::checkOutputs({outPath}, slipPaths)) return refused;
    const bool checking = batch::settings().isOn(SettingFlag::CheckQualified);
    SlipDocument onlySlip; // a PDF of one slip is an issued document and is kept in the archive
    for (const QString &path : slipPaths) {
        SlipDocument doc;
        if (!batch::readSlipFile(path, doc)) {
            allRead = false;
            continue;
        }
        // With the qualified check off, a run of several slips only needs each file to be
        // readable. A single slip is still opened, because its opened form becomes the archive
        // entry.
        if (!checking && slipPaths.size() > 1)
            continue;
        TaxRates rates;
        const SlipDocument slip = openedSlip(doc, &rates);
        const SlipPrintOptions options = SlipPrintOptionsFrom(batch::settings(), batch::formLabels(), rates);
        // Print options without the seal are enough here, since the qualified facts need only the
        // label captions and the registration number.
        job.confirmComplete(QualifiedFactsOfSlip(slip, options.labelCaptions, options.registrationNumber));
        if (slipPaths.size() == 1)
            onlySlip = slip;
    }
    // One unreadable file means no output at all; each readSlipFile failure has already named its
    // file.
    if (!allRead) {
        err() << "pelmo-batch: nothing written" << Qt::endl;
        return 1;
    }

    // The draw step handed to printDocument, holding one opened slip at a time. A file changed or
    // removed since the check makes it return false, and printDocument then writes nothing.
    const auto draw = [&](PageSurface &surface) {
        for (int i = 0; i < slipPaths.size(); ++i) {
            if (i > 0)
                surface.NewPage(); // every slip starts on a sheet of its own, as when printed alone
            SlipDocument filed;
            if (!batch::rereadSlipFile(slipPaths[i], filed)) { // changed or removed since it was checked
                err() << "pelmo-batch: " << slipPaths[i] << ": could no longer be read; nothing written" << Qt::endl;
                return false;
            }
            TaxRates rates;
            const SlipDocument slip = openedSlip(filed, &rates);
            // A nonempty reminder is shown as an information notice, prefixed with the file's path
            // so that notices from several slips can be told apart.
            if (const QString stamp = RevenueStampReminder(slip); !stamp.isEmpty())
                prompts().notify(slipPaths[i] + QStringLiteral(": ") + stamp, PromptIcon::Information);
            PrintSlip(surface, slip, printOptions(slip, rates));
        }
        // EndDoc finishes the document once, after the last slip.
        surface.EndDoc();
        return true;
    };
    // A PDF of one slip is an issued document; in a run of several each slip is kept as a PDF of its own.
    std::optional<ArchiveEntry> entry;
    // Only a single-slip run hands an entry to printDocument, which keeps that PDF as it writes.
    // The check loop filled onlySlip in that case.
    if (slipPaths.size() == 1)
        entry = ArchiveEntryOfSlip(onlySlip);
    const int status = batch::printDocument(outPath, draw, entry);
    // The status is returned unchanged when the write failed, when there is one slip (its copy was
    // kept by printDocument), or when the job keeps no issued documents. Otherwise each slip of a
    // successful run is kept as a PDF of its own.
    if (status != 0 || slipPaths.size() == 1 || !job.keepsIssuedDocuments())
        return status;
    bool kept = true;
    // Each slip is read again for keeping. A slip that can no longer be read, or a failed keep,
    // does not stop the others. Any such failure makes the status WrittenNotKeptStatus, because
    // the PDF itself is already written.
    for (const QString &path : slipPaths) {
        SlipDocument filed;
        if (!batch::rereadSlipFile(path, filed)) {
            err() << "pelmo-batch: " << path << ": could no longer be read; not kept in the archive" << Qt::endl;
            kept = false;
            continue;
        }
        TaxRates rates;
        const SlipDocument slip = openedSlip(filed, &rates);
        // The report stays on the left of && so that keepSlip and its report run for every slip,
        // even after one has failed.
        kept = batch::reportArchiveFailure(job.keepSlip(slip, printOptions(slip, rates))) && kept;
    }
    return kept ? 0 : batch::WrittenNotKeptStatus;
}

// The slip is opened as in the window and then recalculated by the editor. The rows printed are
// therefore computed totals, not the stored ones that the totals command sums, and the file is
// never written.
int recalc(const QString &slipPath)
{
    SlipDocument filed;
    if (!batch::readSlipFile(slipPath, filed))
        return 1;
    SlipEditor editor;
    openInEditor(editor, filed);
    editor.Recalculate();
    QTextStream out(stdout);
    for (const TotalsRow &row : editor.document().Totals)
        out << row.Base << '\t' << row.Tax << '\t' << row.Gross << '\n';
    return 0;
}

bool hasDisplay()
{
    // A display is assumed when either variable is set and not empty. Only the pdf command uses
    // this, to choose the offscreen platform.
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The version and the manual's path, found from the program's folder as the window finds it.
int showVersion(int argc, char *argv[])
{
    // The application object must exist before applicationDirPath can give the program's folder.
    QCoreApplication app(argc, argv);
    const QString manual = ManualPath(QCoreApplication::applicationDirPath());
    QTextStream out(stdout);
    out << "pelmo-batch " << PELMO_VERSION << Qt::endl;
    out << "manual: " << (manual.isEmpty() ? QStringLiteral("(not found)") : manual) << Qt::endl;
    return 0;
}

} // namespace

// Dispatches on the first argument. Each command makes its own application object, and here only
// pdf makes a GUI one. The exit status is the command's.
int main(int argc, char *argv[])
{
    // A write over the file-size limit (ulimit -f) then fails like a full disk, is reported and ends with 1,
    // instead of the signal ending the process without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    // Installed before any command runs, so every prompt raised by the commands goes to standard
    // error instead of a window. It lives until main returns.
    StderrPrompt prompt;
    setPrompt(&prompt);

    if (args.isEmpty())
        return usageError(QStringLiteral("no command given"));
    // --replace-unreadable is taken out before the commands parse their arguments, so none of them
    // sees it. For the other commands it is left among their arguments.
    const QString command = args.takeFirst();
    // Every command that reads slip files takes --replace-unreadable.
    if (QStringList{QStringLiteral("pdf"), QStringLiteral("recalc"), QStringLiteral("totals"),
                    QStringLiteral("invoice"), QStringLiteral("receipt"), QStringLiteral("export")}
            .contains(command))
        batch::takeReplaceUnreadable(args);
    if (command == QStringLiteral("--help") || command == QStringLiteral("-h")
        || command == QStringLiteral("help")) {
        QTextStream(stdout) << usageText();
        return 0;
    }

    if (command == QStringLiteral("totals"))
        return RunTotalsCommand(argc, argv, args);
    if (command == QStringLiteral("invoice"))
        return RunInvoiceCommand(argc, argv, args);
    if (command == QStringLiteral("--version"))
        return showVersion(argc, argv);

    if (command == QStringLiteral("recalc")) {
        QCoreApplication app(argc, argv);
        // Anything but one argument that does not start with "-" is wrong usage, so an option such
        // as -o is not taken as a file name.
        if (args.size() != 1 || args[0].startsWith(QLatin1Char('-')))
            return usageError(QStringLiteral("recalc takes exactly one slip file"));
        return recalc(args[0]);
    }

    if (command == QStringLiteral("receipt"))
        return BatchReceiptCommand(args, argc, argv);
    if (command == QStringLiteral("export"))
        return BatchExportCommand(args, argc, argv);
    if (command == QStringLiteral("archive"))
        return BatchArchiveCommand(args, argc, argv);

    if (command == QStringLiteral("pdf")) {
        QString outPath;
        QStringList slips;
        // The pdf argument parser: -o, --output and --output= all set the output, and the last one
        // given wins. Everything after "--" is a slip file, and a lone "-" is a slip file name.
        for (int i = 0; i < args.size(); ++i) {
            const QString &arg = args[i];
            if (arg == QStringLiteral("-o") || arg == QStringLiteral("--output")) {
                if (i + 1 >= args.size())
                    return usageError(QStringLiteral("-o needs the name of the PDF file"));
                outPath = args[++i];
            } else if (arg.startsWith(QStringLiteral("--output="))) {
                // 9 is the length of "--output=", so the rest is the path. "--output=" alone
                // leaves the path empty, and that is refused below.
                outPath = arg.mid(9);
            } else if (arg == QStringLiteral("--")) {
                slips << args.mid(i + 1);
                break;
            } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
                return usageError(QStringLiteral("unknown option ") + arg);
            } else {
                slips << arg;
            }
        }
        if (outPath.isEmpty())
            return usageError(QStringLiteral("pdf needs -o OUT.pdf"));
        if (slips.isEmpty())
            return usageError(QStringLiteral("pdf needs at least one slip file"));
        // Fonts and painting need a GUI application; without a display it runs off screen.
        if (!hasDisplay() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        const int code = printPdf(slips, outPath);
        // Standard error is flushed first, so the messages are out before EndBatchProcess is given
        // the status.
        err().flush();
        EndBatchProcess(code);
    }

    // These commands take no --replace-unreadable. Any other command falls through to the
    // unknown-command error, status 2.
    if (command == QStringLiteral("catalogue"))
        return batch_catalogue::run(args, argc, argv, usageError);
    if (command == QStringLiteral("addresses"))
        return BatchAddressesCommand(args, argc, argv);
    if (command == QStringLiteral("postal-codes"))
        return BatchPostalCodesCommand(args, argc, argv);

    return usageError(QStringLiteral("unknown command ") + command);
}
