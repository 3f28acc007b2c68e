#include "app/printing/PrintService.h"

#include "app/printing/PrinterDialog.h"
#include "settings/SettingsModel.h"
#include "core/Prompt.h"
#include "parties/QualifiedCheck.h"
#include "platform/Printers.h"
#include "print/surfaces/PageSurface.h"
#include "storage/DataPaths.h"
#include "storage/IssuedArchive.h"

PrintService::PrintService(const SettingsModel &settings, QWidget *window)
    : QObject(window)
    , m_settings(settings)
    , m_window(window)
{
}

PrintService::~PrintService() = default;

PrinterDialog &PrintService::printerDialog()
{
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
    return confirmComplete(QList<QualifiedFacts>{document});
}

bool PrintService::confirmComplete(const QList<QualifiedFacts> &documents) const
{
    if (!m_settings.isOn(SettingFlag::CheckQualified))
        return true;
    QList<QualifiedFacts> checked = documents;
    for (QualifiedFacts &facts : checked)
        facts.simplified = m_settings.isOn(SettingFlag::SimplifiedInvoice);
    return ConfirmQualifiedPrint(checked);
}

bool PrintService::keepsPdf(const PrintOutput &output) const
{
    return m_settings.isOn(SettingFlag::KeepIssuedPdfs) && !output.pdfPath().isEmpty();
}

std::unique_ptr<PrintOutput> PrintService::print(const QString &documentName,
                                                 const std::function<void(PageSurface &)> &draw,
                                                 const std::optional<ArchiveEntry> &archiveEntry)
{
    std::unique_ptr<PrintOutput> output = PrintOutput::open(Printers::CurrentName(), documentName);
    if (!output)
        return nullptr; // the PDF file was not to be replaced, or its folder cannot be written (already told)
    {
        const std::unique_ptr<PageSurface> page = output->openSurface();
        draw(*page);
    }
    if (!output->finish()) {
        if (!output->pdfPath().isEmpty())
            prompts().notify(output->pdfPath() + QStringLiteral("\nを保存できませんでした。") + output->errorText());
        return nullptr;
    }
    // The bytes written are kept, never the file at the PDF's path read again.
    if (archiveEntry && keepsPdf(*output) && !output->writtenPdf().isEmpty()) {
        const ArchiveResult result = ArchiveIssuedPdf(DataRoot(), output->writtenPdf(), *archiveEntry);
        if (!result.ok)
            prompts().notify(ArchiveFailureNotice(result));
    }
    return output;
}
