// pelmo-batch archive [--from DATE] [--to DATE] [--party TEXT] [--min N] [--max N]: lists the kept PDFs of
// issued documents that match. pelmo-batch archive --verify [--since CHECKPOINT] checks the archive
// against its index and names every finding, then exits 1; pelmo-batch archive --checkpoint prints the
// index's checkpoint.

#include "tools/batch/BatchSlip.h"

#include "core/Clock.h"
#include "export/IssuedEntries.h"
#include "storage/DataPaths.h"
#include "storage/IssuedArchive.h"
#include "storage/SettingsFile.h"

#include <QCoreApplication>

namespace {

// usage() prints this text after every usage error, and each usage error returns 2.
const char *const ArchiveUsage =
    "Usage: pelmo-batch archive [--from DATE] [--to DATE] [--party TEXT] [--min N] [--max N]\n"
    "       pelmo-batch archive --verify [--since CHECKPOINT]\n"
    "       pelmo-batch archive --checkpoint\n"
    "  Lists the kept PDFs of issued documents (Pelmo_Data/電子保存) that match, one line each:\n"
    "  date, counterparty, amount, kind, number and the file, separated by tabs. DATE is written as a\n"
    "  slip date may be (20240701, 2024/7/1, 令和6年7月1日, …).\n"
    "  --verify checks the index's chain, that every line's file is there with its SHA-256 and that\n"
    "  every kept file has its line; it names each finding and then exits 1. With --since it also\n"
    "  proves that the index up to the checkpoint is unchanged.\n"
    "  --checkpoint prints today's checkpoint of the index (date, lines, chain head) to keep on paper.\n";

int usage(const QString &problem)
{
    batch::err() << "pelmo-batch: archive: " << problem << Qt::endl << Qt::endl << ArchiveUsage;
    return 2;
}

// Repairs made by VerifyArchive are printed to stderr. Findings go to stdout as one "where, tab,
// what" line each and are flushed before the stderr summary, so they come first.
int verify(const std::optional<ArchiveCheckpoint> &since)
{
    const ArchiveCheck check = VerifyArchive(DataRoot(), since);
    for (const QString &repaired : check.repaired)
        batch::err() << "pelmo-batch: archive: " << repaired << Qt::endl;
    QTextStream out(stdout);
    for (const ArchiveFinding &finding : check.findings)
        out << PrintableArchiveText(finding.where) << '\t' << finding.what << '\n';
    out.flush();
    // Any finding gives status 1. When there are no findings, a missing index is reported but
    // still gives 0.
    if (!check.findings.isEmpty()) {
        batch::err() << "pelmo-batch: archive: " << check.findings.size() << " findings in "
                     << ArchiveFolder(DataRoot()) << " (" << check.entries << " index lines)" << Qt::endl;
        return 1;
    }
    if (!check.indexFound) {
        batch::err() << "pelmo-batch: archive: no index " << ArchiveIndexPath(DataRoot()) << Qt::endl;
        return 0;
    }
    // The success line gives the entry count. With --since it also states that the index is
    // unchanged up to the checkpoint.
    batch::err() << "pelmo-batch: archive: all " << check.entries
                 << " kept files match the index, the index's chain is whole"
                 << (since ? " and unchanged up to the checkpoint" : "") << Qt::endl;
    return 0;
}

int checkpoint()
{
    // One date both names the checkpoint (yyyyMMdd) and heads the printed text (yyyy/MM/dd), so
    // the two always agree.
    const QDate today = Today();
    QString error;
    const std::optional<ArchiveCheckpoint> current =
        CurrentArchiveCheckpoint(DataRoot(), today.toString(QStringLiteral("yyyyMMdd")), &error);
    if (!current) {
        batch::err() << "pelmo-batch: archive: " << error << Qt::endl;
        return 1;
    }
    QTextStream out(stdout);
    // A heading with the date and line count comes first. It is followed by the checkpoint text,
    // which is the form --since reads back through fromText.
    out << "電子保存の索引 " << today.toString(QStringLiteral("yyyy/MM/dd")) << " 現在 " << current->entries
        << " 件\n"
        << current->text() << '\n';
    return 0;
}

} // namespace

