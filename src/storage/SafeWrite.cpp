#include "storage/SafeWrite.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <dirent.h>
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

// A hidden name of 24 bytes or fewer, whatever the target's length: a target named up to the file system's
// limit still gets a temporary file beside it.
QByteArray hiddenTempPath(const QString &folder)
{
    const QString random = QString::number(QRandomGenerator::global()->generate64(), 36);
    return QFile::encodeName(folder + QLatin1Char('/') + TempPrefix + random + TempSuffix);
}

// How long a claim marker may stand before it is taken for one left by a killed program. Claiming a name
// takes a rename; a marker older than this was never going to be removed by its maker.
constexpr int StaleClaimSeconds = 30;

// On a drive that has neither hard links nor a rename that refuses to replace, a new name is claimed
// under an exclusively created marker (a hidden name that no listing shows, derived from the target so that
// every program claiming that name uses the same marker): holding it, the name is checked and the complete
// temporary file renamed to it. No empty or partial file ever stands under the target's name. Returns 0,
// EEXIST or another error number.
int claimUnderMarker(const QString &folder, const QString &targetName, const QByteArray &tempPath,
                     const QByteArray &finalPath)
{
    const QByteArray digest =
        QCryptographicHash::hash(targetName.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    const QByteArray marker =
        QFile::encodeName(folder + QLatin1Char('/') + TempPrefix) + digest + ".claim" + TempSuffix.toLatin1();
    bool held = false;
    for (int attempt = 0; attempt < 500 && !held; ++attempt) {
        const int fd = ::open(marker.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            ::close(fd);
            held = true;
            break;
        }
        if (errno != EEXIST) return errno;
        struct stat info;
        if (::lstat(marker.constData(), &info) == 0 && ::time(nullptr) - info.st_mtime > StaleClaimSeconds) {
            ::unlink(marker.constData());
            continue;
        }
        ::usleep(20000);
    }
    if (!held) return EBUSY;
    int result = 0;
    struct stat existing;
    if (::lstat(finalPath.constData(), &existing) == 0)
        result = EEXIST;
    else if (errno != ENOENT)
        result = errno;
    else if (::rename(tempPath.constData(), finalPath.constData()) != 0)
        result = errno;
    ::unlink(marker.constData());
    return result;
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

SafeFileWriter::SafeFileWriter(const QString &path, SafeWriteMode mode, SafeWriteLinks links)
    : m_path(path), m_mode(mode), m_followLinks(links == SafeWriteLinks::Follow)
{
}

SafeFileWriter::~SafeFileWriter()
{
    cancel();
}

SafeWriteOutcome SafeFileWriter::fail(int errorNumber, QString *error)
{
    if (error) *error = systemError(errorNumber);
    cancel();
    return SafeWriteOutcome::Failed;
}

void SafeFileWriter::cancel()
{
    m_device.reset();
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (!m_tempPath.isEmpty()) ::unlink(m_tempPath.constData());
    m_tempPath.clear();
}

bool SafeFileWriter::open(QString *error)
{
    cancel();
    m_nameTaken = false;
    // A link is followed unless told otherwise: the file it points at is the one written, and the link stays.
    const QFileInfo given(m_path);
    const QFileInfo target(m_followLinks && given.isSymLink() && !given.canonicalFilePath().isEmpty()
                               ? given.canonicalFilePath()
                               : m_path);
    m_folder = target.absolutePath();
    m_targetName = target.fileName();
    m_finalPath = QFile::encodeName(target.absoluteFilePath());

    // A file that is replaced keeps its permissions; a new one gets the usual ones (0666 less the umask).
    struct stat old;
    m_existed = (m_followLinks ? ::stat(m_finalPath.constData(), &old)
                               : ::lstat(m_finalPath.constData(), &old)) == 0;
    if (m_existed && m_mode == SafeWriteMode::CreateNew) {
        m_nameTaken = true;
        fail(EEXIST, error);
        return false;
    }
    if (m_existed && !S_ISREG(old.st_mode)) {
        fail(S_ISLNK(old.st_mode) ? ELOOP : EISDIR, error);
        return false;
    }

    m_unnamed = false;
    if (g_unnamedAllowed) {
        m_fd = ::open(QFile::encodeName(m_folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        m_unnamed = m_fd >= 0;
    }
    if (!m_unnamed) {
        for (int attempt = 0; m_fd < 0 && attempt < 100; ++attempt) {
            m_tempPath = hiddenTempPath(m_folder);
            m_fd = ::open(m_tempPath.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666);
            if (m_fd < 0) {
                const int e = errno;
                m_tempPath.clear();
                if (e != EEXIST) {
                    fail(e, error);
                    return false;
                }
            }
        }
        if (m_fd < 0) {
            fail(EEXIST, error);
            return false;
        }
    }
    if (m_existed)
        ::fchmod(m_fd, old.st_mode & 07777);
    else if (m_unnamed) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(m_fd, 0666 & ~mask);
    }
    m_device = std::make_unique<QFile>();
    if (!m_device->open(m_fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        fail(EBADF, error);
        return false;
    }
    return true;
}

SafeWriteOutcome SafeFileWriter::commit(QString *error)
{
    if (m_fd < 0 || !m_device) return fail(EBADF, error);
    if (!m_device->flush() || m_device->error() != QFileDevice::NoError) {
        const QString reason = m_device->errorString();
        cancel();
        if (error) *error = reason;
        return SafeWriteOutcome::Failed;
    }
    const bool empty = m_device->size() == 0;
    m_device.reset();
    // The data must be on the disk before the name points at it, or a power cut could leave an empty file.
    // (An empty file has nothing to wait for: creating the catalogue's empty slots stays quick.)
    if (!empty && ::fdatasync(m_fd) != 0 && errno != EINVAL && errno != EROFS) return fail(errno, error);

    if (m_unnamed) {
        // The unnamed file gets a hidden name first, then takes the target's name like a named one.
        const QByteArray procPath = "/proc/self/fd/" + QByteArray::number(m_fd);
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_tempPath = hiddenTempPath(m_folder);
            if (::linkat(AT_FDCWD, procPath.constData(), AT_FDCWD, m_tempPath.constData(),
                         AT_SYMLINK_FOLLOW) == 0)
                break;
            const int e = errno;
            m_tempPath.clear();
            if (e != EEXIST) return fail(e, error);
        }
        if (m_tempPath.isEmpty()) return fail(EEXIST, error);
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR) return fail(errno, error);

    const QByteArray tempPath = m_tempPath;
    if (m_mode == SafeWriteMode::CreateNew) {
        // A hard link fails when the name exists, so two programs never both take it. Drives without hard
        // links fall back to renaming without replacing, where the system offers it.
        int e = linkNoReplace(tempPath, m_finalPath);
        if (e != 0 && e != EEXIST) {
            e = ::renameat2(AT_FDCWD, tempPath.constData(), AT_FDCWD, m_finalPath.constData(),
                            RENAME_NOREPLACE) == 0
                    ? 0
                    : errno;
            if (e == EINVAL || e == ENOSYS || e == EOPNOTSUPP)
                e = claimUnderMarker(m_folder, m_targetName, tempPath, m_finalPath);
            if (e == 0) {
                m_tempPath.clear();
                return SafeWriteOutcome::Written;
            }
        }
        cancel(); // removes the temporary name
        if (e == EEXIST) {
            m_nameTaken = true;
            return SafeWriteOutcome::NameTaken;
        }
        if (e == 0) return SafeWriteOutcome::Written;
        if (error) *error = systemError(e);
        return SafeWriteOutcome::Failed;
    }

    if (::rename(tempPath.constData(), m_finalPath.constData()) != 0) return fail(errno, error);
    m_tempPath.clear();
    return SafeWriteOutcome::Written;
}

bool SafeFileWriter::writtenContent(QByteArray &content)
{
    content.clear();
    if (m_fd < 0 || !m_device || !m_device->flush()) return false;
    struct stat info;
    if (::fstat(m_fd, &info) != 0) return false;
    content.resize(qsizetype(info.st_size));
    qsizetype done = 0;
    while (done < content.size()) {
        const ssize_t n = ::pread(m_fd, content.data() + done, size_t(content.size() - done), off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

SafeWriteOutcome WriteFileAtomically(const QString &path, const QByteArray &bytes, SafeWriteMode mode,
                                     QString *error, SafeWriteLinks links)
{
    SafeFileWriter writer(path, mode, links);
    if (!writer.open(error)) return writer.nameTaken() ? SafeWriteOutcome::NameTaken : SafeWriteOutcome::Failed;
    writer.device()->write(bytes); // a failed write is found by commit()
    return writer.commit(error);
}

QStringList RemoveStaleTemporaryFiles(const QString &folder, int minimumAgeSeconds)
{
    // Read straight from the directory: a slip folder may hold 100,000 files, and only names that start
    // with our prefix are looked at further (QDir would build an entry for each of them).
    QStringList removed;
    const QByteArray path = QFile::encodeName(folder);
    DIR *dir = ::opendir(path.constData());
    if (!dir) return removed;
    const QByteArray prefix = TempPrefix.toLatin1();
    const QByteArray suffix = TempSuffix.toLatin1();
    const time_t now = ::time(nullptr);
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        const size_t length = std::strlen(name);
        if (length <= size_t(prefix.size() + suffix.size()) ||
            std::strncmp(name, prefix.constData(), size_t(prefix.size())) != 0 ||
            std::strcmp(name + length - size_t(suffix.size()), suffix.constData()) != 0)
            continue;
        struct stat info;
        if (::fstatat(::dirfd(dir), name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (now - info.st_mtime < minimumAgeSeconds) continue;
        if (::unlinkat(::dirfd(dir), name, 0) == 0) removed.append(QFile::decodeName(name));
    }
    ::closedir(dir);
    return removed;
}
