/*
 * Sends every printout through one object. The printer dialog is created on first need and then
 * kept. The completeness checks and the PDF-keeping question go straight to the DocumentJob built
 * from the same settings. print opens the output, lets the job draw and finish it, and turns
 * failures into notices. print opens the output on whatever printer is current when it is called,
 * so the choice made in choosePrinter has to come first.
 */
#include "app/printing/PrintService.h"

#include "app/printing/PrinterDialog.h"
#include "settings/SettingsModel.h"
#include "core/Prompt.h"
#include "platform/Printers.h"
#include "print/surfaces/PageSurface.h"
#include "storage/DataPaths.h"
#include "storage/IssuedArchive.h"

PrintService::PrintService(const SettingsModel &settings, QWidget *window)
    : QObject(window)
    , m_settings(settings)
    , m_job(settings)
    , m_window(window)
{
}

PrintService::~PrintService() = default;

PrinterDialog &PrintService::printerDialog()
{
    // Created on first use with the window as its Qt parent, so it is deleted with the window.
    // Later calls reuse the same dialog, which keeps its list and selection.
    if (!m_dialog)
        m_dialog = new PrinterDialog(AppDataDir(), m_window);
    return *m_dialog;
}

bool PrintService::choosePrinter()
{
    return printerDialog().Run();
}

QString PrintService::registrationNumber() const
{
    return m_settings.registrationNumber();
}

bool PrintService::confirmComplete(const QualifiedFacts &document) const
{
    return m_job.confirmComplete(document);
}

bool PrintService::confirmComplete(const QList<QualifiedFacts> &documents) const
{
    return m_job.confirmComplete(documents);
}

bool PrintService::keepsPdf(const PrintOutput &output) const
{
    return m_job.keepsPdf(output);
}

std::unique_ptr<PrintOutput> PrintService::print(const QString &documentName,
                                                 const std::function<void(PageSurface &)> &draw,
                                                 const std::optional<ArchiveEntry> &archiveEntry)
{
    // The output goes to the printer that is current now, which the printer dialog may just have
    // changed.
    std::unique_ptr<PrintOutput> output = PrintOutput::open(Printers::CurrentName(), documentName);
    if (!output)
        return nullptr; // the PDF file was not to be replaced, or its folder cannot be written (already told)
    // The wrapper always reports success to the job, so any failure in the result comes from the
    // job itself and not from draw.
    const DocumentJob::Result result = m_job.run(
        *output,
        [&draw](PageSurface &surface) {
            draw(surface);
            return true;
        },
        archiveEntry);
    if (!result.written()) {
        // Only an output with a PDF path gets a notice here; with an empty path nothing more is
        // told.
        if (!output->pdfPath().isEmpty())
            prompts().notify(output->pdfPath() + QStringLiteral("\nを保存できませんでした。") + result.error);
        return nullptr;
    }
    // The document was written but its archive copy was not kept. The output is still returned,
    // and a notice gives the archive failure.
    if (result.outcome == DocumentJob::Outcome::WrittenNotKept)
        prompts().notify(ArchiveFailureNotice(result.archive));
    return output;
}
