/*
 * Turns the invoice window's contents into CSV lines and a dated file name, and runs the desktop
 * export command. ExportInvoiceCsv names the file with InvoiceCsvName, rewrites the customer name,
 * checks the path with CheckOutput and asks the user. It then writes through WriteInvoiceCsv,
 * which hands InvoiceCsvLines to WriteTextLines, and finally opens the file through the shell.
 * Every field passes through field(), so quoting is decided one field at a time.
 */
#include "invoice/InvoiceCsv.h"

#include "outputs/OutputGuard.h"

#include "core/Numbers.h"
#include "core/Prompt.h"
#include "core/SlipDates.h"
#include "core/SlipText.h"
#include "core/Shell.h"
#include "storage/SlipFileName.h"
#include "storage/FileErrors.h"
#include "storage/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// A field as CSV: quoted, with doubled quotes, only when it holds a comma or a double quote.
QString field(const QString &text)
{
    // Only a comma or a double quote triggers quoting: a,b becomes "a,b" and say "hi" becomes "say
    // ""hi""".
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"'))) return text;
    return QLatin1Char('"') + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

QString joined(const QStringList &fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &f : fields)
        quoted.append(field(f));
    return quoted.join(QLatin1Char(','));
}

QString plain(const QString &text)
{
    // Amount fields are rewritten through LeadingNumber and PlainNumberText, so the breakdown
    // holds plain numbers whatever the window shows.
    return PlainNumberText(LeadingNumber(text));
}

} // namespace

QString InvoiceCsvName(const CombinedInvoice &invoice, const QDate &today)
{
    const QString head = invoice.Title + QLatin1Char(' ') + invoice.Month + invoice.Captions[InvoiceSlot::ClosingMonth] +
                         QLatin1Char(' ');
    auto compose = [&](const QString &customer) -> QString {
        QString base = WidenUnsafeText(head + customer);
        base.replace(QStringLiteral("，"), QStringLiteral("、"));
        // Walking backwards keeps the indexes of the characters not yet checked valid while others
        // are removed.
        for (qsizetype i = base.size() - 1; i >= 0; --i) // a typed NUL or other control character never
            if (base.at(i).unicode() < 0x20 || base.at(i).unicode() == 0x7F) base.remove(i, 1); // stands in it
        return today.toString(QStringLiteral("yyMMdd")) + QLatin1Char(' ') + base + QStringLiteral(".csv");
    };
    const QString &customer = invoice.Party[PartyBlock::CustomerName];
    const QString name = compose(customer);
    // The limit is counted in UTF-8 bytes, where each kana or kanji takes three: with title ご請求書,
    // month 12月 and the default 締分, the name without a customer is 36 bytes, so 219 are left for
    // the customer if widening leaves the head unchanged.
    if (name.toUtf8().size() <= 255) return name;
    // Too long for the file system: the customer part shortened by the rule slip names use.
    return compose(FileCustomerPart(customer, 255 - int(compose(QString()).toUtf8().size())));
}

