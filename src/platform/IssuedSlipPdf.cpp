/*
 * Prints one slip alone into a PDF inside a temporary folder, then hands the written bytes to the
 * archive of issued documents under the slip's own entry. A failure before that returns an
 * ArchiveResult that carries only the error text.
 */
#include "platform/IssuedSlipPdf.h"

#include "core/SlipDocument.h"
#include "export/IssuedEntries.h"
#include "platform/PrintOutput.h"
#include "print/surfaces/PageSurface.h"
#include "print/forms/SlipPrinter.h"
#include "storage/SlipFileName.h"

#include <QTemporaryDir>

ArchiveResult ArchiveSlipAsOwnPdf(const QString &dataRoot, const SlipDocument &slip,
                                  const SlipPrintOptions &options)
{
    ArchiveResult result;
    const QTemporaryDir scratch; // private to this user, removed with everything in it
    if (!scratch.isValid()) {
        result.error = QStringLiteral("一時フォルダを作成できません");
        return result;
    }
    // The PDF's title is the slip file's name, as when the slip is printed alone.
    const QString title = SlipFileName(slip.SlipDate, slip.SlipNumber, slip.Party[PartyBlock::CustomerName]);
    const QString path = scratch.filePath(QStringLiteral("slip.pdf"));
    const std::unique_ptr<PrintOutput> output = PrintOutput::openPdfFile(path, title);
    if (!output) {
        result.error = QStringLiteral("一時ファイルを作成できません");
        return result;
    }
    {
        const std::unique_ptr<PageSurface> surface = output->openSurface();
        PrintSlip(*surface, slip, options);
        surface->EndDoc();
    }
    if (!output->finish()) {
        result.error = output->errorText();
        return result;
    }
    // The archive gets the bytes that finish() kept, not a file read back from disk. The temporary
    // folder and its PDF are removed when the function returns.
    return ArchiveIssuedPdf(dataRoot, output->writtenPdf(), ArchiveEntryOfSlip(slip));
}
