#pragma once

#include <QLockFile>
#include <QString>

// The user's private runtime folder: $XDG_RUNTIME_DIR when it is a folder owned by the user with mode
// 0700, otherwise ~/.cache/pelmo-runtime, created with mode 0700 (and used only when it is the user's
// own); the home folder itself, which only the user can write to, when that fails. Lock files and
// key-message sockets live here.
QString PerUserRuntimeFolder();

// At most one running copy of the program per user. The first copy holds a lock file in the user's private
// runtime folder (PerUserRuntimeFolder) for its whole run; a second copy fails to take it and ends at once,
// without a message and without writing anything. A lock left behind by a copy that crashed is recognised
// (its process is gone) and taken over. Headless tools take no lock.
//
//     SingleInstance instance;
//     if (!instance.tryAcquire())
//         return 0;
class SingleInstance
{
public:
    explicit SingleInstance(const QString &lockPath = defaultLockPath());
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this is the only running copy; the lock is then held until release() or destruction.
    bool tryAcquire();
    bool isHeld() const;
    void release();
    QString lockPath() const { return m_path; }

    // "pelmo.lock" in PerUserRuntimeFolder().
    static QString defaultLockPath();

private:
    QString m_path;
    QLockFile m_lock;
};
