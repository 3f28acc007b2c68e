/*
 * Keeps issued PDFs in the archive and reads, filters and checks its index. Each change runs under
 * the index lock. readIndex loads the index, or a fresh heading, and finishInterruptedKeeping
 * completes a keeping left half done by the note file. A new copy is then written under a free
 * name, and its line, chained to the current head, is appended with writeIndex. The note is
 * written before each copy and removed once the line is written or the copy fails. A killed run
 * therefore leaves either no copy, or a copy the next run can list.
 */
#include "storage/IssuedArchive.h"

#include "storage/ArchiveIndex.h"
#include "storage/ArchiveStore.h"
#include "storage/Cp932.h"
#include "storage/FileErrors.h"
#include "storage/SafeWrite.h"
#include "storage/SlipFileName.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <map>
#include <QRegularExpression>
#include <QSet>

using archive_store::Folder;
using archive_store::FolderLock;

namespace {

const QString IndexName = QStringLiteral("索引.csv");
// The line being kept, noted beside the index while its copy is made (see ArchiveIssuedPdf).
const QString PendingName = QStringLiteral(".索引.pending");
// Keeping waits the full 30 s for the lock. completeInterruptedKeeping waits a third of that, 10
// s, and gives up silently.
constexpr int LockWaitMs = 30000;
// This is a UTF-8 byte count, used by ArchiveBaseName to size the party part.
constexpr int FileNameByteLimit = 255;

// Only the form is checked, so "20241399" passes. Its first four characters become the year
// folder.
bool isDateKey(const QString &text)
{
    static const QRegularExpression eight(QStringLiteral("^\\d{8}$"));
    return eight.match(text).hasMatch();
}

// toHex gives lower-case hex, which the index's sha256 fields are compared with exactly.
QString hexSha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// An empty reason gets the caller's own text instead of FileErrorReason's generic sentence.
QString systemText(const QString &error, const QString &fallback)
{
    return error.isEmpty() ? fallback : FileErrorReason(error);
}

// The index bytes, or nothing with *error: a missing index gives a new one's heading.
bool readIndex(const Folder &archive, QByteArray &bytes, bool *found, QString *error)
{
    QString reason;
    switch (archive_store::readPlainFile(archive, IndexName, bytes, &reason)) {
    case archive_store::ReadOutcome::Read:
        if (found) *found = true;
        if (bytes.isEmpty()) bytes = archive_index::heading(); // an emptied index starts again (--verify tells)
        // An appended line must start on its own line. An index ending "…abc" gets "\r\n" first.
        if (!bytes.endsWith("\r\n")) bytes += "\r\n";
        return true;
    case archive_store::ReadOutcome::Missing:
        if (found) *found = false;
        // A missing index is only built in memory here. It reaches disk with the first appended
        // line.
        bytes = archive_index::heading() + "\r\n";
        return true;
    case archive_store::ReadOutcome::NotPlain:
        if (error)
            *error = QStringLiteral("%1 がリンクか、普通のファイルではないため、電子保存の索引に使えません")
                         .arg(archive.path() + QLatin1Char('/') + IndexName);
        return false;
    // Failed falls out of the switch so that the reader's own reason is reported.
    case archive_store::ReadOutcome::Failed: break;
    }
    if (error) *error = reason;
    return false;
}

bool writeIndex(const Folder &archive, const QByteArray &bytes, QString *error)
{
    QString reason;
    if (WriteFileAtomically(archive.pinnedPath(IndexName), bytes, SafeWriteMode::Replace, &reason,
                            SafeWriteLinks::Refuse) == SafeWriteOutcome::Written)
        return true;
    if (error) *error = systemText(reason, QStringLiteral("索引ファイルを書き込めません"));
    return false;
}

// This is an exact, linear comparison over every parsed entry's file name.
bool indexNames(const QByteArray &indexBytes, const QString &fileName)
{
    for (const ArchiveEntry &e : archive_index::parse(indexBytes).entries)
        if (e.fileName == fileName) return true;
    return false;
}

// Completes a keeping that was cut off after its copy was made and before its line was written: when the
// noted file is there with the noted content, its line is appended. Any other leftover note is dropped.
// Call with the lock held; indexBytes is updated. Returns what was repaired, in Japanese.
QString finishInterruptedKeeping(const Folder &archive, QByteArray &indexBytes, QString *error)
{
    QByteArray pending;
    // A note that cannot be read as a plain file is removed, if it exists, and nothing is
    // repaired.
    if (archive_store::readPlainFile(archive, PendingName, pending) != archive_store::ReadOutcome::Read) {
        if (archive_store::exists(archive, PendingName)) archive_store::removeFile(archive, PendingName);
        return {};
    }
    const archive_index::Parsed noted = archive_index::parse(pending);
    QString repaired;
    // Exactly one noted line with a name inside the archive, not yet listed. If a run died after
    // writing the index but before dropping the note, the name is already listed and only the note
    // goes.
    if (noted.entries.size() == 1 && archive_index::staysInside(noted.entries.at(0).fileName) &&
        !indexNames(indexBytes, noted.entries.at(0).fileName)) {
        ArchiveEntry entry = noted.entries.at(0);
        const Folder year = Folder::openChild(archive, entry.fileName.left(4), false, nullptr);
        // The copy's hash must equal the noted one, so a missing, partial or different file is
        // never listed.
        if (year.isOpen() && archive_store::plainFileSha256(year, entry.fileName) == entry.sha256) {
            // The line is chained to the index's current head, not the head the note was made
            // with, since other lines may have been added since.
            const QByteArray line = archive_index::entryLine(entry, archive_index::chainHead(indexBytes));
            const QByteArray bytes = indexBytes + line + "\r\n";
            // On a write failure the note stays, so a later run can try again.
            if (!writeIndex(archive, bytes, error)) return {};
            indexBytes = bytes;
            repaired = QStringLiteral("中断された電子保存の %1 を、そのファイルの内容（SHA-256）で確かめて索引に加えました")
                           .arg(year.path() + QLatin1Char('/') + entry.fileName);
        }
    }
    // This is reached also when the checks fail, so a note that cannot be completed is dropped.
    archive_store::removeFile(archive, PendingName);
    return repaired;
}

bool notePending(const Folder &archive, const QByteArray &line, QString *error)
{
    QString reason;
    // Replace mode: each candidate name's note overwrites the previous one, so at most one note
    // exists.
    if (WriteFileAtomically(archive.pinnedPath(PendingName), line + "\r\n", SafeWriteMode::Replace, &reason,
                            SafeWriteLinks::Refuse) == SafeWriteOutcome::Written)
        return true;
    if (error) *error = systemText(reason, QStringLiteral("索引ファイルを書き込めません"));
    return false;
}

// Lower-case, widths folded (full-width letters, digits and commas as typed on a keyboard), and a comma
// written as the index stores it: a search for "佐藤,物産" finds 佐藤，物産.
QString searchForm(const QString &text)
{
    // NFKC folds full-width letters and digits to their plain forms, and case folding removes case
    // differences on both sides of a search.
    return archive_index::cleanValue(text).normalized(QString::NormalizationForm_KC).toCaseFolded();
}

} // namespace

