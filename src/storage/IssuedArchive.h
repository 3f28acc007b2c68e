#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The keeping of issued documents (電子保存): every slip, invoice and receipt written as a PDF is copied to
// DataRoot + "Pelmo_Data/電子保存/<yyyy>/" under a name that carries its date, counterparty and amount,
// never over an earlier file, made read-only, and listed in the index "索引.csv" of that folder (CP932,
// CR LF, one line a file: date, counterparty, amount, kind, number, file name, SHA-256 of the file, SHA-256
// of the line before: a chain, see ArchiveIndex.h). The archive's folders and files are reached without
// following a symbolic link; a component that is a link or not a folder is refused with a notice.

struct ArchiveEntry
{
    QString date;  // yyyymmdd
    QString party; // the counterparty (customer name)
    qint64 amount = 0;
    QString kind;     // 納品書, 請求書, 領収証 … (the document's title)
    QString number;   // the slip number; may be empty
    QString fileName; // set by the archive: the name in its year folder
    QString sha256;   // set by the archive: lower-case hex

    bool operator==(const ArchiveEntry &) const = default;
};

// DataRoot + "Pelmo_Data/電子保存/" (dataRoot ends with a separator, as DataRoot does).
QString ArchiveFolder(const QString &dataRoot);
QString ArchiveIndexPath(const QString &dataRoot);
// The archive folder and its year folders, as they are on disk (where a cut-off write may have left a
// temporary file).
QStringList ArchiveFolders(const QString &dataRoot);
// The year folder of a file name: its first four characters.
QString ArchivedFilePath(const QString &dataRoot, const QString &fileName);

// The name of an entry without suffix and extension: date_party_amount_kind[_number], the party and kind
// made safe for a file name, the party shortened as a slip's customer is so that the name with a suffix
// and ".pdf" fits the file system's limit.
QString ArchiveBaseName(const ArchiveEntry &entry);

struct ArchiveResult
{
    bool ok = false;
    QString path;   // the archived file
    QString error;  // why it failed, in Japanese
    QString notice; // a repair made on the way (a kept file of an interrupted run given its line)
    ArchiveEntry entry;
};

// Keeps the bytes of an issued PDF (those written to the printout, never read back from its path) in the
// archive (a name already taken gets "_2", "_3", …), makes the copy read-only and appends its index line,
// all under the index lock. The line is noted beside the index before the copy is made, so that a run
// killed between the copy and its line is completed by the next one (or by --verify) from the copy's own
// content; a failure leaves no half entry.
ArchiveResult ArchiveIssuedPdf(const QString &dataRoot, const QByteArray &pdf, ArchiveEntry entry);
// The same for a PDF file made for the archive alone (read from pdfPath).
ArchiveResult ArchiveIssuedPdf(const QString &dataRoot, const QString &pdfPath, ArchiveEntry entry);

// The notice given when keeping failed (the printout itself is done).
QString ArchiveFailureNotice(const ArchiveResult &result);

// The index lines, in order; lines that are not entries (the heading) are skipped.
QList<ArchiveEntry> ReadArchiveIndex(const QString &dataRoot, bool *opened = nullptr);

struct ArchiveFilter
{
    QString from;  // yyyymmdd, inclusive; empty = no bound
    QString to;    // yyyymmdd, inclusive
    QString party; // a part of the counterparty, as typed (commas and widths match either way)
    std::optional<qint64> min;
    std::optional<qint64> max;

    bool matches(const ArchiveEntry &entry) const;
};

// The archived files (full paths) that are missing or whose SHA-256 no longer matches the index.
QStringList TamperedArchiveFiles(const QString &dataRoot);

// The state of the index at one moment, to be kept on paper or given to the accountant: the date, the
// number of lines and the chain's head. Its text is "yyyymmdd-<lines>-<SHA-256>".
struct ArchiveCheckpoint
{
    QString date; // yyyymmdd
    int entries = 0;
    QString head;

    QString text() const;
    static std::optional<ArchiveCheckpoint> fromText(const QString &text);
};

// The checkpoint of the index as it is now (date = the given day). Nothing, with *error, when there is no
// index or no line yet.
std::optional<ArchiveCheckpoint> CurrentArchiveCheckpoint(const QString &dataRoot, const QString &date,
                                                          QString *error);

struct ArchiveFinding
{
    QString where; // a kept file's path, or the index and a line number
    QString what;  // in Japanese
};

struct ArchiveCheck
{
    bool archiveFound = false; // the archive folder exists
    bool indexFound = false;
    int entries = 0;
    QList<ArchiveFinding> findings;
    QStringList repaired; // kept files of an interrupted run that were given their line, said in Japanese
};

// Checks the whole archive: the chain of the index, every line's file (present, a plain file inside the
// archive, its SHA-256 as listed), every PDF on disk listed, and with since the index up to the checkpoint
// unchanged. Only files inside the archive are read. Completes an interrupted keeping first (see
// ArchiveIssuedPdf), saying so in repaired.
ArchiveCheck VerifyArchive(const QString &dataRoot, const std::optional<ArchiveCheckpoint> &since = {});

// A text fit for one line of a listing: control characters shown as "?".
QString PrintableArchiveText(const QString &text);

// The SHA-256 of a file's bytes in lower-case hex; empty when it cannot be read.
QString FileSha256(const QString &path);
