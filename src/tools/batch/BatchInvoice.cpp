// pelmo-batch invoice: the combined invoice of the given slips as a PDF with its detail list, and
// optionally its CSV file, filled as the invoice window is after "次へ".
#include "tools/batch/BatchBilling.h"
#include "tools/batch/BatchFiles.h"
#include "tools/batch/BatchProcessEnd.h"
#include "tools/batch/BatchSlip.h"

#include "core/Clock.h"
#include "core/Numbers.h"
#include "core/SlipDocument.h"
#include "core/SlipText.h"
#include "export/IssuedEntries.h"
#include "parties/QualifiedCheck.h"
#include "invoice/CombinedInvoice.h"
#include "invoice/InvoiceCsv.h"
#include "invoice/InvoiceDetails.h"
#include "invoice/InvoiceHandOver.h"
#include "parties/SealSelection.h"
#include "platform/DocumentJob.h"
#include "print/forms/InvoicePrinter.h"
#include "print/surfaces/PageSurface.h"
#include "print/forms/SlipPrintSettings.h"
#include "storage/DataPaths.h"
#include "settings/SettingsModel.h"
#include "storage/SettingsFile.h"
#include "storage/SettingsStartup.h"
#include "storage/SlipFileReader.h"
#include "storage/TextFile.h"
#include "totals/SlipTotals.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QTextStream>

#include <memory>

namespace {

using batch::err;

// Prints the problem, then the billing usage text, and returns 2, the status for a malformed
// command line.
int usage(const QString &message)
{
    err() << "pelmo-batch: " << message << Qt::endl << Qt::endl << "Usage:" << Qt::endl << BillingUsage;
    return 2;
}

// A slip the invoice can take: readable, with its stored totals and every line the detail grid reads.
bool checkSlip(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        err() << "pelmo-batch: " << path << ": no such slip file" << Qt::endl;
        return false;
    }
    const TextFileContent content = ReadTextLines(path);
    // The content is read before the isFile test, so a folder and a file that cannot be opened
    // both end here with the same message.
    if (!info.isFile() || !content.opened) {
        err() << "pelmo-batch: " << path << ": cannot be read" << Qt::endl;
        return false;
    }
    QList<InvoiceDetailRow> rows;
    // Both the detail rows and the stored totals must parse. rows is only scratch and is dropped
    // after the check.
    if (!AppendSlipDetails(content.lines, rows) || !ReadStoredTotals(path).ok) {
        err() << "pelmo-batch: " << path << ": not a readable slip file (it ends too early)" << Qt::endl;
        return false;
    }
    // The encoding check comes last, so it runs only on a file already known to parse as a slip.
    // Without --replace-unreadable, a file that is not CP932 text fails here.
    return batch::acceptSlipText(path);
}

// An amount as typed in the window ("5,000", full-width digits), made plain; empty when it is no amount.
QString carriedAmount(const QString &typed)
{
    // Accepts an optional minus sign, digits and an optional fraction: "-12.50" matches, while
    // "1.", ".5" and "+3" do not.
    static const QRegularExpression amount(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    const QString plain = NumericFieldText(typed).trimmed();
    return amount.match(plain).hasMatch() ? plain : QString();
}

// Characters of the slips that could not be read show as "？", as the window shows them.
void markUnreadable(CombinedInvoice &invoice)
{
    // Only party lines and detail cells are rewritten. Title, message and captions keep any U+FFFD
    // they hold.
    for (QString &line : invoice.Party.line)
        line.replace(QChar::ReplacementCharacter, QChar(0xFF1F));
    for (InvoiceDetailRow &row : invoice.Details)
        for (QString &cell : row)
            cell.replace(QChar::ReplacementCharacter, QChar(0xFF1F));
}

// The invoice command line. carried starts at "0" for an invoice given no --carried. month 0 means
// --month was not given.
struct InvoiceArgs
{
    QStringList slips;
    QString pdf;
    QString csv;
    QString carried = QStringLiteral("0");
    int month = 0;
};

// Returns an error text, or an empty one.
QString parse(const QStringList &args, InvoiceArgs &a)
{
    // Options and slip names may interleave. Everything after "--" is taken as a slip name, even
    // if it starts with '-'.
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // Moves the next argument into target and advances i past it. Returns false when the
        // option is the last argument.
        auto value = [&](QString &target) {
            if (i + 1 >= args.size()) return false;
            target = args[++i];
            return true;
        };
        if (arg == QStringLiteral("-o") || arg == QStringLiteral("--output")) {
            if (!value(a.pdf)) return QStringLiteral("-o needs the name of the PDF file");
        } else if (arg == QStringLiteral("--csv")) {
            if (!value(a.csv)) return QStringLiteral("--csv needs the name of the CSV file");
        } else if (arg == QStringLiteral("--carried")) {
            QString typed;
            // When the value is missing, typed stays empty. When it is no amount, carriedAmount
            // empties a.carried. Either way the option is rejected.
            if (value(typed)) a.carried = carriedAmount(typed);
            if (typed.isEmpty() || a.carried.isEmpty())
                return QStringLiteral("--carried needs an amount, such as 5000 or 5,000");
        } else if (arg == QStringLiteral("--month")) {
            QString m;
            bool ok = false;
            // ok stays false when the value is missing or not a number, e.g. "3a". "13" parses but
            // fails the range test.
            if (value(m)) a.month = m.toInt(&ok);
            if (!ok || a.month < 1 || a.month > 12)
                return QStringLiteral("--month needs a month from 1 to 12");
        } else if (arg == QStringLiteral("--")) {
            a.slips << args.mid(i + 1);
            break;
        } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            return QStringLiteral("unknown option ") + arg;
        } else {
            a.slips << arg;
        }
    }
    // Checked after the loop, so -o may come anywhere. A repeated -o keeps the last value.
    if (a.pdf.isEmpty()) return QStringLiteral("invoice needs -o OUT.pdf");
    if (a.slips.isEmpty()) return QStringLiteral("invoice needs at least one slip file");
    return {};
}

