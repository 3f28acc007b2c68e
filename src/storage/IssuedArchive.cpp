#include "storage/IssuedArchive.h"

#include "storage/Cp932.h"
#include "storage/FileErrors.h"
#include "storage/SafeWrite.h"
#include "storage/SlipFileName.h"
#include "storage/TextFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString IndexHeading = QStringLiteral("日付,取引先,金額,書類,番号,ファイル名,SHA-256");

// A value of the index never holds a comma or a line break.
QString csvValue(QString text)
{
    text.replace(QLatin1Char(','), QStringLiteral("，"));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QString indexLine(const ArchiveEntry &e)
{
    return QStringList{e.date,           csvValue(e.party),  QString::number(e.amount),
                       csvValue(e.kind), csvValue(e.number), e.fileName,
                       e.sha256}
        .join(QLatin1Char(','));
}

bool isDateKey(const QString &text)
{
    static const QRegularExpression eight(QStringLiteral("^\\d{8}$"));
    return eight.match(text).hasMatch();
}

} // namespace

QString ArchiveFolder(const QString &dataRoot)
{
    return dataRoot + QStringLiteral("Pelmo_Data/電子保存/");
}

QString ArchiveIndexPath(const QString &dataRoot)
{
    return ArchiveFolder(dataRoot) + QStringLiteral("索引.csv");
}

QStringList ArchiveFolders(const QString &dataRoot)
{
    const QString root = ArchiveFolder(dataRoot);
    QStringList folders{root};
    for (const QString &year : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        folders << root + year;
    return folders;
}

QString ArchivedFilePath(const QString &dataRoot, const QString &fileName)
{
    return ArchiveFolder(dataRoot) + fileName.left(4) + QLatin1Char('/') + fileName;
}

QString ArchiveBaseName(const ArchiveEntry &e)
{
    QString kind = FileCustomerPart(e.kind.trimmed());
    if (kind == QStringLiteral("-")) kind = QStringLiteral("書類");
    QString name = e.date + QLatin1Char('_') + FileCustomerPart(e.party.trimmed()) + QLatin1Char('_') +
                   QString::number(e.amount) + QLatin1Char('_') + kind;
    const QString number = FileCustomerPart(e.number.trimmed());
    if (!e.number.trimmed().isEmpty()) name += QLatin1Char('_') + number;
    name.replace(QLatin1Char(','), QStringLiteral("，"));
    return name;
}

ArchiveResult ArchiveIssuedPdf(const QString &dataRoot, const QString &pdfPath, ArchiveEntry entry)
{
    ArchiveResult result;
    if (!isDateKey(entry.date)) {
        result.error = QStringLiteral("書類の日付が読めません（%1）").arg(entry.date);
        return result;
    }
    const QString folder = ArchiveFolder(dataRoot) + entry.date.left(4);
    result.path = folder;
    if (!QDir().mkpath(folder)) {
        result.error = QStringLiteral("フォルダを作成できません（%1）").arg(folder);
        return result;
    }
    QFile source(pdfPath);
    if (!source.open(QIODevice::ReadOnly)) {
        result.error = FileErrorReason(source.errorString());
        return result;
    }
    const QByteArray pdf = source.readAll();
    if (source.error() != QFileDevice::NoError) {
        result.error = FileErrorReason(source.errorString());
        return result;
    }
    source.close();
    // Each copy is a safe write that never replaces a file: a name taken by an earlier issue (or by
    // another PC at the same moment) moves on to the next suffix, and a kill or a full disk leaves no
    // partial PDF in the archive.
    const QString base = ArchiveBaseName(entry);
    QString target;
    for (int n = 1; n < 10000 && target.isEmpty(); ++n) {
        const QString name =
            base + (n == 1 ? QString() : QStringLiteral("_%1").arg(n)) + QStringLiteral(".pdf");
        const QString path = folder + QLatin1Char('/') + name;
        QString error;
        switch (WriteFileAtomically(path, pdf, SafeWriteMode::CreateNew, &error)) {
        case SafeWriteOutcome::Written:
            target = path;
            entry.fileName = name;
            break;
        case SafeWriteOutcome::NameTaken: break;
        case SafeWriteOutcome::Failed: result.error = FileErrorReason(error); return result;
        }
    }
    if (target.isEmpty()) {
        result.error = QStringLiteral("保存するファイル名を決められません");
        return result;
    }
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    entry.sha256 = QString::fromLatin1(QCryptographicHash::hash(pdf, QCryptographicHash::Sha256).toHex());

    const QString indexPath = ArchiveIndexPath(dataRoot);
    QByteArray bytes;
    QFile index(indexPath);
    if (index.exists()) {
        if (!index.open(QIODevice::ReadOnly)) {
            result.error = FileErrorReason(index.errorString());
        } else {
            bytes = index.readAll();
            index.close();
            if (!bytes.isEmpty() && !bytes.endsWith("\r\n")) bytes += "\r\n";
        }
    } else {
        bytes = EncodeCp932(IndexHeading) + "\r\n";
    }
    QString error = result.error;
    if (error.isEmpty() &&
        !WriteFileSafely(indexPath, bytes + EncodeCp932(indexLine(entry)) + "\r\n", &error) &&
        error.isEmpty())
        error = QStringLiteral("索引ファイルを書き込めません");
    if (!error.isEmpty()) {
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::remove(target);
        result.error = error;
        return result;
    }
    result.ok = true;
    result.path = target;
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
    const TextFileContent content = ReadTextLines(ArchiveIndexPath(dataRoot));
    if (opened) *opened = content.opened;
    QList<ArchiveEntry> entries;
    for (const QString &line : content.lines) {
        const QStringList f = line.split(QLatin1Char(','));
        if (f.size() < 7 || !isDateKey(f.at(0))) continue;
        ArchiveEntry e;
        e.date = f.at(0);
        e.party = f.at(1);
        e.amount = f.at(2).toLongLong();
        e.kind = f.at(3);
        e.number = f.at(4);
        e.fileName = f.at(5);
        e.sha256 = f.at(6).trimmed().toLower();
        entries.append(e);
    }
    return entries;
}

bool ArchiveFilter::matches(const ArchiveEntry &e) const
{
    if (!from.isEmpty() && e.date < from) return false;
    if (!to.isEmpty() && e.date > to) return false;
    if (!party.isEmpty() && !e.party.contains(party, Qt::CaseInsensitive)) return false;
    if (min && e.amount < *min) return false;
    if (max && e.amount > *max) return false;
    return true;
}

QStringList TamperedArchiveFiles(const QString &dataRoot)
{
    QStringList tampered;
    for (const ArchiveEntry &e : ReadArchiveIndex(dataRoot)) {
        const QString path = ArchivedFilePath(dataRoot, e.fileName);
        if (FileSha256(path) != e.sha256) tampered << path;
    }
    return tampered;
}

QString FileSha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return {};
    return QString::fromLatin1(hash.result().toHex());
}
