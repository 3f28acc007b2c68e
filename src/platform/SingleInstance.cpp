#include "platform/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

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

QString PerUserRuntimeFolder()
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}