QString archive_store::completeInterruptedKeeping(const Folder &archive)
{
    // The note is checked without the lock first, so the common case with no note takes no lock.
    if (!archive_store::exists(archive, PendingName)) return {};
    FolderLock lock(archive, FolderLock::indexLockName());
    if (!lock.acquire(LockWaitMs / 3, nullptr)) return {};
    QByteArray index;
    if (!readIndex(archive, index, nullptr, nullptr)) return {};
    return finishInterruptedKeeping(archive, index, nullptr);
}

QString ArchiveFolder(const QString &dataRoot)
{
    // dataRoot is joined without a separator, so it must already end with one.
    return dataRoot + QStringLiteral("Pelmo_Data/電子保存/");
}

QString ArchiveIndexPath(const QString &dataRoot)
{
    return ArchiveFolder(dataRoot) + IndexName;
}

QStringList ArchiveFolders(const QString &dataRoot)
{
    const QString root = ArchiveFolder(dataRoot);
    QStringList folders{root};
    // Only real subfolders are listed. Links and "."/".." are skipped, and names are not checked
    // to be years.
    for (const QString &year : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        folders << root + year;
    return folders;
}

QString ArchivedFilePath(const QString &dataRoot, const QString &fileName)
{
    // Example: "20240105_佐藤_1000_請求書.pdf" lies in ArchiveFolder + "2024/".
    return ArchiveFolder(dataRoot) + fileName.left(4) + QLatin1Char('/') + fileName;
}

QString ArchiveBaseName(const ArchiveEntry &e)
{
    // A kind that comes back as "-" is named 書類 instead.
    QString kind = FileCustomerPart(e.kind.trimmed());
    if (kind == QStringLiteral("-")) kind = QStringLiteral("書類");
    const QString number = FileCustomerPart(e.number.trimmed());
    QString rest = QLatin1Char('_') + QString::number(e.amount) + QLatin1Char('_') + kind;
    if (!e.number.trimmed().isEmpty()) rest += QLatin1Char('_') + number;
    // Room for the date, the party's separator, a suffix "_9999" and ".pdf".
    const int used = int(e.date.toUtf8().size() + 1 + rest.toUtf8().size() + 5 + 4);
    QString name = e.date + QLatin1Char('_') +
                   FileCustomerPart(e.party.trimmed(), std::max(16, FileNameByteLimit - used)) + rest;
    // The name is stored as a field of the CSV index, so ASCII commas become full-width ones.
    name.replace(QLatin1Char(','), QStringLiteral("，"));
    return name;
}

ArchiveResult ArchiveIssuedPdf(const QString &dataRoot, const QString &pdfPath, ArchiveEntry entry)
{
    QFile source(pdfPath);
    if (!source.open(QIODevice::ReadOnly)) {
        ArchiveResult result;
        result.path = ArchiveFolder(dataRoot);
        result.error = FileErrorReason(source.errorString());
        return result;
    }
    const QByteArray pdf = source.readAll();
    // readAll can return part of the file on an error, so the device's error is checked before
    // archiving.
    if (source.error() != QFileDevice::NoError) {
        ArchiveResult result;
        result.path = ArchiveFolder(dataRoot);
        result.error = FileErrorReason(source.errorString());
        return result;
    }
    return ArchiveIssuedPdf(dataRoot, pdf, std::move(entry));
}

ArchiveResult ArchiveIssuedPdf(const QString &dataRoot, const QByteArray &pdf, ArchiveEntry entry)
{
    ArchiveResult result;
    result.path = ArchiveFolder(dataRoot);
    // The texts as the index keeps them, so that the file name made from them is the one --verify makes
    // again from the line.
    entry.party = archive_index::cleanValue(entry.party);
    entry.kind = archive_index::cleanValue(entry.kind);
    entry.number = archive_index::cleanValue(entry.number);
    // The date is checked before anything on disk is opened, because its first four characters
    // name the year folder.
    if (!isDateKey(entry.date)) {
        result.error = QStringLiteral("書類の日付が読めません（%1）").arg(entry.date);
        return result;
    }
    Folder archive;
    if (!archive_store::openArchive(dataRoot, true, archive, &result.error)) return result;
    const Folder year = Folder::openChild(archive, entry.date.left(4), true, &result.error);
    if (!year.isOpen()) return result;
    // From here on, a failure reports the year folder in ArchiveFailureNotice.
    result.path = year.path();
    FolderLock lock(archive, FolderLock::indexLockName());
    // The lock is held from reading the head to writing the line, so no other keeper can append in
    // between.
    if (!lock.acquire(LockWaitMs, &result.error)) return result;

    QByteArray index;
    if (!readIndex(archive, index, nullptr, &result.error)) return result;
    // A repaired line is already in index, so the new line chains after it.
    result.notice = finishInterruptedKeeping(archive, index, &result.error);
    if (!result.error.isEmpty()) return result;
    const archive_index::Parsed parsed = archive_index::parse(index);
    // Names listed in the index are never reused, even if their file is gone from disk.
    QSet<QString> listed;
    for (const ArchiveEntry &e : parsed.entries)
        listed.insert(e.fileName);

    entry.sha256 = hexSha256(pdf);
    // Each copy is a safe write that never replaces a file: a name taken by an earlier issue moves on to
    // the next suffix, and a kill or a full disk leaves no partial PDF in the archive.
    const QString base = ArchiveBaseName(entry);
    QByteArray line;
    // n=1 gives base + ".pdf", and later tries give "_2" up to "_9999", matching the five bytes
    // reserved in ArchiveBaseName.
    for (int n = 1; n < 10000 && entry.fileName.isEmpty(); ++n) {
        const QString name =
            base + (n == 1 ? QString() : QStringLiteral("_%1").arg(n)) + QStringLiteral(".pdf");
        if (listed.contains(name) || archive_store::exists(year, name)) continue;
        ArchiveEntry named = entry;
        named.fileName = name;
        // The file name is part of the line, so the line is rebuilt for each candidate name.
        line = archive_index::entryLine(named, parsed.head);
        if (!notePending(archive, line, &result.error)) return result;
        QString error;
        switch (WriteFileAtomically(year.pinnedPath(name), pdf, SafeWriteMode::CreateNew, &error,
                                    SafeWriteLinks::Refuse)) {
        case SafeWriteOutcome::Written: entry.fileName = name; break;
        // Another writer created the name after the exists check, so the loop moves on to the next
        // suffix.
        case SafeWriteOutcome::NameTaken: break;
        case SafeWriteOutcome::Failed:
            // No copy was made, so the note is dropped before returning.
            archive_store::removeFile(archive, PendingName);
            result.error = systemText(error, QStringLiteral("PDFを書き込めません"));
            return result;
        }
    }
    if (entry.fileName.isEmpty()) {
        archive_store::removeFile(archive, PendingName);
        result.error = QStringLiteral("保存するファイル名を決められません");
        return result;
    }
    // The result of making the copy read-only is not checked.
    archive_store::makeReadOnly(year, entry.fileName);
    // If the line cannot be appended, the copy and the note are removed so that no unlisted copy
    // is left.
    if (!writeIndex(archive, index + line + "\r\n", &result.error)) {
        archive_store::removeFile(year, entry.fileName);
        archive_store::removeFile(archive, PendingName);
        return result;
    }
    // If the run dies before this removal, the next run finds the name listed and only drops the
    // note.
    archive_store::removeFile(archive, PendingName);
    result.ok = true;
    result.path = year.path() + QLatin1Char('/') + entry.fileName;
    result.entry = entry;
    return result;
}

QString ArchiveFailureNotice(const ArchiveResult &result)
{
    return QStringLiteral("印刷は済みましたが、電子保存用のPDFを保存できませんでした。\n") + result.error +
           QStringLiteral("\n保存先: ") + result.path;
}

QList<ArchiveEntry> ReadArchiveIndex(const QString &dataRoot, bool *opened)
{
    // opened stays false when the archive cannot be opened or the index is missing, unreadable or
    // not a plain file.
    if (opened) *opened = false;
    Folder archive;
    if (!archive_store::openArchive(dataRoot, false, archive, nullptr)) return {};
    QByteArray bytes;
    // Unlike readIndex, a missing index gives an empty list, not a heading.
    if (archive_store::readPlainFile(archive, IndexName, bytes) != archive_store::ReadOutcome::Read) return {};
    if (opened) *opened = true;
    return archive_index::parse(bytes).entries;
}

bool ArchiveFilter::matches(const ArchiveEntry &e) const
{
    // Fixed-width yyyymmdd strings compare correctly as text: "20240105" < "20240110".
    if (!from.isEmpty() && e.date < from) return false;
    if (!to.isEmpty() && e.date > to) return false;
    if (!party.isEmpty() && !searchForm(e.party).contains(searchForm(party))) return false;
    // Both amount bounds are inclusive and apply only when set.
    if (min && e.amount < *min) return false;
    if (max && e.amount > *max) return false;
    return true;
}

QStringList TamperedArchiveFiles(const QString &dataRoot)
{
    QStringList tampered;
    Folder archive;
    if (!archive_store::openArchive(dataRoot, false, archive, nullptr)) return tampered;
    // Each year folder is opened once and kept in the map for the later entries of that year.
    std::map<QString, Folder> years;
    for (const ArchiveEntry &e : ReadArchiveIndex(dataRoot)) {
        const QString path = ArchivedFilePath(dataRoot, e.fileName);
        // A name that would lead outside the archive is reported without being opened.
        if (!archive_index::staysInside(e.fileName)) {
            tampered << path;
            continue;
        }
        const QString year = e.fileName.left(4);
        if (!years.count(year)) years.emplace(year, Folder::openChild(archive, year, false, nullptr));
        const Folder &folder = years.at(year);
        // A year folder that cannot be opened, or a hash that differs from the listed one, reports
        // the file.
        if (!folder.isOpen() || archive_store::plainFileSha256(folder, e.fileName) != e.sha256)
            tampered << path;
    }
    return tampered;
}

QString FileSha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The file is hashed through the device, and any open or read failure gives an empty string.
    if (!hash.addData(&file)) return {};
    return QString::fromLatin1(hash.result().toHex());
}

QString PrintableArchiveText(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        // C0 controls, DEL, C1 controls and the Unicode line and paragraph separators are replaced
        // one for one, so the length is kept: "a\tb" becomes "a?b".
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0) || u == 0x2028 || u == 0x2029) c = u'?';
    }
    return out;
}
