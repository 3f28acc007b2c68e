#include "tools/batch/BatchFiles.h"

#include "tools/batch/BatchSlip.h"

#include "catalogue/ProductCatalogue.h"
#include "parties/IssuerRecords.h"
#include "storage/DataPaths.h"
#include "storage/SlipFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <optional>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace batch {

namespace {

struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity &other) const
    {
        return device == other.device && inode == other.inode;
    }
};

// The file a name reaches (links followed), or none when there is no such file.
std::optional<FileIdentity> identityOf(const QString &path, struct stat *info = nullptr)
{
    struct stat found
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &found) != 0) return std::nullopt;
    if (info) *info = found;
    return FileIdentity{found.st_dev, found.st_ino};
}

// The place a name stands for, as the system resolves it: links followed, "." and ".." gone. A name
// without a file (or a link that leads nowhere) is its resolved folder and its own name, which is where a
// file written under that name lands.
QString resolvedPath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty()) return canonical;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? QDir::cleanPath(info.absolutePath()) : folder) + QLatin1Char('/') +
           info.fileName();
}

bool liesIn(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// The folders that hold the user's own data, which no output may land in.
QList<std::pair<QString, QString>> dataFolders()
{
    const QString root = DataRoot();
    return {
        {QStringLiteral("the slip folder"), SlipFolder(root)},
        {QStringLiteral("the product catalogue folder"), CatalogueFolder(root)},
        {QStringLiteral("the issuer folder"), IssuerRecordFolder(root)},
    };
}

void refuse(const QString &output, const QString &reason)
{
    err() << "pelmo-batch: " << output << ": refused as output: " << reason << "; nothing written"
          << Qt::endl;
}

} // namespace

QStringList eachFileOnce(const QStringList &names)
{
    QStringList kept;
    QList<std::pair<FileIdentity, QString>> files;
    QStringList missing; // resolved names of files that do not exist
    for (const QString &name : names) {
        QString first;
        if (const std::optional<FileIdentity> id = identityOf(name)) {
            for (const auto &[known, knownName] : files)
                if (known == *id) first = knownName;
            if (first.isEmpty()) files.append({*id, name});
        } else {
            const QString place = resolvedPath(name);
            const qsizetype at = missing.indexOf(place);
            if (at >= 0)
                first = name;
            else
                missing.append(place);
        }
        if (first.isEmpty()) {
            kept.append(name);
        } else if (first == name) {
            err() << "pelmo-batch: " << name << ": named more than once, taken once" << Qt::endl;
        } else {
            err() << "pelmo-batch: " << name << ": the same file as " << first << ", taken once" << Qt::endl;
        }
    }
    return kept;
}

int checkOutputs(const QStringList &outputs, const QStringList &inputs)
{
    QList<std::pair<QString, QString>> folders = dataFolders();
    for (auto &folder : folders)
        folder.second = resolvedPath(folder.second);

    QList<std::pair<FileIdentity, QString>> inputFiles;
    for (const QString &input : inputs)
        if (const std::optional<FileIdentity> id = identityOf(input)) inputFiles.append({*id, input});

    QStringList places; // the resolved places of the outputs checked so far
    for (const QString &output : outputs) {
        const QString place = resolvedPath(output);
        for (const auto &[what, folder] : folders) {
            if (liesIn(place, folder)) {
                refuse(output, QStringLiteral("it lies in %1 (%2)").arg(what, folder));
                return 2;
            }
        }
        const std::optional<FileIdentity> id = identityOf(output);
        if (id) {
            for (const auto &[known, input] : inputFiles) {
                if (known == *id) {
                    refuse(output, QStringLiteral("it is the file %1 that is read").arg(input));
                    return 2;
                }
            }
        }
        for (qsizetype i = 0; i < places.size(); ++i) {
            if (places[i] == place || (id && identityOf(outputs[i]) == id)) {
                refuse(output, QStringLiteral("it is the same file as the output %1").arg(outputs[i]));
                return 2;
            }
        }
        places.append(place);
    }
    // A replaced file takes the new content under its name whatever its permissions, so a file the user made
    // read-only is refused here (root may write to any file, hence the look at the mode too).
    for (const QString &output : outputs) {
        struct stat info
        {
        };
        if (identityOf(output, &info) && S_ISREG(info.st_mode) &&
            ((info.st_mode & 0222) == 0 || ::access(QFile::encodeName(output).constData(), W_OK) != 0)) {
            err() << "pelmo-batch: " << output
                  << ": the file is read-only and is not replaced; nothing written" << Qt::endl;
            return 1;
        }
    }
    return 0;
}

} // namespace batch