QStringList InvoiceCsvLines(const CombinedInvoice &invoice, const QDate &today)
{
    using namespace InvoiceSlot;
    const PartyBlock &p = invoice.Party;
    const auto &c = invoice.Captions;
    const auto &a = invoice.Amounts;
    QStringList lines;
    // The period and the issue date follow the fields older files had on these lines, when the invoice has
    // them.
    QStringList first{invoice.Title, invoice.Month, c[ClosingMonth]};
    // Without a period the line has three fields, not an empty fourth.
    if (!invoice.Period.isEmpty()) first << invoice.Period;
    lines << joined(first);
    const std::optional<QDate> issued = ParseSlipDate(invoice.IssueDate);
    // An issue date that does not parse, or none at all, puts today's date in this first field;
    // the typed text still follows whenever it is not empty.
    QStringList second{(issued ? *issued : today).toString(QStringLiteral("yyMMdd"))};
    if (!invoice.IssueDate.isEmpty()) second << QStringLiteral("発行日") << invoice.IssueDate;
    lines << joined(second);
    lines << QString();
    QString postal = p[PartyBlock::CustomerPostalCode];
    // A leading 〒 is dropped first, so a code typed with the mark is not written with two.
    if (postal.startsWith(QStringLiteral("〒"))) postal.remove(0, 1);
    lines << field(QStringLiteral("〒") + postal);
    lines << field(p[PartyBlock::CustomerAddress1]) << field(p[PartyBlock::CustomerAddress2]);
    const QString honorific = invoice.Honorific.isEmpty() ? QStringLiteral("様") : invoice.Honorific;
    // An empty honorific falls back to 様, and the honorific field starts with a blank.
    lines << joined({p[PartyBlock::CustomerName], QStringLiteral(" ") + honorific});
    lines << field(p[PartyBlock::CustomerLastLine]);
    lines << QString();
    lines << joined({c[CarriedForward], c[Purchases], c[TaxOfWhich], c[Billed]});
    lines << joined({a[CarriedForward], a[Purchases], a[TaxOfWhich], a[Billed]}) + QLatin1Char(',');
    lines << QString();
    // The leading comma leaves the first column empty, above the row captions.
    lines << QLatin1Char(',') + joined({c[BaseColumn], c[TaxColumn], c[GrossColumn]});
    // The breakdown's rows: the first rate, the second rate, the total, each under its caption.
    for (std::size_t r = 0; r < TotalsRowCount; ++r) {
        const TotalsRow &t = invoice.Totals[r];
        lines << joined(
            {QLatin1Char('(') + c[FirstRate + r] + QLatin1Char(')'), plain(t.Base), plain(t.Tax), plain(t.Gross)});
    }
    lines << QString();
    lines << QStringLiteral(",,") + field(c[ReducedRateNote]);
    // Every column of the detail lines has its heading; the mark column, untitled in the grid, is named.
    QStringList headings;
    // Only the first seven columns are written; column 7, the slip's gross total, appears in
    // neither the headings nor the detail lines.
    for (std::size_t k = 0; k < 7; ++k) {
        const QString heading = k == 3 && invoice.GridHeadings[k].isEmpty() ? QStringLiteral("軽減税率")
                                                                            : invoice.GridHeadings[k];
        headings << QLatin1Char('(') + heading + QLatin1Char(')');
    }
    lines << joined(headings);
    for (const InvoiceDetailRow &row : invoice.Details)
        lines << joined({row[0], row[1], row[2], row[3], row[4], row[5], row[6]});
    lines << QString();
    QString message = invoice.Message;
    // CR LF and a lone CR both become LF before the split, so each message line becomes its own
    // CSV line; an empty message still yields one empty line.
    message.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &line : message.split(QLatin1Char('\n')))
        lines << field(line);
    return lines;
}

bool WriteInvoiceCsv(const QString &path, const CombinedInvoice &invoice, const QDate &today, QString *error)
{
    return WriteTextLines(path, InvoiceCsvLines(invoice, today), error);
}

QString ExportInvoiceCsv(CombinedInvoice &invoice, const QDate &today, const QString &desktopFolder)
{
    // The name is made before the customer name changes below, so it comes from the name as typed.
    const QString name = InvoiceCsvName(invoice, today);
    QString &customer = invoice.Party[PartyBlock::CustomerName];
    // This rewrite stays in the invoice even when the export is then refused, declined or fails.
    customer.replace(QStringLiteral("，"), QStringLiteral(","));
    const QString path = QDir(desktopFolder).filePath(name);
    // A refused path ends the command before the user is asked or anything is written.
    if (const OutputVerdict verdict = CheckOutput(path); !verdict.allowed()) {
        prompts().notify(OutputRefusalNotice(path, verdict), PromptIcon::Exclamation);
        return {};
    }
    QString question =
        QStringLiteral("デスクトップにファイル名を ") + name + QStringLiteral(" として出力します");
    if (QFileInfo::exists(path))
        question +=
            QStringLiteral("\r\nすでに ") + name + QStringLiteral(" は出力されています。上書きしますか？");
    if (prompts().ask(QStringLiteral("CSV出力"), question, PromptIcon::None, PromptButtons::YesNo) !=
        PromptAnswer::Yes)
        return {};
    QString error;
    if (!WriteInvoiceCsv(path, invoice, today, &error)) {
        prompts().notify(path + QStringLiteral("\nに書き込めませんでした。\n") + FileErrorReason(error));
        return {};
    }
    // The file is already written here, so a failure to open it still returns the path.
    if (!shell().openFile(path))
        prompts().notify(QStringLiteral("ファイルを開けませんでした。\n") + path +
                             QStringLiteral(" に出力しました。"),
                         PromptIcon::Information);
    return path;
}
