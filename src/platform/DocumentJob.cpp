/*
 * Runs one printed or PDF document through its steps. confirmComplete asks the qualified-invoice
 * question when the settings turn it on. run draws into the output's page surface, finishes the
 * output and, when issued PDFs are kept, archives the written PDF. keepSlip archives a slip as its
 * own PDF.
 */
#include "platform/DocumentJob.h"

#include "core/SlipDocument.h"
#include "parties/QualifiedCheck.h"
#include "platform/IssuedSlipPdf.h"
#include "print/forms/SlipPrintOptions.h"
#include "print/surfaces/PageSurface.h"
#include "settings/SettingsModel.h"
#include "storage/DataPaths.h"

DocumentJob::DocumentJob(const SettingsModel &settings)
    : m_settings(settings)
{
}

bool DocumentJob::confirmComplete(const QualifiedFacts &document) const
{
    return confirmComplete(QList<QualifiedFacts>{document});
}

bool DocumentJob::confirmComplete(const QList<QualifiedFacts> &documents) const
{
    if (!m_settings.isOn(SettingFlag::CheckQualified))
        return true;
    QList<QualifiedFacts> checked = documents;
    // Every document is checked as simplified or not as the setting says, whatever its facts held.
    for (QualifiedFacts &facts : checked)
        facts.simplified = m_settings.isOn(SettingFlag::SimplifiedInvoice);
    return ConfirmQualifiedPrint(checked);
}

bool DocumentJob::keepsIssuedDocuments() const
{
    return m_settings.isOn(SettingFlag::KeepIssuedPdfs);
}

bool DocumentJob::keepsPdf(const PrintOutput &output) const
{
    return keepsIssuedDocuments() && !output.pdfPath().isEmpty();
}

DocumentJob::Result DocumentJob::run(PrintOutput &output, const Draw &draw,
                                     const std::optional<ArchiveEntry> &archiveEntry) const
{
    Result result;
    {
        const std::unique_ptr<PageSurface> page = output.openSurface();
        // A draw that returns false stops the job before the surface's state is looked at.
        if (!draw(*page)) {
            result.outcome = Outcome::Stopped;
            return result;
        }
        if (!page->ok()) {
            result.outcome = Outcome::NotDrawn;
            return result;
        }
    }
    if (!output.finish()) {
        result.outcome = Outcome::NotWritten;
        result.error = output.errorText();
        return result;
    }
    result.outcome = Outcome::Done;
    if (archiveEntry && keepsPdf(output) && !output.writtenPdf().isEmpty()) {
        result.archive = ArchiveIssuedPdf(DataRoot(), output.writtenPdf(), *archiveEntry);
        // The document is already written and only the keeping failed; result.archive is returned
        // with the outcome.
        if (!result.archive.ok)
            result.outcome = Outcome::WrittenNotKept;
    }
    return result;
}

ArchiveResult DocumentJob::keepSlip(const SlipDocument &slip, const SlipPrintOptions &options) const
{
    return ArchiveSlipAsOwnPdf(DataRoot(), slip, options);
}
