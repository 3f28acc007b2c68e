#pragma once

#include <QList>
#include <QString>

class PrintOutput;
class SettingsPanel;
struct ArchiveEntry;
struct QualifiedFacts;

// What the window's print commands add for qualified invoices and electronic keeping, read from the
// settings panel: the completeness question before printing and the keeping of the PDF afterwards.
namespace QualifiedPrinting {

// The registration number to print (canonical, empty when none).
QString RegistrationNumber(const SettingsPanel &panel);

// Asks about missing items when the check is on and a number is set. True when printing goes on.
bool ConfirmPrint(const SettingsPanel &panel, const QualifiedFacts &facts);
bool ConfirmPrint(const SettingsPanel &panel, const QList<QualifiedFacts> &documents);

// Whether issued PDFs are kept (the option is on and the output is the PDF printer).
bool KeepsPdf(const SettingsPanel &panel, const PrintOutput &output);

// Keeps the PDF that the output wrote, when keeping is on and the output was the PDF printer. A failure is
// told; the printout itself stays done.
void KeepPdf(const SettingsPanel &panel, const PrintOutput &output, const ArchiveEntry &entry);

} // namespace QualifiedPrinting
