#pragma once

#include "platform/DocumentJob.h"
#include "platform/PrintOutput.h"
#include "print/forms/SlipPrintSettings.h"
#include "print/surfaces/PageSurface.h"
#include "storage/IssuedArchive.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class PrinterDialog;
class SettingsModel;
class QWidget;
struct QualifiedFacts;

// The window's face of the document job (platform/DocumentJob), the one way every printout goes (slip,
// invoice, receipt, catalogue list, continuous printing): the printer dialog, then the job's completeness
// check of a qualified invoice, the output (the chosen printer, or a PDF file on the desktop) drawn and
// finished, and the archive copy of an issued PDF (電子保存); failures are told in a notice. It also keeps the
// label file and typefaces read at start, which every printout's options are made from.
class PrintService : public QObject
{
    Q_OBJECT

public:
    // window is the parent of the printer dialog.
    PrintService(const SettingsModel &settings, QWidget *window);
    ~PrintService() override;

    // The printer dialog, loaded at its first use and only hidden afterwards.
    PrinterDialog &printerDialog();
    // Shows the printer dialog. True when the user started the printout.
    bool choosePrinter();

    // The issuer's registration number that documents print (canonical, empty when none).
    QString registrationNumber() const;

    // The label file and typeface switch read at start; the print options of every form are made from
    // them and the settings (print/forms/SlipPrintSettings).
    const FormLabels &formLabels() const { return m_labels; }
    void setFormLabels(const FormLabels &labels) { m_labels = labels; }
    const DocumentJob &job() const { return m_job; }
    // When the check is on, asks about what the documents miss. True when printing goes on; false
    // (戻る) sends the user back to complete the document.
    bool confirmComplete(const QualifiedFacts &document) const;
    bool confirmComplete(const QList<QualifiedFacts> &documents) const;

    // Opens the output for documentName, draws the pages on its surface and finishes it. A failure is told
    // (an output that was not to be replaced or cannot be opened has told already). When keeping is on and
    // archiveEntry is given, the PDF written is kept. Returns the finished output, or nothing when nothing
    // was written.
    std::unique_ptr<PrintOutput> print(const QString &documentName, const std::function<void(PageSurface &)> &draw,
                                       const std::optional<ArchiveEntry> &archiveEntry = std::nullopt);

    // Whether the PDFs this output wrote are kept (keeping is on and the output was a PDF file).
    bool keepsPdf(const PrintOutput &output) const;

private:
    const SettingsModel &m_settings;
    DocumentJob m_job;
    FormLabels m_labels;
    QWidget *m_window;
    PrinterDialog *m_dialog = nullptr;
};
