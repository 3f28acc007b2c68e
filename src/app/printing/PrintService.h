#pragma once

#include "platform/PrintOutput.h"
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

// The one way every printout goes (slip, invoice, receipt, catalogue list, continuous printing):
// the printer dialog, the completeness check of a qualified invoice, the output (the chosen printer, or
// a PDF file), the page surface the form is drawn on, the notice when the output could not be written,
// and the archive copy of an issued PDF (電子保存).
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
    QWidget *m_window;
    PrinterDialog *m_dialog = nullptr;
};
