#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The keeping of issued documents (電子保存): every slip, invoice and receipt written as a PDF is copied to
// DataRoot + "Pelmo_Data/電子保存/<yyyy>/" under a name that carries its date, counterparty and amount,
// never over an earlier file, made read-only, and listed in the index "索引.csv" of that folder (CP932,
// CR LF, one line a file: date, counterparty, amount, kind, number, file name, SHA-256 of the file).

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
// made safe for a file name.
QString ArchiveBaseName(const ArchiveEntry &entry);

struct ArchiveResult
{
    bool ok = false;
    QString path;  // the archived file
    QString error; // why it failed, in Japanese
    ArchiveEntry entry;
};

// Copies the PDF at pdfPath into the archive (a name already taken gets "_2", "_3", …), makes it
// read-only and appends its index line. A failure leaves no half entry: a copied file whose index line
// could not be written is removed again.
ArchiveResult ArchiveIssuedPdf(const QString &dataRoot, const QString &pdfPath, ArchiveEntry entry);

// The notice given when keeping failed (the printout itself is done).
QString ArchiveFailureNotice(const ArchiveResult &result);

// The index lines, in order; lines that are not entries (the heading) are skipped.
QList<ArchiveEntry> ReadArchiveIndex(const QString &dataRoot, bool *opened = nullptr);

struct ArchiveFilter
{
    QString from;  // yyyymmdd, inclusive; empty = no bound
    QString to;    // yyyymmdd, inclusive
    QString party; // a part of the counterparty
    std::optional<qint64> min;
    std::optional<qint64> max;

    bool matches(const ArchiveEntry &entry) const;
};

// The archived files (full paths) that are missing or whose SHA-256 no longer matches the index.
QStringList TamperedArchiveFiles(const QString &dataRoot);

// The SHA-256 of a file's bytes in lower-case hex; empty when it cannot be read.
QString FileSha256(const QString &path);
