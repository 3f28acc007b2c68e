// pelmo-batch invoice: the combined invoice of the given slips as a PDF with its detail list, and
// optionally its CSV file, filled as the invoice window is after "次へ".
#include "tools/batch/BatchBilling.h"
#include "tools/batch/BatchFiles.h"
#include "tools/batch/BatchProcessEnd.h"
#include "tools/batch/BatchSlip.h"

#include "core/Clock.h"
#include "core/Numbers.h"
#include "core/SlipDocument.h"
#include "core/SlipDates.h"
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
#include "totals/BillingPeriod.h"
#include "totals/SlipTotals.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QTextStream>

#include <memory>
#include <optional>

namespace {

using batch::err;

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
    if (!info.isFile() || !content.opened) {
        err() << "pelmo-batch: " << path << ": cannot be read" << Qt::endl;
        return false;
    }
    QList<InvoiceDetailRow> rows;
    if (!AppendSlipDetails(content.lines, rows) || !ReadStoredTotals(path).ok) {
        err() << "pelmo-batch: " << path << ": not a readable slip file (it ends too early)" << Qt::endl;
        return false;
    }
    return batch::acceptSlipText(path);
}

// An amount as typed in the window ("5,000", full-width digits), made plain; empty when it is no amount.
QString carriedAmount(const QString &typed)
{
    static const QRegularExpression amount(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    const QString plain = NumericFieldText(typed).trimmed();
    return amount.match(plain).hasMatch() ? plain : QString();
}

// Characters of the slips that could not be read show as "？", as the window shows them.
void markUnreadable(CombinedInvoice &invoice)
{
    for (QString &line : invoice.Party.line)
        line.replace(QChar::ReplacementCharacter, QChar(0xFF1F));
    for (InvoiceDetailRow &row : invoice.Details)
        for (QString &cell : row)
            cell.replace(QChar::ReplacementCharacter, QChar(0xFF1F));
}

struct InvoiceArgs
{
    QStringList slips;
    QString pdf;
    QString csv;
    QString carried = QStringLiteral("0");
    int month = 0;          // --month M: the latest period closing in month M (see periodOfMonth)
    QString period;         // --period YYYY-MM
    int closingDay = -1;    // --closing-day N; -1: the settings' closing day
    QDate issued;           // --issued; invalid: today
    std::optional<InvoiceTaxBasis> qualified; // --qualified slips|invoice; none: the settings'
};

// --month M, the short form of --period: the latest period closing in month M that begins on or before the
// newest slip's date (slips of December 2026 and January 2027 with --month 12 give 2026-12).
BillingPeriod periodOfMonth(int month, int closingDay, const QDate &newest)
{
    const QDate from = newest.isValid() ? newest : Today();
    BillingPeriod p = BillingPeriodClosingIn(from.year(), month, closingDay);
    if (p.first > from) p = BillingPeriodClosingIn(from.year() - 1, month, closingDay);
    return p;
}

// Returns an error text, or an empty one.
QString parse(const QStringList &args, InvoiceArgs &a)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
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
            if (value(typed)) a.carried = carriedAmount(typed);
            if (typed.isEmpty() || a.carried.isEmpty())
                return QStringLiteral("--carried needs an amount, such as 5000 or 5,000");
        } else if (arg == QStringLiteral("--month")) {
            QString m;
            bool ok = false;
            if (value(m)) a.month = m.toInt(&ok);
            if (!ok || a.month < 1 || a.month > 12)
                return QStringLiteral("--month needs a month from 1 to 12");
        } else if (arg == QStringLiteral("--period")) {
            if (!value(a.period) || !ParseBillingPeriod(a.period, MonthEndClosing))
                return QStringLiteral("--period needs a year and month, such as 2026-12");
        } else if (arg == QStringLiteral("--closing-day")) {
            QString d;
            bool ok = value(d);
            if (ok && d == QStringLiteral("末日"))
                a.closingDay = MonthEndClosing;
            else if (ok)
                a.closingDay = d.toInt(&ok);
            if (!ok || !ClosingDays().contains(a.closingDay))
                return QStringLiteral("--closing-day needs 5, 10, 15, 20, 25, or 0 or 末日 (the month end)");
        } else if (arg == QStringLiteral("--issued")) {
            QString d;
            std::optional<QDate> date;
            if (value(d)) date = ParseSlipDate(d);
            if (!date) return QStringLiteral("--issued needs a date, such as 2026-12-13");
            a.issued = *date;
        } else if (arg == QStringLiteral("--qualified")) {
            QString q;
            value(q);
            if (q == QStringLiteral("slips"))
                a.qualified = InvoiceTaxBasis::Slips;
            else if (q == QStringLiteral("invoice"))
                a.qualified = InvoiceTaxBasis::Invoice;
            else
                return QStringLiteral("--qualified needs slips or invoice");
        } else if (arg == QStringLiteral("--")) {
            a.slips << args.mid(i + 1);
            break;
        } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            return QStringLiteral("unknown option ") + arg;
        } else {
            a.slips << arg;
        }
    }
    if (a.month > 0 && !a.period.isEmpty()) return QStringLiteral("--month and --period name the same thing; give one");
    if (a.pdf.isEmpty()) return QStringLiteral("invoice needs -o OUT.pdf");
    if (a.slips.isEmpty()) return QStringLiteral("invoice needs at least one slip file");
    return {};
}

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

