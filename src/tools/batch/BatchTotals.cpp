// pelmo-batch totals: the stored totals of slip files summed by tax rate, as the totals panel sums them.
#include "tools/batch/BatchBilling.h"
#include "tools/batch/BatchFiles.h"
#include "tools/batch/BatchSlip.h"

#include "totals/SlipTotals.h"

#include <QCoreApplication>
#include <QTextStream>

// The help text of the totals and invoice commands. usageText splices it into the full help text
// at %BILLING%, so each of its lines keeps that text's two-space indent and ends in a newline.
const char *const BillingUsage =
    "  pelmo-batch totals SLIPFILE... [--replace-unreadable]\n"
    "      Adds the totals stored in the slip files, as the totals panel does, and prints the three\n"
    "      summed rows (standard rate, reduced rate, both), one line each: base, tax and gross\n"
    "      separated by tabs. An older slip's one rate counts as the reduced rate. A file that cannot\n"
    "      be read is named on standard error and left out (exit status 1).\n"
    "      Two files of the same content (a copy in another folder, a backup) are counted once and\n"
    "      the one left out is named; two files of one slip number and customer whose dates or\n"
    "      contents differ are both counted and named on standard error.\n"
    "  pelmo-batch invoice SLIPFILE... -o OUT.pdf [--period YYYY-MM [--closing-day N] | --month M]\n"
    "                     [--issued YYYY-MM-DD] [--qualified slips|invoice] [--carried AMOUNT]\n"
    "                     [--csv OUT.csv] [--replace-unreadable]\n"
    "      Fills the combined invoice with the slips in the order given, as the invoice window does\n"
    "      after \"次へ\" (customer and honorific from the last slip, its issuer lines and seal; title\n"
    "      and message from the saved settings), with AMOUNT carried forward (default 0), and prints\n"
    "      it with its detail list into OUT.pdf; with --csv also writes the invoice CSV. Nothing is\n"
    "      written when a slip cannot be read.\n"
    "      --period YYYY-MM bills only the slips dated in the billing period closing in that month\n"
    "      (the calendar month, or with a closing day N of 5, 10, 15, 20 or 25 the days after the\n"
    "      previous month's N-th up to this month's; default the closing day of the settings) and\n"
    "      names the others on standard error; the invoice prints the period (\"2026年12月締分\" or\n"
    "      \"2026年11月21日～12月20日\"). --month M is short for the latest such period closing in\n"
    "      month M that begins by the newest slip's date. Without either all the slips given are\n"
    "      billed under the period of the last one (as the window labels it), with a warning when they\n"
    "      fall in more than one period.\n"
    "      --issued sets the issue date (発行日, default today). --qualified says which document is\n"
    "      the qualified invoice (default the settings' choice): slips, each slip's tax added up;\n"
    "      invoice, each rate's tax computed once from the summed amounts.\n"
    "      Slips of more than one customer are refused (status 2, the customers named).\n"
    "      totals and invoice take each slip file once: a file named again (also by another path or\n"
    "      a link, as overlapping patterns such as 2405* *山田商店 name it) is told on standard\n"
    "      error and not counted twice.\n";

// Parses its own arguments, since totals takes any number of slip files and no output. Any
// argument longer than one character that starts with "-" is refused with status 2. A lone "-"
// counts as a file name, and everything after "--" is a file name even when it starts with "-".
// main has already taken --replace-unreadable out before this runs.
int RunTotalsCommand(int argc, char *argv[], const QStringList &args)
{
    // The core application is made here rather than in main, so each command picks its own
    // application type; totals paints nothing and needs no GUI.
    QCoreApplication app(argc, argv);
    QTextStream &err = batch::err();
    QStringList paths;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--")) {
            paths << args.mid(i + 1);
            break;
        }
        if (args[i].startsWith(QLatin1Char('-')) && args[i].size() > 1) {
            err << "pelmo-batch: unknown option " << args[i] << Qt::endl;
            return 2;
        }
        paths << args[i];
    }
    if (paths.isEmpty()) {
        err << "pelmo-batch: totals needs at least one slip file" << Qt::endl;
        return 2;
    }
    // A slip named twice (the same file by another name, or in two overlapping lists) is counted once.
    paths = batch::eachFileOnce(paths);
    // Every file is checked before any is summed, so each refused file is named, not just the
    // first. The call stays on the left of && so that it runs for every path even after one has
    // failed.
    bool accepted = true;
    for (const QString &path : paths)
        accepted = batch::acceptSlipText(path) && accepted;
    if (!accepted) return 1;
    // One cache serves both passes. FindSlipRepeats reads each file's stored totals, and
    // SumSlipTotals then finds the same modification time and size and reads nothing again. The
    // empty folder makes each name the path as given.
    SlipTotalsCache cache;
    // A copy of equal content is counted once; two slips of one number and customer with other contents
    // are both counted, with a warning.
    const SlipRepeats repeats = FindSlipRepeats(cache, QString(), paths);
    for (const auto &[dropped, original] : repeats.copies)
        err << "pelmo-batch: " << dropped << ": the same slip as " << original << ", taken once" << Qt::endl;
    for (const auto &[first, second] : repeats.sameNumber)
        err << "pelmo-batch: warning: " << first << " and " << second
            << " have one slip number and customer but other contents; both are counted" << Qt::endl;
    // Only the kept files are summed, under the default tax rule. A file that FindSlipRepeats
    // could not read was kept there, so it is named here in skipped.
    const SummedTotals sums = SumSlipTotals(cache, QString(), repeats.kept);
    for (const QString &skipped : sums.skipped)
        err << "pelmo-batch: " << skipped << ": not a readable slip file, left out of the totals" << Qt::endl;
    QTextStream out(stdout);
    // One line per summed row: standard rate, reduced rate, then both.
    for (const TotalsRow &row : sums.rows)
        out << row.Base << '\t' << row.Tax << '\t' << row.Gross << '\n';
    // Unreadable files do not stop the sum. The rows printed cover the readable files, and status
    // 1 tells that some were left out.
    return sums.skipped.isEmpty() ? 0 : 1;
}
