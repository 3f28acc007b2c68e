/*
 * Shared support for the pelmo-batch commands: one standard-error stream, lazily built settings,
 * labels and document job, slip reading with an encoding check, and PDF printing. settings(),
 * formLabels() and documentJob() are built on first use and kept for the whole process, and
 * documentJob() is built from settings(). A slip first passes through readSlipFile, which reports
 * problems and checks the text encoding. It then passes through openedSlip, which loads it into a
 * SlipEditor with the user's tax rounding. The --replace-unreadable choice is one file-wide flag,
 * read by acceptSlipText and rereadSlipFile.
 */
#include "tools/batch/BatchSlip.h"

#include "core/SlipEditor.h"
#include "platform/DocumentJob.h"
#include "platform/PrintOutput.h"
#include "print/fonts/PrintFonts.h"
#include "print/forms/SlipPrintSettings.h"
#include "settings/SettingsModel.h"
#include "storage/Cp932.h"
#include "storage/DataPaths.h"
#include "storage/SettingsFile.h"
#include "storage/SlipFileReader.h"
#include "storage/TextFile.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace batch {

QTextStream &err()
{
    // One stream serves the whole process, so messages from all the helpers appear in order. It
    // buffers, so commands ending through EndBatchProcess flush it first.
    static QTextStream stream(stderr);
    return stream;
}

SettingsFile userSettings()
{
    SettingsFile settings;
    const QString path = SettingsPath();
    // A missing settings file leaves SettingsFile at its defaults.
    if (QFileInfo::exists(path)) ReadSettings(path, settings);
    return settings;
}

const SettingsModel &settings()
{
    // Allocated once and never deleted, so it stays valid for documentJob() until the process
    // ends.
    static const SettingsModel *model = [] {
        auto *m = new SettingsModel;
        m->readFrom(userSettings());
        return m;
    }();
    return *model;
}

const FormLabels &formLabels()
{
    static const FormLabels labels = FormLabels::read();
    return labels;
}

const DocumentJob &documentJob()
{
    // Built from settings() on the first call, and kept as it is for the rest of the process.
    static const DocumentJob job(settings());
    return job;
}

namespace {

// Set from the command line before any slip is read.
bool g_replaceUnreadable = false;

struct SlipTextFault
{
    bool cp932 = true;  // the text is CP932 text
    bool utf8 = false;  // it was saved as UTF-8
    QStringList fields; // the fields that hold characters read wrong or not at all
};

// A file saved as UTF-8 decodes as CP932 often without an error, but every character beyond ASCII in it is
// then read wrong, so the fields holding such characters are named.
SlipTextFault slipTextFault(const QByteArray &bytes)
{
    SlipTextFault fault;
    QStringList lines;
    // UTF-8 is tested first, because such bytes can decode as CP932 without an error. Each
    // non-ASCII character is then replaced with U+FFFD, so ReplaceUndecodable can name the fields
    // that hold them.
    if (IsNonAsciiUtf8(bytes)) {
        fault.utf8 = true;
        QString text = QString::fromUtf8(bytes);
        // A leading byte-order mark is dropped so that it is not counted as an unreadable
        // character in the first line.
        if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
        for (QChar &c : text)
            if (c.unicode() >= 0x80) c = QChar::ReplacementCharacter;
        lines = SplitCrLf(text);
    } else {
        const DecodedText decoded = DecodeCp932(bytes);
        // Clean CP932 text returns with cp932 still true and no fields.
        if (decoded.clean) return fault;
        lines = SplitCrLf(decoded.text);
    }
    fault.cp932 = false;
    SlipDocument doc;
    // The lines are parsed as a slip only to learn which fields hold unreadable characters.
    ReadSlipLines(lines, doc);
    fault.fields = ReplaceUndecodable(doc);
    return fault;
}

} // namespace

void setReplaceUnreadable(bool replace)
{
    g_replaceUnreadable = replace;
}

// Removes every --replace-unreadable that comes before a "--". One after "--" stays, as a name.
// E.g. [a, --replace-unreadable, --, --replace-unreadable] leaves [a, --, --replace-unreadable].
// The flag is always reset, to false when the option is absent.
bool takeReplaceUnreadable(QStringList &args)
{
    bool given = false;
    for (qsizetype i = 0; i < args.size() && args[i] != QStringLiteral("--");) {
        if (args[i] == QStringLiteral("--replace-unreadable")) {
            args.removeAt(i);
            given = true;
        } else {
            ++i;
        }
    }
    setReplaceUnreadable(given);
    return given;
}

bool acceptSlipText(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened passes this check. The readers around it report that case.
    if (!file.open(QIODevice::ReadOnly)) return true;
    const SlipTextFault fault = slipTextFault(file.readAll());
    if (fault.cp932) return true;
    QString what = fault.utf8 ? QStringLiteral("not Shift_JIS text but UTF-8")
                              : QStringLiteral("not Shift_JIS text: it holds bytes that are no character");
    if (!fault.fields.isEmpty()) what += QStringLiteral(", in ") + fault.fields.join(QStringLiteral("、"));
    // With the flag set, the problem is only a warning and reading goes on.
    if (g_replaceUnreadable) {
        err() << "pelmo-batch: " << path << ": warning: " << what
              << (fault.utf8 ? QStringLiteral("; read as Shift_JIS")
                             : QStringLiteral("; each such character read as \"？\""))
              << Qt::endl;
        return true;
    }
    err() << "pelmo-batch: " << path << ": " << what
          << "; nothing written (--replace-unreadable reads it all the same)" << Qt::endl;
    return false;
}

