// Checking the archive of issued documents against its index, and the checkpoints of the index.

#include "storage/ArchiveIndex.h"
#include "storage/ArchiveStore.h"
#include "storage/IssuedArchive.h"

#include <map>
#include <QRegularExpression>
#include <QSet>

using archive_store::Folder;

namespace {

// The index file inside the archive folder; the scan of files on disk skips it.
const QString IndexName = QStringLiteral("索引.csv");

// Whether the file name is the one the line's fields give: base + ".pdf", or base + "_<n>.pdf".
bool namedAfter(const ArchiveEntry &e)
{
    // After the base come an underscore, one to four digits and .pdf. For base B, B.pdf and
    // B_2.pdf pass, while B_12345.pdf and Bx.pdf do not.
    static const QRegularExpression suffix(QStringLiteral("^_\\d{1,4}\\.pdf$"));
    const QString base = ArchiveBaseName(e);
    return e.fileName == base + QStringLiteral(".pdf") ||
           (e.fileName.startsWith(base) && suffix.match(e.fileName.mid(base.size())).hasMatch());
}

QString shownDate(const QString &key)
{
    // The eight digits abcdefgh are shown as abcd/ef/gh.
    return key.left(4) + QLatin1Char('/') + key.mid(4, 2) + QLatin1Char('/') + key.mid(6, 2);
}

} // namespace

QString ArchiveCheckpoint::text() const
{
    // The form is date-entries-head, which fromText reads back.
    return date + QLatin1Char('-') + QString::number(entries) + QLatin1Char('-') + head;
}

