#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Removes whatever is under the lock's name when it is not a plain file: a folder, a link (never followed),
// a socket or pipe.
void ClearNonFile(const QByteArray &path)
{
    struct stat st;
    if (::lstat(path.constData(), &st) != 0 || S_ISREG(st.st_mode))
        return;
    if (S_ISDIR(st.st_mode)) {
        if (::rmdir(path.constData()) != 0)
            QDir(QFile::decodeName(path)).removeRecursively();
        return;
    }
    ::unlink(path.constData());
}

// True when fd is still the file under path (not replaced or removed by a copy that let go meanwhile).
bool StillNamed(int fd, const QByteArray &path)
{
    struct stat open, named;
    return ::fstat(fd, &open) == 0 && ::lstat(path.constData(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

// Who holds the lock, for a person who looks: process id, program and host, as earlier versions wrote it.
void WriteHolder(int fd)
{
    const QByteArray text = QByteArray::number(qint64(::getpid())) + '\n'
                            + QCoreApplication::applicationName().toUtf8() + '\n'
                            + QSysInfo::machineHostName().toUtf8() + '\n';
    if (::ftruncate(fd, 0) != 0)
        return;
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, text.constData(), size_t(text.size()), 0);
}

} // namespace

SingleInstance::SingleInstance(const QString &lockPath) : m_path(lockPath) {}

SingleInstance::~SingleInstance()
{
    release();
}

bool SingleInstance::tryAcquire()
{
    if (m_fd >= 0)
        return true;
    if (m_path.isEmpty())
        return true; // nowhere to keep a lock: nothing can say that another copy runs
    const QByteArray path = QFile::encodeName(m_path);
    for (int attempt = 0; attempt < 5; ++attempt) {
        ClearNonFile(path);
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == ELOOP || errno == EISDIR || errno == EEXIST || errno == EINTR)
                continue; // something was put under the name meanwhile: cleared on the next round
            return true;  // no lock file can be made: start-up goes on without one
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                return false; // a running copy holds it
            return true;      // the drive knows no locks: nothing says that another copy runs
        }
        if (!StillNamed(fd, path)) {
            ::close(fd); // the file went away under us while a copy let go: try again
            continue;
        }
        WriteHolder(fd);
        m_fd = fd;
        return true;
    }
    return true;
}

void SingleInstance::release()
{
    if (m_fd < 0)
        return;
    // The name goes first, while the lock is held; a copy that opened the old file meanwhile notices that it
    // is no longer under the name and tries again.
    const QByteArray path = QFile::encodeName(m_path);
    if (StillNamed(m_fd, path))
        ::unlink(path.constData());
    ::close(m_fd);
    m_fd = -1;
}

QString SingleInstance::defaultLockPath()
{
    const QString folder = PerUserRuntimeFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/pelmo.lock");
}

namespace {

// A folder that only this user can use: a real folder (not a link), owned by the user, mode 0700.
bool IsPrivateFolder(const QByteArray &path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 07777) == 0700;
}

} // namespace

QString PerUserRuntimeFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && IsPrivateFolder(runtime))
        return QFile::decodeName(runtime);
    // No private runtime folder (ssh, su): one of our own in the home folder, never a shared temporary
    // folder where another user could plant a lock or a socket first, and never the home folder itself.
    const QString home = QDir::homePath();
    const QByteArray folder = QFile::encodeName(home + QStringLiteral("/.cache/pelmo-runtime"));
    QDir().mkpath(home + QStringLiteral("/.cache"));
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    if (!IsPrivateFolder(folder)) {
        // Ours but with loose rights is tightened; anything else is not used.
        struct stat st;
        if (::lstat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
            ::chmod(folder.constData(), 0700) != 0)
            return QString();
    }
    return QFile::decodeName(folder);
}