int BatchArchiveCommand(const QStringList &args, int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    ArchiveFilter filter;
    // filtered records whether any option other than --since was given, so --verify and
    // --checkpoint can refuse filters.
    bool verifying = false, checkpointing = false, filtered = false;
    std::optional<ArchiveCheckpoint> since;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QStringLiteral("--verify")) {
            verifying = true;
            continue;
        }
        if (arg == QStringLiteral("--checkpoint")) {
            checkpointing = true;
            continue;
        }
        // Every other argument must be an option that takes a value. The value is the next
        // argument whatever it looks like, so "--party --min" sets the party text to "--min".
        const bool takesValue = arg == QStringLiteral("--from") || arg == QStringLiteral("--to") ||
                                arg == QStringLiteral("--party") || arg == QStringLiteral("--min") ||
                                arg == QStringLiteral("--max") || arg == QStringLiteral("--since");
        if (!takesValue) return usage(QStringLiteral("unknown argument ") + arg);
        if (i + 1 >= args.size()) return usage(arg + QStringLiteral(" needs a value"));
        const QString value = args[++i];
        filtered = filtered || arg != QStringLiteral("--since");
        if (arg == QStringLiteral("--since")) {
            since = ArchiveCheckpoint::fromText(value);
            if (!since) return usage(QStringLiteral("--since takes a checkpoint as printed by --checkpoint"));
        } else if (arg == QStringLiteral("--from") || arg == QStringLiteral("--to")) {
            // An empty key means the date was not understood in any of the accepted forms.
            const QString key = ArchiveDateKey(value);
            if (key.isEmpty()) return usage(arg + QStringLiteral(" takes a date (20240701, 2024/7/1, …)"));
            (arg == QStringLiteral("--from") ? filter.from : filter.to) = key;
        } else if (arg == QStringLiteral("--party")) {
            filter.party = value;
        } else {
            bool ok = false;
            // toLongLong takes only a whole number in qint64 range, so "12.5" or "1,000" is a
            // usage error.
            const qint64 n = value.toLongLong(&ok);
            if (!ok) return usage(arg + QStringLiteral(" takes a whole number"));
            (arg == QStringLiteral("--min") ? filter.min : filter.max) = n;
        }
    }
    // The combinations are checked only after all arguments are read, so option order does not
    // matter.
    if (verifying && checkpointing) return usage(QStringLiteral("--verify and --checkpoint go apart"));
    if ((verifying || checkpointing) && filtered)
        return usage(QStringLiteral("--verify and --checkpoint take no filter"));
    if (since && !verifying) return usage(QStringLiteral("--since goes with --verify"));
    if (verifying) return verify(since);
    if (checkpointing) return checkpoint();
    QTextStream out(stdout);
    // Without --verify or --checkpoint, each index entry that passes the filter prints as date,
    // party, amount, kind, number and file path, separated by tabs. The text fields go through
    // PrintableArchiveText.
    for (const ArchiveEntry &e : ReadArchiveIndex(DataRoot())) {
        if (!filter.matches(e)) continue;
        out << e.date << '\t' << PrintableArchiveText(e.party) << '\t' << e.amount << '\t'
            << PrintableArchiveText(e.kind) << '\t' << PrintableArchiveText(e.number) << '\t'
            << PrintableArchiveText(ArchivedFilePath(DataRoot(), e.fileName)) << '\n';
    }
    return 0;
}

namespace batch {

// Prints any notice, then folds a failure notice onto one line. It returns result.ok, so the
// caller goes on only when archiving worked.
bool reportArchiveFailure(const ArchiveResult &result)
{
    if (!result.notice.isEmpty()) err() << "pelmo-batch: " << result.notice << Qt::endl;
    if (!result.ok)
        err() << "pelmo-batch: "
              << QString(ArchiveFailureNotice(result)).replace(QLatin1Char('\n'), QLatin1Char(' '))
              << Qt::endl;
    return result.ok;
}

} // namespace batch