std::optional<ArchiveCheckpoint> ArchiveCheckpoint::fromText(const QString &text)
{
    // An eight-digit date, a count of one to nine digits (so it fits an int) and a 64-digit hex
    // head. The head is lower-cased so it compares equal to the index's hex.
    static const QRegularExpression form(QStringLiteral("^(\\d{8})-(\\d{1,9})-([0-9a-fA-F]{64})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    ArchiveCheckpoint checkpoint;
    checkpoint.date = m.captured(1);
    checkpoint.entries = m.captured(2).toInt();
    checkpoint.head = m.captured(3).toLower();
    // A zero-line checkpoint is refused because VerifyArchive reads the head at entries − 1.
    if (checkpoint.entries < 1) return std::nullopt;
    return checkpoint;
}

std::optional<ArchiveCheckpoint> CurrentArchiveCheckpoint(const QString &dataRoot, const QString &date,
                                                          QString *error)
{
    Folder archive;
    QString reason;
    QByteArray bytes;
    // The archive is opened without create. A missing archive, a missing index, and an index that
    // is a link or not a plain file all leave reason empty, so they get the "no index" message
    // with its path.
    if (!archive_store::openArchive(dataRoot, false, archive, &reason) ||
        archive_store::readPlainFile(archive, IndexName, bytes, &reason) != archive_store::ReadOutcome::Read) {
        if (error)
            *error = reason.isEmpty() ? QStringLiteral("電子保存の索引ファイルがありません（%1）")
                                            .arg(ArchiveIndexPath(dataRoot))
                                      : reason;
        return std::nullopt;
    }
    const archive_index::Parsed parsed = archive_index::parse(bytes);
    if (parsed.entries.isEmpty()) {
        if (error) *error = QStringLiteral("電子保存の索引にまだ行がありません");
        return std::nullopt;
    }
    ArchiveCheckpoint checkpoint;
    checkpoint.date = date;
    checkpoint.entries = int(parsed.entries.size());
    // The last line's head together with the line count pins the whole index as it stands now.
    checkpoint.head = QString::fromLatin1(parsed.heads.constLast());
    return checkpoint;
}

ArchiveCheck VerifyArchive(const QString &dataRoot, const std::optional<ArchiveCheckpoint> &since)
{
    ArchiveCheck check;
    const QString indexPath = ArchiveIndexPath(dataRoot);
    auto find = [&check](const QString &where, const QString &what) { check.findings.append({where, what}); };
    Folder archive;
    QString error;
    // A missing archive is not a finding by itself; it becomes one only when a checkpoint says an
    // index existed.
    if (!archive_store::openArchive(dataRoot, false, archive, &error)) {
        if (!error.isEmpty()) find(ArchiveFolder(dataRoot), error);
        if (since) find(indexPath, QStringLiteral("チェックポイントのときにあった索引がありません"));
        return check;
    }
    check.archiveFound = true;
    // This runs before the index is read, so a keeping left half done by a killed run is completed
    // rather than reported as a file with no line.
    const QString repaired = archive_store::completeInterruptedKeeping(archive);
    if (!repaired.isEmpty()) check.repaired << repaired;

    QByteArray bytes;
    archive_index::Parsed parsed;
    switch (archive_store::readPlainFile(archive, IndexName, bytes, &error)) {
    case archive_store::ReadOutcome::Read:
        check.indexFound = true;
        parsed = archive_index::parse(bytes);
        break;
    case archive_store::ReadOutcome::Missing: break;
    case archive_store::ReadOutcome::NotPlain:
        find(indexPath, QStringLiteral("索引ファイルがリンクか、普通のファイルではありません。読みません"));
        break;
    case archive_store::ReadOutcome::Failed: find(indexPath, error); break;
    }
    // Without a readable index, parsed stays empty, so every file on disk below is reported as
    // unlisted.
    check.entries = int(parsed.entries.size());
    for (const archive_index::LineProblem &problem : parsed.problems)
        find(indexPath + QStringLiteral(" %1 行目").arg(problem.line), problem.what);

    // Every line's file: inside the archive, a plain file, its content as listed, named by one line only.
    std::map<QString, Folder> years;
    // Each year folder is opened once and cached, including one that failed to open. std::map
    // keeps its elements in place, so a returned reference stays valid after later inserts.
    auto yearFolder = [&](const QString &year) -> const Folder & {
        if (!years.count(year)) years.emplace(year, Folder::openChild(archive, year, false, nullptr));
        return years.at(year);
    };
    QSet<QString> listed;
    for (qsizetype i = 0; i < parsed.entries.size(); ++i) {
        const ArchiveEntry &e = parsed.entries.at(i);
        const QString line = indexPath + QStringLiteral(" %1 行目").arg(parsed.entryLines.at(i));
        // This check comes before the name is used to build a path or open anything.
        if (!archive_index::staysInside(e.fileName)) {
            find(line, QStringLiteral("ファイル名 %1 が電子保存のフォルダの外を指しています。読みません")
                           .arg(PrintableArchiveText(e.fileName)));
            continue;
        }
        const QString path = ArchivedFilePath(dataRoot, e.fileName);
        // Only the first line naming a file is checked; any later line naming it is reported and
        // skipped.
        if (listed.contains(e.fileName)) {
            find(line, QStringLiteral("%1 を指す行がほかにもあります").arg(path));
            continue;
        }
        listed.insert(e.fileName);
        // The name was made from the line's own fields: a date, party, amount, kind or number changed in
        // the index (even in its last line, which no later line covers) no longer gives it.
        if (parsed.chained.at(i) && !namedAfter(e))
            find(line, QStringLiteral("日付・取引先・金額・書類・番号がファイル名 %1 と合いません（索引が書き換えられています）")
                           .arg(path));
        // The first four characters of the file name select its year folder.
        const Folder &year = yearFolder(e.fileName.left(4));
        if (!year.isOpen()) {
            // Tells a missing year folder apart from one that exists but is a link or not a
            // folder.
            find(path, archive_store::exists(archive, e.fileName.left(4))
                           ? QStringLiteral("年のフォルダがリンクか、フォルダではありません。読みません")
                           : QStringLiteral("ファイルがありません（削除されています）"));
            continue;
        }
        // The tests run in order: absent, then not a plain file (a link included), then a hash
        // that differs. The computed hash is lower-case hex.
        if (!archive_store::exists(year, e.fileName)) {
            find(path, QStringLiteral("ファイルがありません（削除されています）"));
        } else if (!archive_store::isPlainFile(year, e.fileName)) {
            find(path, QStringLiteral("リンクか、普通のファイルではありません。読みません"));
        } else if (archive_store::plainFileSha256(year, e.fileName) != e.sha256) {
            find(path, QStringLiteral("内容が索引の SHA-256 と合いません（書き換えられています）"));
        }
    }

    // Every file on disk has its line.
    for (const QString &name : archive_store::visibleNames(archive)) {
        if (name == IndexName) continue;
        const QString path = ArchiveFolder(dataRoot) + name;
        // Outside the year folders only stray PDFs are reported; other files there are ignored.
        if (!archive_index::isYearName(name)) {
            if (name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
                find(path, QStringLiteral("索引にないファイルです（あとから加えられています）"));
            continue;
        }
        // Reuses the folder already opened while checking the lines.
        const Folder &year = yearFolder(name);
        if (!year.isOpen()) {
            find(path, QStringLiteral("年のフォルダがリンクか、フォルダではありません。読みません"));
            continue;
        }
        for (const QString &file : archive_store::visibleNames(year))
            if (!listed.contains(file))
                find(path + QLatin1Char('/') + file,
                     QStringLiteral("索引に行がありません（あとから加えられたか、索引の行が削除されています）"));
    }
    // A missing index is reported only alongside other findings, so an empty archive with no index
    // gives none.
    if (!check.indexFound && !check.findings.isEmpty())
        find(indexPath, QStringLiteral("索引ファイルがありません（削除されています）"));

    if (since) {
        const QString at = QStringLiteral("チェックポイント %1（%2、%3 件）")
                               .arg(since->text(), shownDate(since->date))
                               .arg(since->entries);
        // For a checkpoint of n lines, the index must still have at least n lines and the head of
        // line n (index n − 1) must match. Lines added later pass; earlier lines changed or
        // removed do not.
        if (parsed.entries.size() < since->entries)
            find(at, QStringLiteral("索引の行がチェックポイントのときより少なくなっています"));
        else if (QString::fromLatin1(parsed.heads.at(since->entries - 1)) != since->head)
            find(at, QStringLiteral("チェックポイントより前の索引が変わっています"));
    }
    return check;
}
