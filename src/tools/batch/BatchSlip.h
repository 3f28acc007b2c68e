#pragma once

#include "core/SlipDocument.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

class SlipEditor;
struct ArchiveEntry;
struct ArchiveResult;
struct SettingsFile;

// Shared by the pelmo-batch subcommands that take one slip file and write one output file.
namespace batch {

QTextStream &err();

// The user's settings as the program reads them at start-up (defaults when there is no settings file).
SettingsFile userSettings();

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
// regime of its date, the totals as filed, and the saved rounding options.
void openInEditor(SlipEditor &editor, const SlipDocument &filed, const SettingsFile &settings);
SlipDocument openedSlip(const SlipDocument &filed, const SettingsFile &settings);

// Reads a slip file and opens it as the window does (every field through the editor, the saved rounding
// options). Problems are told on standard error; false when the slip cannot be used.
bool openSlipFile(const QString &path, const SettingsFile &settings, SlipDocument &slip);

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

// Keeps the bytes of a PDF just written in the archive of issued documents when the settings ask for it
// (line 125). A failure is told on standard error (the PDF itself stays written) and gives false.
bool keepIssuedPdf(const SettingsFile &settings, const QByteArray &pdf, const ArchiveEntry &entry);
// Tells on standard error that keeping a PDF failed (the printout itself is done), and any repair made on
// the way. False when it failed.
bool reportArchiveFailure(const ArchiveResult &result);

} // namespace batch

// The subcommands (dispatched from pelmo-batch's main). args are the arguments after the command's name.
int BatchReceiptCommand(const QStringList &args, int argc, char *argv[]);
int BatchExportCommand(const QStringList &args, int argc, char *argv[]);
int BatchArchiveCommand(const QStringList &args, int argc, char *argv[]);
