/*
 * Reads the settings panel's qualified-invoice and PDF-keeping options and passes them on to the
 * qualified check and the archive. A print command calls ConfirmPrint before printing and KeepPdf
 * after its output has finished.
 */
#include "app/QualifiedPrinting.h"

#include "app/SettingsPanel.h"
#include "core/Prompt.h"
#include "parties/QualifiedCheck.h"
#include "platform/Printers.h"
#include "storage/DataPaths.h"
#include "storage/IssuedArchive.h"

#include <QCheckBox>

namespace QualifiedPrinting {

QString RegistrationNumber(const SettingsPanel &panel)
{
    return panel.registrationNumber();
}

bool ConfirmPrint(const SettingsPanel &panel, const QualifiedFacts &facts)
{
    // A single document is checked as a one-item list.
    return ConfirmPrint(panel, QList<QualifiedFacts>{facts});
}

bool ConfirmPrint(const SettingsPanel &panel, const QList<QualifiedFacts> &documents)
{
    // With the check box off no question is asked and printing goes on.
    if (!panel.CheckTekikaku->isChecked()) return true;
    // A copy is changed, so the caller's facts keep their own simplified flag; each document gets
    // the panel's one simplified setting.
    QList<QualifiedFacts> checked = documents;
    for (QualifiedFacts &facts : checked)
        facts.simplified = panel.simplifiedInvoiceBox->isChecked();
    return ConfirmQualifiedPrint(checked);
}

bool KeepsPdf(const SettingsPanel &panel, const PrintOutput &output)
{
    return panel.CheckDenshi->isChecked() && !output.pdfPath().isEmpty();
}

void KeepPdf(const SettingsPanel &panel, const PrintOutput &output, const ArchiveEntry &entry)
{
    // The bytes written are kept, never the file at the PDF's path read again.
    if (!KeepsPdf(panel, output) || output.writtenPdf().isEmpty())
        return;
    const ArchiveResult result = ArchiveIssuedPdf(DataRoot(), output.writtenPdf(), entry);
    // A failed archive only brings a notice; the result is not returned to the caller.
    if (!result.ok) prompts().notify(ArchiveFailureNotice(result));
}

} // namespace QualifiedPrinting