// Either variable being set and non-empty counts as a display. Whether a server can actually be
// reached is not tested.
bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Works in a fixed order: deduplicate the slips, vet the outputs, check every slip, then build and
// print. Nothing is written until all checks pass. Returns 2 or 1 for a refused output, 1 for an
// unreadable slip or a failed write, otherwise the status of printDocument.
int printInvoice(InvoiceArgs &a)
{
    // A slip named twice (the same file by another name, or in two overlapping lists) is billed once.
    a.slips = batch::eachFileOnce(a.slips);
    QStringList outputs{a.pdf};
    if (!a.csv.isEmpty()) outputs << a.csv;
    // Outputs are vetted against the deduplicated slips, so neither the PDF nor the CSV can be one
    // of the slips being billed.
    if (const int refused = batch::checkOutputs(outputs, a.slips)) return refused;

    bool allRead = true;
    // checkSlip comes before the &&, so every slip is checked and reported even after one has
    // failed.
    for (const QString &path : a.slips)
        allRead = checkSlip(path) && allRead;
    if (!allRead) {
        err() << "pelmo-batch: nothing written" << Qt::endl;
        return 1;
    }

    const SettingsFile settingsFile = batch::userSettings();
    const FormLabels &labels = batch::formLabels();
    // Built with default TaxRates rather than the rates of any one slip.
    const SlipPrintOptions slipOptions = SlipPrintOptionsFrom(batch::settings(), labels, TaxRates{});

    CombinedInvoice invoice;
    invoice.Title = settingsFile.InvoiceTitle;
    invoice.Message = settingsFile.InvoiceMessage;
    // A label-file caption replaces the default only when its index is in range and its text is
    // non-empty.
    for (const LabelOverride &ov : labels.file.overrides)
        if (ov.target == LabelTarget::InvoiceCaption && ov.index >= 0 && ov.index < InvoiceLabelCount &&
            !ov.text.isEmpty())
            invoice.Captions[static_cast<std::size_t>(ov.index)] = ov.text;

    // The issuer lines are those of the slip the customer comes from, as the window shows them after
    // opening it.
    SlipDocument last;
    // The last slip named, after deduplication, supplies the issuer lines and the seal choice.
    // checkSlip has already accepted this file.
    batch::rereadSlipFile(a.slips.constLast(), last);
    SlipTotalsCache cache;
    InvoiceHandOverInput input;
    // A fresh cache is used, so the totals come from the slip files as they are now.
    input.sums = SumSlipTotals(cache, QString(), a.slips).rows;
    input.owed = a.carried;
    input.selected = a.slips;
    input.issuer = last.Party;
    input.today = Today();
    // markUnreadable has to follow this call, because it rewrites what the hand-over put into
    // Party and Details.
    HandOverToInvoice(invoice, input);
    markUnreadable(invoice);
    // --month replaces the month text and the caption at index 10 with ReducedRateCaption for that
    // month of the current year.
    if (a.month > 0) {
        invoice.Month = InvoiceMonthText(a.month);
        invoice.Captions[10] = ReducedRateCaption(input.rates, input.today.year(), a.month);
    }

    InvoicePrintOptions options = InvoicePrintOptionsFrom(slipOptions);
    const QString sealPath = SelectIssuerSeal(DataRoot(), last.Party[PartyBlock::IssuerName]);
    // The seal is the one chosen for the issuer named on the last slip. When no seal file is
    // found, the invoice has no seal.
    if (!sealPath.isEmpty()) SetInvoiceSeal(options, QImage(sealPath));
    // One printed date, formatted yyyy/MM/dd, feeds both the qualified-invoice facts and the
    // archive entry, so the two agree.
    const QString printed = Today().toString(QStringLiteral("yyyy/MM/dd"));
    // confirmComplete is called with the invoice's facts and registration number before anything
    // is printed.
    batch::documentJob().confirmComplete(QualifiedFactsOfInvoice(invoice, printed, options.registrationNumber));

    const int status = batch::printDocument(
        a.pdf,
        [&](PageSurface &surface) {
            PrintInvoice(surface, invoice, options);
            return true;
        },
        ArchiveEntryOfInvoice(invoice, printed));
    // Status 1 stops before the CSV is written. Other statuses, such as WrittenNotKeptStatus,
    // still let the CSV be written and are returned at the end.
    if (status == 1) return status;
    if (!a.csv.isEmpty()) {
        QString error;
        // The CSV gets Today() again rather than the printed date string.
        if (!WriteInvoiceCsv(a.csv, invoice, Today(), &error)) {
            err() << "pelmo-batch: " << a.csv << ": cannot be written " << error << Qt::endl;
            return 1;
        }
    }
    return status;
}

} // namespace

int RunInvoiceCommand(int argc, char *argv[], const QStringList &args)
{
    InvoiceArgs a;
    if (const QString error = parse(args, a); !error.isEmpty()) return usage(error);
    // An explicitly set QT_QPA_PLATFORM wins. offscreen is chosen only when there is no display,
    // so that QGuiApplication can still start for fonts and painting.
    if (!hasDisplay() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int code = printInvoice(a);
    // err() is a buffered QTextStream. It must be flushed here, because EndBatchProcess flushes
    // only the C streams.
    err().flush();
    // Does not return, so the QGuiApplication is never destroyed.
    EndBatchProcess(code);
}
