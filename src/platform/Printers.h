#pragma once

#include "platform/PrintOutput.h"

#include <QString>
#include <QStringList>

#include <optional>

class QPrinter;
class QWidget;

// The printers the program can print on: every queue CUPS reports, in CUPS's order, followed by the
// built-in PDF printer that always exists and writes the document as a PDF file on the desktop. This part
// needs Qt PrintSupport and is built into the desktop platform library, with PrintOutput::open.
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
