#include "outputs/OutputGuard.h"

#include "storage/DataPaths.h"
#include "storage/LabelFile.h"
#include "storage/SettingsStartup.h"
#include "storage/SlipNames.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Identity = FileIdentity;

std::optional<Identity> identityOf(const QString &path, struct stat *info = nullptr)
{
    struct stat found
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &found) != 0) return std::nullopt;
    if (info) *info = found;
    return Identity{found.st_dev, found.st_ino};
}

// The folders that hold path, nearest first, as the system reaches them: the folder a name stands in, then
// each folder above it. Missing folders (an output into a folder not yet made) are skipped.
QList<Identity> foldersAbove(const QString &path)
{
    QList<Identity> found;
    QString folder = QFileInfo(QDir::cleanPath(QFileInfo(path).absoluteFilePath())).absolutePath();
    for (int depth = 0; depth < 256; ++depth) {
        // The folder reached through this spelling; ".." from a bind mount or link goes where the system
        // goes, so every step is looked at, not only the spelled one.
        if (const std::optional<Identity> id = identityOf(folder)) found.append(*id);
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (!canonical.isEmpty() && canonical != folder)
            if (const std::optional<Identity> id = identityOf(canonical)) found.append(*id);
        if (folder == QStringLiteral("/") || folder.isEmpty()) break;
        const QString up = QFileInfo(folder).absolutePath();
        if (up == folder) break;
        folder = up;
    }
    return found;
}

QStringList runtimeFolders()
{
    QStringList folders;
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty()) folders << xdg;
    folders << QDir::homePath() + QStringLiteral("/.cache/pelmo-runtime");
    return folders;
}

} // namespace

std::optional<FileIdentity> IdentityOf(const QString &path)
{
    return identityOf(path);
}

QString ResolvedPath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty()) return canonical;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? QDir::cleanPath(info.absolutePath()) : folder) + QLatin1Char('/') +
           info.fileName();
}

QList<ProtectedPlace> ProtectedPlaces()
{
    const QString root = DataRoot();
    QList<ProtectedPlace> places{
        {QStringLiteral("the settings folder"), AppDataDir(), true},
        {QStringLiteral("the data folder"), root + DataFolderName(), true},
        {QStringLiteral("the address book's folder"), AddressBookFolder(root), true},
        {QStringLiteral("the settings file"), SettingsPath(), false},
        {QStringLiteral("the data-folder path file"), ProgramDriveRoot() + DataFolderPointerFileName(), false},
        {QStringLiteral("the label file"), ProgramDriveRoot() + LabelFileName(), false},
        {QStringLiteral("the typeface file"), ProgramDriveRoot() + TypefaceMarkerFileName(), false},
        {QStringLiteral("the slip-name file"), ProgramDriveRoot() + SlipNameFileName(), false},
        {QStringLiteral("the slip-name file"), ProgramFolder() + QLatin1Char('/') + SlipNameFileName(), false},
    };
    for (const QString &folder : runtimeFolders())
        places.append({QStringLiteral("the runtime folder"), folder, true});
    return places;
}

// A protected folder and every folder below it. A bind mount of a folder below (or the same folder reached
// through a share under another spelling) leads up to other folders than the protected one, so the folder
// itself and each folder under it are compared, not only the folders above the target.
QList<Identity> folderAndBelow(const QString &folder)
{
    QList<Identity> found;
    const std::optional<Identity> top = identityOf(folder);
    if (!top) return found;
    found.append(*top);
    QDirIterator it(folder, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext() && found.size() < 100000)
        if (const std::optional<Identity> id = identityOf(it.next())) found.append(*id);
    return found;
}

