#pragma once

#include "core/SlipCalculation.h"
#include "core/SlipDocument.h"
#include "storage/IssuedArchive.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <optional>

class DocumentJob;
class PageSurface;
class SettingsModel;
class SlipEditor;
struct FormLabels;
struct SettingsFile;

// Shared by the pelmo-batch subcommands that take one slip file and write one output file.
namespace batch {

QTextStream &err();

// The user's settings file as the program reads it at start-up (defaults when there is no settings file):
// for the texts that are not settings of the model (the invoice's title and message).
SettingsFile userSettings();
// The settings model read from it, once per run: what every switch means, decided as in the window.
const SettingsModel &settings();
// The label file and typefaces, read once per run.
const FormLabels &formLabels();
// The document job over those settings: the qualified check, the output and the archive copy.
const DocumentJob &documentJob();

// --replace-unreadable: a slip file that is not CP932 text (saved as UTF-8, or holding bytes that are no
// character) is read with "？" for each character that cannot be read, with a warning naming its fields,
// instead of being refused.
void setReplaceUnreadable(bool replace);
// Takes --replace-unreadable out of a command's arguments (those before a "--") and sets it; true when it
// was given.
bool takeReplaceUnreadable(QStringList &args);

// Whether the slip file's text may be used: true for CP932 text, and for any text under
// --replace-unreadable (then with a warning naming the fields). A file that is not CP932 text is otherwise
// refused on standard error, naming the file and the fields that hold characters that cannot be read. A file
// that cannot be opened passes: reading it tells why.
bool acceptSlipText(const QString &path);

// Reads one slip file as filed. Missing, unreadable or damaged files, and files that are not CP932 text
// (see acceptSlipText), are told on standard error.
bool readSlipFile(const QString &path, SlipDocument &filed);
// Reads a slip file again that readSlipFile took before, quietly: with "？" for characters that cannot be
// read when they are accepted, false when it can no longer be read or its text is no longer accepted.
bool rereadSlipFile(const QString &path, SlipDocument &filed);

// Loads a filed slip as opening it in the program does: every field through the editor, the layout and tax
// regime of its date, the totals as filed, and the rounding switches of the settings.
void openInEditor(SlipEditor &editor, const SlipDocument &filed);
// The slip as opened; rates, when given, receives the tax rates of its date.
SlipDocument openedSlip(const SlipDocument &filed, TaxRates *rates = nullptr);

// Reads a slip file and opens it as the window does. Problems are told on standard error; false when the
// slip cannot be used.
bool openSlipFile(const QString &path, SlipDocument &slip, TaxRates *rates = nullptr);

// The arguments "SLIPFILE -o OUT" (also "--output OUT", "--output=OUT"), with the flags listed in `flags`
// allowed. Returns an error text, empty when the arguments are good.
struct OneSlipArgs
{
    QString slip;
    QString out;
    QStringList flags;
};
QString parseOneSlipArgs(const QStringList &args, const QStringList &flags, OneSlipArgs &parsed);

// The exit status of a command whose output was written but whose copy in the archive of issued documents
// could not be kept ("written, not kept").
constexpr int WrittenNotKeptStatus = 3;

// Writes one document into the PDF file out through the document job: the pages drawn, the file finished,
// the copy kept in the archive of issued documents when the settings ask for it and archiveEntry is given.
// What failed is told on standard error. Returns the exit status: 0, 1 (nothing written) or
// WrittenNotKeptStatus.
// A draw that returns false (it has told why) stops: nothing is written.
int printDocument(const QString &out, const std::function<bool(PageSurface &)> &draw,
                  const std::optional<ArchiveEntry> &archiveEntry = std::nullopt);
// Tells on standard error that keeping a PDF failed (the printout itself is done), and any repair made on
// the way. False when it failed.
bool reportArchiveFailure(const ArchiveResult &result);

} // namespace batch

// The subcommands (dispatched from pelmo-batch's main). args are the arguments after the command's name.
int BatchReceiptCommand(const QStringList &args, int argc, char *argv[]);
int BatchExportCommand(const QStringList &args, int argc, char *argv[]);
int BatchArchiveCommand(const QStringList &args, int argc, char *argv[]);
