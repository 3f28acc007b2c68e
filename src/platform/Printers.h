#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

// The printers the program can print on: every queue CUPS reports, in CUPS's order, followed by the
// built-in PDF printer that always exists and writes the document as a PDF file on the desktop.
namespace Printers {

// The device name of the built-in PDF printer. No CUPS queue can carry this name (queue names are
// ASCII), so it never hides a real printer.
QString PdfPrinterName();

// The device names of all installed printers, CUPS queues first, then the PDF printer.
QStringList InstalledNames();

// The printer CUPS calls the default, or the PDF printer when CUPS has none.
QString SystemDefaultName();

// The program-wide printer that printouts go to; at start-up the system's default printer.
QString CurrentName();
void SetCurrentName(const QString &deviceName);

// Replaces the list of installed printers (including or not the PDF printer) for tests; std::nullopt
// returns to the real list.
void SetInstalledNamesForTesting(std::optional<QStringList> names, QString defaultName = {});

// The saved printer choice: AppDataDir + "/qvprt" + the program's base name; five lines, the device name
// of the last selected printer, then four empty lines.
QString SavedChoicePath(const QString &appDataDir, const QString &programBaseName = {});
QString ReadSavedChoice(const QString &appDataDir); // empty when the file is missing or empty
bool WriteSavedChoice(const QString &appDataDir, const QString &deviceName);

// The settings a printer keeps for the life of the program (paper, orientation, options changed in its
// properties). Printouts on a CUPS printer use them.
QPrinter &SettingsOf(const QString &deviceName);

// Shows the printer's properties modally over the given window: the page setup of that printer.
void ShowProperties(const QString &deviceName, QWidget *parent);

} // namespace Printers

// One printed document on a chosen printer: the paint device the page surface draws on, and what
// happens when the document ends. For the PDF printer the file is written safely to the desktop under
// the document's name + ".pdf" (asking before an existing file is overwritten) and then opened.
class PrintOutput
{
public:
    enum class Status { Ready, Declined, Failed };

    // Prepares the document. documentName names the PDF file (without ".pdf"); CUPS shows it as the
    // job's title. A declined overwrite question gives Declined, a folder that cannot be written Failed.
    static std::unique_ptr<PrintOutput> open(const QString &deviceName, const QString &documentName,
                                             Status *status = nullptr);

    // Writes a PDF to the given path, asking nothing and opening nothing (headless output).
    static std::unique_ptr<PrintOutput> openPdfFile(const QString &path);

    virtual ~PrintOutput();
    virtual QPagedPaintDevice *device() = 0;
    // Call after the surface has ended the document. Returns false when the output could not be
    // completed (the PDF file then keeps its old contents). A PDF printed on the desktop is opened
    // through the shell.
    virtual bool finish() = 0;
    // The PDF file written or to be written; empty for a CUPS printer.
    virtual QString pdfPath() const { return {}; }
    QString errorText() const { return m_error; }

protected:
    QString m_error;
};
