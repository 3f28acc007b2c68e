#include "storage/SafeWrite.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<bool> g_unnamedAllowed{true};

const QString TempPrefix = QStringLiteral(".pelmo-");
const QString TempSuffix = QStringLiteral(".tmp");

QString systemError(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

QByteArray hiddenTempPath(const QString &folder, const QString &name)
{
    const QString random = QString::number(QRandomGenerator::global()->generate64(), 36);
    return QFile::encodeName(folder + QLatin1Char('/') + TempPrefix + name + QLatin1Char('.') + random +
                             TempSuffix);
}

bool writeAll(int fd, const QByteArray &bytes, int *errorNumber)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            *errorNumber = errno;
            return false;
        }
        data += n;
        left -= n;
    }
    // The data must be on the disk before the name points at it, or a power cut could leave an empty file.
    // (An empty file has nothing to wait for: creating the catalogue's empty slots stays quick.)
    if (!bytes.isEmpty() && ::fdatasync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        *errorNumber = errno;
        return false;
    }
    return true;
}

// Tries to take newPath for the complete temporary file without replacing anything. Returns 0, EEXIST or
// another error number.
int linkNoReplace(const QByteArray &from, const QByteArray &to)
{
    if (::link(from.constData(), to.constData()) == 0) return 0;
    return errno;
}

} // namespace

void SetUnnamedTemporaryFilesAllowed(bool allowed)
{
    g_unnamedAllowed = allowed;
}

bool IsSafeWriteTemporaryName(const QString &fileName)
{
    return fileName.startsWith(TempPrefix) && fileName.endsWith(TempSuffix);
}

SafeWriteOutcome WriteFileAtomically(const QString &path, const QByteArray &bytes, SafeWriteMode mode,
                                     QString *error)
{
    auto fail = [error](int errorNumber) {
        if (error) *error = systemError(errorNumber);
        return SafeWriteOutcome::Failed;
    };
    // A link is followed: the file it points at is the one written, and the link stays.
    const QFileInfo given(path);
    const QFileInfo target(
        given.isSymLink() && !given.canonicalFilePath().isEmpty() ? given.canonicalFilePath() : path);
    const QString folder = target.absolutePath();
    const QByteArray finalPath = QFile::encodeName(target.absoluteFilePath());

    // A file that is replaced keeps its permissions; a new one gets the usual ones (0666 less the umask).
    struct stat old;
    const bool exists = ::stat(finalPath.constData(), &old) == 0;
    if (exists && mode == SafeWriteMode::CreateNew) return SafeWriteOutcome::NameTaken;
    if (exists && !S_ISREG(old.st_mode)) return fail(EISDIR);

    int fd = -1;
    bool unnamed = false;
    if (g_unnamedAllowed) {
        fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        unnamed = fd >= 0;
    }
    QByteArray tempPath;
    if (!unnamed) {
        for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
            tempPath = hiddenTempPath(folder, target.fileName());
            fd = ::open(tempPath.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST) return fail(errno);
        }
        if (fd < 0) return fail(EEXIST);
    }
    auto giveUp = [&](int errorNumber) {
        ::close(fd);
        if (!tempPath.isEmpty()) ::unlink(tempPath.constData());
        return fail(errorNumber);
    };

    int errorNumber = 0;
    if (exists)
        ::fchmod(fd, old.st_mode & 07777);
    else if (unnamed) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    if (!writeAll(fd, bytes, &errorNumber)) return giveUp(errorNumber);

    if (unnamed) {
        // The unnamed file gets a hidden name first, then takes the target's name like a named one.
        const QByteArray procPath = "/proc/self/fd/" + QByteArray::number(fd);
        for (int attempt = 0; attempt < 100; ++attempt) {
            tempPath = hiddenTempPath(folder, target.fileName());
            if (::linkat(AT_FDCWD, procPath.constData(), AT_FDCWD, tempPath.constData(), AT_SYMLINK_FOLLOW) ==
                0)
                break;
            const int e = errno;
            tempPath.clear();
            if (e != EEXIST) return giveUp(e);
        }
        if (tempPath.isEmpty()) return giveUp(EEXIST);
    }
    if (::close(fd) != 0 && errno != EINTR) {
        const int e = errno;
        ::unlink(tempPath.constData());
        return fail(e);
    }

    if (mode == SafeWriteMode::CreateNew) {
        // A hard link fails when the name exists, so two programs never both take it. Drives without hard
        // links fall back to renaming without replacing, where the system offers it.
        int e = linkNoReplace(tempPath, finalPath);
        if (e != 0 && e != EEXIST) {
            if (::renameat2(AT_FDCWD, tempPath.constData(), AT_FDCWD, finalPath.constData(),
                            RENAME_NOREPLACE) == 0)
                return SafeWriteOutcome::Written;
            e = errno;
            if (e == EINVAL || e == ENOSYS || e == EOPNOTSUPP) {
                // Last resort: claim the name with an exclusive create, then put the content in its place.
                const int claim =
                    ::open(finalPath.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
                if (claim < 0) {
                    e = errno;
                } else {
                    ::close(claim);
                    e = ::rename(tempPath.constData(), finalPath.constData()) == 0 ? 0 : errno;
                    if (e == 0) return SafeWriteOutcome::Written;
                    ::unlink(finalPath.constData());
                }
            }
        }
        ::unlink(tempPath.constData());
        if (e == EEXIST) return SafeWriteOutcome::NameTaken;
        return e == 0 ? SafeWriteOutcome::Written : fail(e);
    }

    if (::rename(tempPath.constData(), finalPath.constData()) != 0) {
        const int e = errno;
        ::unlink(tempPath.constData());
        return fail(e);
    }
    return SafeWriteOutcome::Written;
}

QStringList RemoveStaleTemporaryFiles(const QString &folder, int minimumAgeSeconds)
{
    QStringList removed;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList({TempPrefix + QStringLiteral("*") + TempSuffix},
                                                    QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        if (!IsSafeWriteTemporaryName(entry.fileName())) continue;
        if (entry.lastModified().toUTC().secsTo(now) < minimumAgeSeconds) continue;
        if (QFile::remove(entry.absoluteFilePath())) removed.append(entry.fileName());
    }
    return removed;
}