bool IsProtectedOutput(const QString &path, QString *what)
{
    // The folders above the name as spelled and above the file it reaches through links.
    QList<Identity> above = foldersAbove(path);
    above += foldersAbove(ResolvedPath(path));
    const std::optional<Identity> self = identityOf(path);
    for (const ProtectedPlace &place : ProtectedPlaces()) {
        bool hit = false;
        if (place.folder) {
            for (const Identity &id : folderAndBelow(place.path))
                if (above.contains(id) || self == id) hit = true;
        } else {
            hit = self && identityOf(place.path) == self;
        }
        if (hit) {
            if (what) *what = place.what + QStringLiteral(" (") + place.path + QLatin1Char(')');
            return true;
        }
    }
    return false;
}

OutputVerdict CheckOutput(const QString &output, const QStringList &inputs, const QStringList &earlier,
                          bool standardOutputAllowed)
{
    OutputVerdict verdict;
    if (output == QStringLiteral("-")) {
        if (standardOutputAllowed) {
            verdict.kind = OutputVerdict::StandardOutput;
        } else {
            verdict.kind = OutputVerdict::NoStandardOutput;
            verdict.reason = QStringLiteral("this output is written safely to a named file, never to standard output");
        }
        return verdict;
    }
    QString what;
    if (IsProtectedOutput(output, &what)) {
        verdict.kind = OutputVerdict::Protected;
        verdict.reason = QStringLiteral("it lies in %1").arg(what);
        return verdict;
    }
    struct stat info
    {
    };
    const std::optional<Identity> id = identityOf(output, &info);
    if (id) {
        for (const QString &input : inputs) {
            if (identityOf(input) == id) {
                verdict.kind = OutputVerdict::IsInput;
                verdict.reason = QStringLiteral("it is the file %1 that is read").arg(input);
                return verdict;
            }
        }
    }
    const QString place = ResolvedPath(output);
    for (const QString &other : earlier) {
        if (ResolvedPath(other) == place ||
            (id && identityOf(other) == id)) {
            verdict.kind = OutputVerdict::SameAsOutput;
            verdict.reason = QStringLiteral("it is the same file as the output %1").arg(other);
            return verdict;
        }
    }
    if (id && !S_ISREG(info.st_mode)) {
        verdict.kind = OutputVerdict::NotAFile;
        verdict.reason = S_ISDIR(info.st_mode)    ? QStringLiteral("it is a folder")
                         : S_ISFIFO(info.st_mode) ? QStringLiteral("it is a FIFO (named pipe), not a file")
                         : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)
                             ? QStringLiteral("it is a device, not a file")
                             : QStringLiteral("it is a socket, not a file");
        return verdict;
    }
    // A replaced file takes the new content under its name whatever its permissions, so a file the user made
    // read-only is refused here (root may write to any file, hence the look at the mode too).
    if (id && ((info.st_mode & 0222) == 0 || ::access(QFile::encodeName(output).constData(), W_OK) != 0)) {
        verdict.kind = OutputVerdict::ReadOnly;
        verdict.reason = QStringLiteral("the file is read-only and is not replaced");
        return verdict;
    }
    return verdict;
}

QString OutputRefusalNotice(const QString &path, const OutputVerdict &verdict)
{
    QString why;
    switch (verdict.kind) {
    case OutputVerdict::Protected:
        why = QStringLiteral("Pelmo が保管しているファイルの場所（設定・データ・住所録のフォルダ）にあるため、書き出しませんでした。");
        break;
    case OutputVerdict::IsInput:
    case OutputVerdict::SameAsOutput:
        why = QStringLiteral("読み込むファイルと同じファイルのため、書き出しませんでした。");
        break;
    case OutputVerdict::NotAFile:
        why = QStringLiteral("ファイルではない（フォルダや装置の）名前のため、書き出せません。");
        break;
    case OutputVerdict::ReadOnly:
        why = QStringLiteral("読み取り専用のファイルのため、置き換えませんでした。");
        break;
    case OutputVerdict::NoStandardOutput:
    case OutputVerdict::Allowed:
    case OutputVerdict::StandardOutput:
        break;
    }
    return path + QLatin1Char('\n') + why;
}
