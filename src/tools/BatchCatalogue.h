/*
 * Every subcommand opens the catalogue through openCatalogue and then exports, imports or prints
 * it. run reads the words after "catalogue" and creates the Qt application object the command
 * needs: a QCoreApplication for the CSV commands and a QGuiApplication for the PDF. The CSV
 * commands return 0 when done, 1 when they fail and 2 for wrong usage. Diagnostics go to the
 * single stderr stream from errors().
 */
#pragma once

// pelmo-batch catalogue export|import|pdf: the product catalogue from a terminal, with the code the window
// uses. The commands work on the user's catalogue folder under the data root (prepared first, as start-up
// does, when it is missing) and never touch the settings file.

#include "catalogue/CatalogueCsv.h"
#include "catalogue/ProductCatalogue.h"
#include "platform/Printers.h"
#include "print/forms/CatalogueListPrinter.h"
#include "print/fonts/PrintFonts.h"
#include "print/surfaces/PageSurface.h"
#include "storage/DataPaths.h"
#include "tools/batch/BatchFiles.h"
#include "tools/batch/BatchProcessEnd.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <memory>

namespace batch_catalogue {

// This is one function-local static stream, so every message shares one buffer. Qt::endl flushes
// it after each message.
inline QTextStream &errors()
{
    static QTextStream stream(stderr);
    return stream;
}

// A missing catalogue folder is prepared with PrepareCatalogue, as at start-up. An existing folder
// is only set on the catalogue and is never prepared again.
inline void openCatalogue(ProductCatalogue &catalogue)
{
    const QString dataRoot = DataRoot();
    if (!QFileInfo(CatalogueFolder(dataRoot)).isDir())
        PrepareCatalogue(dataRoot, catalogue);
    else
        catalogue.setFolder(CatalogueFolder(dataRoot));
}

// Gives a skipped CSV line's reason in English. A Refused detail may span several lines, so its
// newlines become spaces to keep the report at one line per skip. The final empty return covers a
// reason outside the listed cases.
inline QString skipReason(const SkippedCsvLine &skip)
{
    switch (skip.reason) {
    case SkippedCsvLine::Reason::NotANumber:
        return QStringLiteral("first field \"%1\" is not a product number").arg(skip.detail);
    case SkippedCsvLine::Reason::NumberOutOfRange:
        return QStringLiteral("product number \"%1\" is outside 000-999").arg(skip.detail);
    case SkippedCsvLine::Reason::ProductUnreadable:
        return QStringLiteral("product file %1 cannot be read").arg(skip.detail);
    case SkippedCsvLine::Reason::Refused:
        return QStringLiteral("not registered: ") + QString(skip.detail).replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    return {};
}

inline int exportCsv(const QString &outPath)
{
    // The output path is checked before the catalogue is opened. A nonzero refusal is returned
    // unchanged as the exit status.
    if (const int refused = batch::checkOutputs({outPath}, {})) return refused;
    ProductCatalogue catalogue;
    openCatalogue(catalogue);
    QString error;
    if (!WriteCatalogueCsv(catalogue, outPath, &error)) {
        errors() << "pelmo-batch: " << outPath << ": cannot be written: " << error << Qt::endl;
        return 1;
    }
    return 0;
}

inline int importCsv(const QString &inPath)
{
    ProductCatalogue catalogue;
    openCatalogue(catalogue);
    // Each failing status means nothing was imported, so it returns 1 after naming the cause. Only
    // Done goes on to the report.
    const CatalogueImport import = ImportProductCsv(catalogue, inPath);
    switch (import.status) {
    case CatalogueImport::Status::Unreadable:
        errors() << "pelmo-batch: " << inPath << ": cannot be read; nothing imported" << Qt::endl;
        return 1;
    case CatalogueImport::Status::NotCp932:
        errors() << "pelmo-batch: " << inPath << ": not Shift_JIS text; nothing imported" << Qt::endl;
        return 1;
    case CatalogueImport::Status::TooLarge:
        errors() << "pelmo-batch: " << inPath << ": larger than " << CatalogueCsvSizeLimit
                 << " bytes; nothing imported" << Qt::endl;
        return 1;
    case CatalogueImport::Status::NoCommas:
        errors() << "pelmo-batch: " << inPath << ": no line is separated by commas"
                 << (import.separator.isEmpty() ? QString() : QStringLiteral(" (it seems to use ") + import.separator + u')')
                 << "; nothing imported" << Qt::endl;
        return 1;
    case CatalogueImport::Status::Unterminated:
        errors() << "pelmo-batch: " << inPath << ": the quote opened on line " << import.unterminatedLine
                 << " is never closed; nothing imported" << Qt::endl;
        return 1;
    case CatalogueImport::Status::Done:
        break;
    }
    QTextStream out(stdout);
    // The report goes to stdout. It gives the count, then each skipped line with its reason, each
    // slot erased by a nameless line and each slot given on several lines. Slots are padded to
    // three digits, so slot 7 prints as "007".
    out << "imported " << import.taken << (import.taken == 1 ? " line" : " lines") << '\n';
    for (const SkippedCsvLine &skip : import.skipped)
        out << "skipped line " << skip.line << ": " << skipReason(skip) << '\n';
    for (int slot : import.erased)
        out << "erased product " << QStringLiteral("%1").arg(slot, 3, 10, QLatin1Char('0')) << " (a line without a name)\n";
    for (int slot : import.repeated)
        out << "product " << QStringLiteral("%1").arg(slot, 3, 10, QLatin1Char('0'))
            << " is given on more than one line; the last one is registered\n";
    // stdout is flushed before the error line, so the report comes first on a shared terminal. A
    // file whose lines were all skipped exits with 1.
    if (import.taken == 0) {
        out.flush();
        errors() << "pelmo-batch: " << inPath << ": no line could be registered" << Qt::endl;
        return 1;
    }
    return 0;
}

inline int printPdf(const QString &outPath)
{
    if (const int refused = batch::checkOutputs({outPath}, {})) return refused;
    ProductCatalogue catalogue;
    openCatalogue(catalogue);
    // Font substitutions are installed before the PDF is opened and drawn.
    installFontSubstitutions();
    std::unique_ptr<PrintOutput> output = PrintOutput::openPdfFile(outPath);
    if (!output) {
        errors() << "pelmo-batch: " << outPath << ": cannot be written" << Qt::endl;
        return 1;
    }
    {
        const std::unique_ptr<PageSurface> page = output->openSurface();
        PageSurface &surface = *page;
        // The list prints in the slip kind's typeface.
        PrintCatalogueList(surface, catalogue, true, 0, QStringLiteral("ＭＳ ゴシック"));
        if (!surface.ok()) {
            errors() << "pelmo-batch: " << outPath << ": the PDF could not be drawn" << Qt::endl;
            return 1;
        }
    }
    if (!output->finish()) {
        errors() << "pelmo-batch: " << outPath << ": " << output->errorText() << Qt::endl;
        return 1;
    }
    return 0;
}

// args: what follows "catalogue". usageError reports wrong usage (status 2).
template <typename UsageError>
int run(QStringList args, int argc, char *argv[], UsageError usageError)
{
    if (args.isEmpty())
        return usageError(QStringLiteral("catalogue needs export, import or pdf"));
    const QString sub = args.takeFirst();
    if (sub == QStringLiteral("export") || sub == QStringLiteral("import")) {
        // The command needs exactly one argument. A word starting with "-" is refused as an
        // option, except "-" alone, which passes as a file name.
        if (args.size() != 1 || (args[0].startsWith(QLatin1Char('-')) && args[0].size() > 1))
            return usageError(QStringLiteral("catalogue %1 takes exactly one CSV file").arg(sub));
        // The application object exists only in this branch and is created before any catalogue
        // code runs.
        QCoreApplication app(argc, argv);
        return sub == QStringLiteral("export") ? exportCsv(args[0]) : importCsv(args[0]);
    }
    if (sub == QStringLiteral("pdf")) {
        QString outPath;
        for (int i = 0; i < args.size(); ++i) {
            // "-o FILE", "--output FILE" and "--output=FILE" are all accepted, and a later one
            // overrides an earlier one. mid(9) skips the nine characters of "--output=".
            if (args[i] == QStringLiteral("-o") || args[i] == QStringLiteral("--output")) {
                if (i + 1 >= args.size())
                    return usageError(QStringLiteral("-o needs the name of the PDF file"));
                outPath = args[++i];
            } else if (args[i].startsWith(QStringLiteral("--output="))) {
                outPath = args[i].mid(9);
            } else {
                return usageError(QStringLiteral("catalogue pdf takes only -o OUT.pdf"));
            }
        }
        if (outPath.isEmpty())
            return usageError(QStringLiteral("catalogue pdf needs -o OUT.pdf"));
        // With no X11 or Wayland display and no platform chosen, Qt is set to the offscreen
        // platform, so the QGuiApplication can start on a terminal without a screen. A
        // QT_QPA_PLATFORM that is already set is left as given.
        if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
            && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        const int code = printPdf(outPath);
        // Buffered error text is flushed before EndBatchProcess gets the status.
        errors().flush();
        EndBatchProcess(code);
    }
    return usageError(QStringLiteral("unknown catalogue command ") + sub);
}

} // namespace batch_catalogue
