#include "app/QualifiedPrinting.h"

#include "app/SettingsPanel.h"
#include "core/Prompt.h"
#include "parties/QualifiedCheck.h"
#include "platform/Printers.h"
#include "storage/DataPaths.h"
#include "storage/IssuedArchive.h"

#include <QCheckBox>
#include <QFileInfo>

namespace QualifiedPrinting {

QString RegistrationNumber(const SettingsPanel &panel)
{
    return panel.registrationNumber();
}

bool ConfirmPrint(const SettingsPanel &panel, const QualifiedFacts &facts)
{
    return ConfirmPrint(panel, QList<QualifiedFacts>{facts});
}

bool ConfirmPrint(const SettingsPanel &panel, const QList<QualifiedFacts> &documents)
{
    if (!panel.CheckTekikaku->isChecked()) return true;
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
    if (!KeepsPdf(panel, output) || !QFileInfo(output.pdfPath()).isFile())
        return;
    const ArchiveResult result = ArchiveIssuedPdf(DataRoot(), output.pdfPath(), entry);
    if (!result.ok) prompts().notify(ArchiveFailureNotice(result));
}

} // namespace QualifiedPrinting
