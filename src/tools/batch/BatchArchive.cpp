// pelmo-batch archive [--from yyyymmdd] [--to yyyymmdd] [--party TEXT] [--min N] [--max N]: lists the kept
// PDFs of issued documents that match; pelmo-batch archive --verify names every kept file whose SHA-256 no
// longer matches the index and then exits 1.

#include "tools/batch/BatchSlip.h"

#include "storage/DataPaths.h"
#include "storage/IssuedArchive.h"
#include "storage/SettingsFile.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

const char *const ArchiveUsage =
    "Usage: pelmo-batch archive [--from yyyymmdd] [--to yyyymmdd] [--party TEXT] [--min N] [--max N]\n"
    "       pelmo-batch archive --verify\n"
    "  Lists the kept PDFs of issued documents (Pelmo_Data/電子保存) that match, one line each:\n"
    "  date, counterparty, amount, kind, number and the file, separated by tabs.\n"
    "  --verify names every kept file whose SHA-256 no longer matches the index and then exits 1.\n";

int usage(const QString &problem)
{
    batch::err() << "pelmo-batch: archive: " << problem << Qt::endl << Qt::endl << ArchiveUsage;
    return 2;
}

bool dateKey(const QString &text)
{
    static const QRegularExpression eight(QStringLiteral("^\\d{8}$"));
    return eight.match(text).hasMatch();
}

int verify()
{
    bool opened = false;
    const QList<ArchiveEntry> entries = ReadArchiveIndex(DataRoot(), &opened);
    if (!opened) {
        batch::err() << "pelmo-batch: archive: no index " << ArchiveIndexPath(DataRoot()) << Qt::endl;
        return 0;
    }
    const QStringList tampered = TamperedArchiveFiles(DataRoot());
    QTextStream out(stdout);
    for (const QString &path : tampered)
        out << path << '\n';
    out.flush();
    if (!tampered.isEmpty()) {
        batch::err() << "pelmo-batch: archive: " << tampered.size() << " of " << entries.size()
                     << " kept files do not match the index" << Qt::endl;
        return 1;
    }
    batch::err() << "pelmo-batch: archive: all " << entries.size() << " kept files match the index"
                 << Qt::endl;
    return 0;
}

} // namespace

int BatchArchiveCommand(const QStringList &args, int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    ArchiveFilter filter;
    bool verifying = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QStringLiteral("--verify")) {
            verifying = true;
            continue;
        }
        const bool takesValue = arg == QStringLiteral("--from") || arg == QStringLiteral("--to") ||
                                arg == QStringLiteral("--party") || arg == QStringLiteral("--min") ||
                                arg == QStringLiteral("--max");
        if (!takesValue) return usage(QStringLiteral("unknown argument ") + arg);
        if (i + 1 >= args.size()) return usage(arg + QStringLiteral(" needs a value"));
        const QString value = args[++i];
        if (arg == QStringLiteral("--from") || arg == QStringLiteral("--to")) {
            if (!dateKey(value)) return usage(arg + QStringLiteral(" takes a date as yyyymmdd"));
            (arg == QStringLiteral("--from") ? filter.from : filter.to) = value;
        } else if (arg == QStringLiteral("--party")) {
            filter.party = value;
        } else {
            bool ok = false;
            const qint64 n = value.toLongLong(&ok);
            if (!ok) return usage(arg + QStringLiteral(" takes a whole number"));
            (arg == QStringLiteral("--min") ? filter.min : filter.max) = n;
        }
    }
    if (verifying) {
        if (args.size() != 1) return usage(QStringLiteral("--verify takes no other argument"));
        return verify();
    }
    QTextStream out(stdout);
    for (const ArchiveEntry &e : ReadArchiveIndex(DataRoot())) {
        if (!filter.matches(e)) continue;
        out << e.date << '\t' << e.party << '\t' << e.amount << '\t' << e.kind << '\t' << e.number << '\t'
            << ArchivedFilePath(DataRoot(), e.fileName) << '\n';
    }
    return 0;
}

namespace batch {

void keepIssuedPdf(const SettingsFile &settings, const QString &pdfPath, const ArchiveEntry &entry)
{
    if (settings.CheckArchive == 0) return;
    reportArchiveFailure(ArchiveIssuedPdf(DataRoot(), pdfPath, entry));
}

void reportArchiveFailure(const ArchiveResult &result)
{
    if (!result.ok)
        err() << "pelmo-batch: "
              << QString(ArchiveFailureNotice(result)).replace(QLatin1Char('\n'), QLatin1Char(' '))
              << Qt::endl;
}

} // namespace batch
