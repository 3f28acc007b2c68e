// pelmo-batch export text|csv SLIPFILE -o OUT: the bytes the window's text or CSV export writes for the
// slip, without asking and without opening anything.

#include "tools/batch/BatchFiles.h"
#include "tools/batch/BatchSlip.h"

#include "export/SlipExport.h"
#include "export/SlipExportCommand.h"
#include "print/forms/SlipPrintSettings.h"
#include "storage/TextFile.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

const char *const ExportUsage = "Usage: pelmo-batch export text SLIPFILE -o OUT.txt [--replace-unreadable]\n"
                                "       pelmo-batch export csv SLIPFILE -o OUT.csv [--replace-unreadable]\n"
                                "  Writes the slip as the text or CSV export of the program does, with the\n"
                                "  captions of the user's label file.\n";

int usage(const QString &problem)
{
    batch::err() << "pelmo-batch: export: " << problem << Qt::endl << Qt::endl << ExportUsage;
    return 2;
}

} // namespace

int BatchExportCommand(const QStringList &args, int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (args.isEmpty() || (args[0] != QStringLiteral("text") && args[0] != QStringLiteral("csv")))
        return usage(QStringLiteral("text or csv is needed"));
    const ExportKind kind = args[0] == QStringLiteral("text") ? ExportKind::Text : ExportKind::Csv;
    batch::OneSlipArgs parsed;
    const QString problem = batch::parseOneSlipArgs(args.mid(1), {}, parsed);
    if (!problem.isEmpty()) return usage(problem);
    if (const int refused = batch::checkOutputs({parsed.out}, {parsed.slip}, true)) return refused;

    SlipDocument slip;
    TaxRates rates;
    if (!batch::openSlipFile(parsed.slip, slip, &rates)) {
        batch::err() << "pelmo-batch: nothing written" << Qt::endl;
        return 1;
    }
    // The captions the slip form shows: as designed, or as the label file replaced them.
    const SlipPrintOptions form = SlipPrintOptionsFrom(batch::settings(), batch::formLabels(), rates);
    ExportCaptions captions;
    captions.label = form.labelCaptions;
    captions.exclusiveTaxCaption = form.exclusiveTaxCaption;
    // The file name is not used here, but naming rewrites the customer field as the window's export does.
    ExportFileName(slip, kind);
    if (parsed.out == QStringLiteral("-")) {
        const QByteArray bytes = TextLinesBytes(SlipExportLines(slip, captions, kind));
        if (std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout) !=
                static_cast<std::size_t>(bytes.size()) ||
            std::fflush(stdout) != 0) {
            batch::err() << "pelmo-batch: standard output cannot be written" << Qt::endl;
            return 1;
        }
        return 0;
    }
    QString error;
    if (!WriteSlipExport(parsed.out, slip, captions, kind, &error)) {
        batch::err() << "pelmo-batch: " << parsed.out << ": cannot be written"
                     << (error.isEmpty() ? QString() : QStringLiteral(" (") + error + QLatin1Char(')'))
                     << Qt::endl;
        return 1;
    }
    return 0;
}
