#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

SingleInstance::SingleInstance(const QString &lockPath) : m_path(lockPath), m_lock(lockPath)
{
    // The program runs for hours: a held lock is never "stale" by age, only when its process is gone.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryAcquire()
{
    if (m_lock.isLocked())
        return true;
    return m_lock.tryLock(0);
}

bool SingleInstance::isHeld() const
{
    return m_lock.isLocked();
}

void SingleInstance::release()
{
    m_lock.unlock();
}

QString SingleInstance::defaultLockPath()
{
    return PerUserRuntimeFolder() + QStringLiteral("/pelmo.lock");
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
    // folder where another user could plant a lock or a socket first.
    const QString home = QDir::homePath();
    const QByteArray folder = QFile::encodeName(home + QStringLiteral("/.cache/pelmo-runtime"));
    QDir().mkpath(home + QStringLiteral("/.cache"));
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        return home;
    if (!IsPrivateFolder(folder)) {
        // Ours but with loose rights is tightened; anything else is not used.
        struct stat st;
        if (::lstat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
            ::chmod(folder.constData(), 0700) != 0)
            return home;
    }
    return QFile::decodeName(folder);
}
