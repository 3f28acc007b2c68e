// pelmo-batch totals: the stored totals of slip files summed by tax rate, as the totals panel sums them.
#include "tools/batch/BatchBilling.h"
#include "tools/batch/BatchFiles.h"
#include "tools/batch/BatchSlip.h"

#include "totals/SlipTotals.h"

#include <QCoreApplication>
#include <QTextStream>

const char *const BillingUsage =
    "  pelmo-batch totals SLIPFILE... [--replace-unreadable]\n"
    "      Adds the totals stored in the slip files, as the totals panel does, and prints the three\n"
    "      summed rows (standard rate, reduced rate, both), one line each: base, tax and gross\n"
    "      separated by tabs. An older slip's one rate counts as the reduced rate. A file that cannot\n"
    "      be read is named on standard error and left out (exit status 1).\n"
    "  pelmo-batch invoice SLIPFILE... -o OUT.pdf [--carried AMOUNT] [--month M] [--csv OUT.csv]\n"
    "                     [--replace-unreadable]\n"
    "      Fills the combined invoice with the slips in the order given, as the invoice window does\n"
    "      after \"次へ\" (customer and honorific from the last slip, its issuer lines and seal; title\n"
    "      and message from the saved settings), with AMOUNT carried forward (default 0) and the\n"
    "      closing month M (1-12, default the current month), and prints it with its detail list into\n"
    "      OUT.pdf; with --csv also writes the invoice CSV. Nothing is written when a slip cannot be read.\n"
    "      totals and invoice take each slip file once: a file named again (also by another path or\n"
    "      a link, as overlapping patterns such as 2405* *山田商店 name it) is told on standard\n"
    "      error and not counted twice.\n";

int RunTotalsCommand(int argc, char *argv[], const QStringList &args)
{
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
    bool accepted = true;
    for (const QString &path : paths)
        accepted = batch::acceptSlipText(path) && accepted;
    if (!accepted) return 1;
    SlipTotalsCache cache;
    const SummedTotals sums = SumSlipTotals(cache, QString(), paths);
    for (const QString &skipped : sums.skipped)
        err << "pelmo-batch: " << skipped << ": not a readable slip file, left out of the totals" << Qt::endl;
    QTextStream out(stdout);
    for (const TotalsRow &row : sums.rows)
        out << row.Base << '\t' << row.Tax << '\t' << row.Gross << '\n';
    return sums.skipped.isEmpty() ? 0 : 1;
}