int printInvoice(InvoiceArgs &a)
{
    // A slip named twice (the same file by another name, or in two overlapping lists) is billed once.
    a.slips = batch::eachFileOnce(a.slips);
    QStringList outputs{a.pdf};
    if (!a.csv.isEmpty()) outputs << a.csv;
    if (const int refused = batch::checkOutputs(outputs, a.slips)) return refused;

    bool allRead = true;
    for (const QString &path : a.slips)
        allRead = checkSlip(path) && allRead;
    if (!allRead) {
        err() << "pelmo-batch: nothing written" << Qt::endl;
        return 1;
    }

    const SettingsFile settingsFile = batch::userSettings();
    const FormLabels &labels = batch::formLabels();
    const SlipPrintOptions slipOptions = SlipPrintOptionsFrom(batch::settings(), labels, TaxRates{});
    const int closingDay = a.closingDay >= 0 ? a.closingDay : batch::settings().closingDay();

    // The billing period: only the slips dated in it are billed; the others are named.
    SlipTotalsCache cache;
    QDate newest;
    for (const QString &path : std::as_const(a.slips))
        if (const std::optional<QDate> d = ParseSlipDate(cache.totalsOf(QString(), path).date); d && *d > newest)
            newest = *d;
    std::optional<BillingPeriod> period;
    if (!a.period.isEmpty())
        period = ParseBillingPeriod(a.period, closingDay);
    else if (a.month > 0)
        period = periodOfMonth(a.month, closingDay, newest);
    if (period) {
        QStringList inPeriod;
        for (const QString &path : std::as_const(a.slips)) {
            const QString dateText = cache.totalsOf(QString(), path).date;
            const std::optional<QDate> d = ParseSlipDate(dateText);
            if (d && period->contains(*d)) {
                inPeriod << path;
                continue;
            }
            err() << "pelmo-batch: " << path << ": "
                  << (d ? QStringLiteral("dated ") + FormatSlipDate(*d) + QStringLiteral(", outside ")
                        : QStringLiteral("its date \"") + dateText + QStringLiteral("\" cannot be read, not in "))
                  << period->label() << ", left out" << Qt::endl;
        }
        if (inPeriod.isEmpty()) {
            err() << "pelmo-batch: no slip is dated in " << period->label() << "; nothing written" << Qt::endl;
            return 1;
        }
        a.slips = inPeriod;
    } else {
        // Without a period the invoice is labelled, as the window labels it, with the period of the slip the
        // customer comes from (the last one); all the slips given are billed.
        if (const std::optional<QDate> d = ParseSlipDate(cache.totalsOf(QString(), a.slips.constLast()).date))
            period = BillingPeriodOf(*d, closingDay);
        QList<BillingPeriod> periods;
        for (const QString &path : std::as_const(a.slips))
            if (const std::optional<QDate> d = ParseSlipDate(cache.totalsOf(QString(), path).date))
                if (!periods.contains(BillingPeriodOf(*d, closingDay))) periods << BillingPeriodOf(*d, closingDay);
        if (periods.size() > 1)
            err() << "pelmo-batch: warning: the slips fall in " << periods.size()
                  << " billing periods, all are billed under " << (period ? period->label() : QString())
                  << "; --period YYYY-MM bills one of them" << Qt::endl;
    }

    // One slip filed twice: a copy of equal content is taken once; two of one number and customer with
    // other contents are both billed, with a warning.
    const SlipRepeats repeats = FindSlipRepeats(cache, QString(), a.slips);
    for (const auto &[dropped, original] : repeats.copies)
        err() << "pelmo-batch: " << dropped << ": the same slip as " << original << ", taken once" << Qt::endl;
    for (const auto &[first, second] : repeats.sameNumber)
        err() << "pelmo-batch: warning: " << first << " and " << second
              << " have one slip number and customer but other contents; both are billed" << Qt::endl;
    a.slips = repeats.kept;

    // An invoice bills one customer.
    QStringList customers;
    for (const QString &path : std::as_const(a.slips)) {
        const QString customer = cache.totalsOf(QString(), path).customer.trimmed();
        if (!customers.contains(customer)) customers << customer;
    }
    if (customers.size() > 1) {
        err() << "pelmo-batch: the slips are of more than one customer (" << customers.join(QStringLiteral(", "))
              << "); an invoice bills one customer, nothing written" << Qt::endl;
        return 2;
    }

    CombinedInvoice invoice;
    invoice.Title = settingsFile.InvoiceTitle;
    invoice.Message = settingsFile.InvoiceMessage;
    for (const LabelOverride &ov : labels.file.overrides)
        if (ov.target == LabelTarget::InvoiceCaption && ov.index >= 0 && ov.index < InvoiceLabelCount &&
            !ov.text.isEmpty())
            invoice.Captions[static_cast<std::size_t>(ov.index)] = ov.text;

    // The issuer lines are those of the slip the customer comes from, as the window shows them after
    // opening it.
    SlipDocument last;
    batch::rereadSlipFile(a.slips.constLast(), last);
    InvoiceHandOverInput input;
    input.taxBasis = a.qualified ? *a.qualified
                                 : batch::settings().qualifiedDocument();
    input.sums = SumSlipTotals(cache, QString(), a.slips,
                               InvoiceTaxRule{input.taxBasis, input.rates, batch::settings().isOn(SettingFlag::RoundExclusiveTax)})
                     .rows;
    input.owed = a.carried;
    input.selected = a.slips;
    input.issuer = last.Party;
    input.today = Today();
    input.period = period;
    HandOverToInvoice(invoice, input);
    if (a.issued.isValid()) invoice.IssueDate = FormatSlipDate(a.issued);
    markUnreadable(invoice);

    InvoicePrintOptions options = InvoicePrintOptionsFrom(slipOptions);
    const QString sealPath = SelectIssuerSeal(DataRoot(), last.Party[PartyBlock::IssuerName]);
    if (!sealPath.isEmpty()) SetInvoiceSeal(options, QImage(sealPath));
    const QString printed = Today().toString(QStringLiteral("yyyy/MM/dd"));
    batch::documentJob().confirmComplete(QualifiedFactsOfInvoice(invoice, printed, options.registrationNumber));

    const int status = batch::printDocument(
        a.pdf,
        [&](PageSurface &surface) {
            PrintInvoice(surface, invoice, options);
            return true;
        },
        ArchiveEntryOfInvoice(invoice, printed));
    if (status == 1) return status;
    if (!a.csv.isEmpty()) {
        QString error;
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
    if (!hasDisplay() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int code = printInvoice(a);
    err().flush();
    EndBatchProcess(code);
}