bool rereadSlipFile(const QString &path, SlipDocument &filed)
{
    const SlipReadResult result = ReadSlipFile(path, filed);
    // Reports nothing, unlike readSlipFile. It rejects text that is not clean unless
    // --replace-unreadable was given.
    if (!result.ok || (!result.clean && !g_replaceUnreadable)) return false;
    ReplaceUndecodable(filed);
    return true;
}

bool readSlipFile(const QString &path, SlipDocument &filed)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        err() << "pelmo-batch: " << path << ": no such slip file" << Qt::endl;
        return false;
    }
    if (!info.isFile() || !info.isReadable()) {
        err() << "pelmo-batch: " << path << ": cannot be read" << Qt::endl;
        return false;
    }
    // The slip is parsed first. acceptSlipText then opens the file again for the encoding check.
    const SlipReadResult result = ReadSlipFile(path, filed);
    if (!result.ok) {
        err() << "pelmo-batch: " << path << ": not a readable slip file (" << result.message() << ")"
              << Qt::endl;
        return false;
    }
    if (!acceptSlipText(path)) return false;
    // Undecodable characters are replaced only after the file has been accepted.
    ReplaceUndecodable(filed);
    // User-defined characters only raise a warning, and the slip is still read.
    if (const QStringList fields = UserDefinedCharacterFields(filed); !fields.isEmpty())
        err() << "pelmo-batch: " << path << ": warning: user-defined characters (外字) in "
              << fields.join(QStringLiteral("、")) << "; each prints as 〓" << Qt::endl;
    return true;
}

void openInEditor(SlipEditor &editor, const SlipDocument &filed)
{
    // Tax rounding is applied before the document is loaded, so the editor computes with the
    // user's setting.
    settings().applyTaxRounding(editor);
    editor.loadDocument(filed);
}

// rates may be null when the caller needs no rates.
SlipDocument openedSlip(const SlipDocument &filed, TaxRates *rates)
{
    SlipEditor editor;
    openInEditor(editor, filed);
    if (rates)
        *rates = editor.taxRates();
    return editor.document();
}

bool openSlipFile(const QString &path, SlipDocument &slip, TaxRates *rates)
{
    SlipDocument filed;
    if (!readSlipFile(path, filed))
        return false;
    slip = openedSlip(filed, rates);
    return true;
}

// Installs the font substitutions, opens the PDF, and lets documentJob() run the drawing and
// archiving. Returns 0 when done, even when an archive notice was reported, and
// WrittenNotKeptStatus when the PDF was written but its archive entry was not kept. Any other
// failure returns 1.
int printDocument(const QString &out, const std::function<bool(PageSurface &)> &draw,
                  const std::optional<ArchiveEntry> &archiveEntry)
{
    installFontSubstitutions();
    std::unique_ptr<PrintOutput> output = PrintOutput::openPdfFile(out);
    if (!output) {
        err() << "pelmo-batch: " << out << ": cannot be written" << Qt::endl;
        return 1;
    }
    const DocumentJob::Result result = documentJob().run(*output, draw, archiveEntry);
    switch (result.outcome) {
    case DocumentJob::Outcome::Done:
        if (!result.archive.notice.isEmpty()) reportArchiveFailure(result.archive);
        return 0;
    case DocumentJob::Outcome::Stopped:
        // Stopped adds no message of its own here.
        return 1;
    case DocumentJob::Outcome::NotDrawn:
        err() << "pelmo-batch: " << out << ": the PDF could not be drawn" << Qt::endl;
        return 1;
    case DocumentJob::Outcome::NotWritten:
        err() << "pelmo-batch: " << out << ": " << result.error << Qt::endl;
        return 1;
    case DocumentJob::Outcome::WrittenNotKept:
        reportArchiveFailure(result.archive);
        return WrittenNotKeptStatus;
    }
    // Reached only if outcome holds a value outside the listed cases.
    return 1;
}

// Accepts -o NAME, --output NAME and --output=NAME, with the last one winning, plus the given
// flags. Any other argument that starts with '-' and is longer than "-" is an error. Exactly one
// positional name must remain: e.g. [slip.txt, -o, -] gives slip "slip.txt" and out "-".
QString parseOneSlipArgs(const QStringList &args, const QStringList &flags, OneSlipArgs &parsed)
{
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QStringLiteral("-o") || arg == QStringLiteral("--output")) {
            if (i + 1 >= args.size()) return QStringLiteral("-o needs the name of the output file");
            parsed.out = args[++i];
        } else if (arg.startsWith(QStringLiteral("--output="))) {
            // mid(9) skips the nine characters of "--output=". An empty value fails the check
            // below.
            parsed.out = arg.mid(9);
        } else if (flags.contains(arg)) {
            parsed.flags << arg;
        } else if (arg == QStringLiteral("--")) {
            positional << args.mid(i + 1);
            break;
        } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            return QStringLiteral("unknown option ") + arg;
        } else {
            positional << arg;
        }
    }
    if (positional.size() != 1) return QStringLiteral("exactly one slip file is needed");
    if (parsed.out.isEmpty()) return QStringLiteral("-o and the output file are needed");
    parsed.slip = positional.first();
    return {};
}

} // namespace batch
