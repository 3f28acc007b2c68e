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

// Reads one slip file as filed. Missing, unreadable or damaged files are told on standard error.
bool readSlipFile(const QString &path, SlipDocument &filed);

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
