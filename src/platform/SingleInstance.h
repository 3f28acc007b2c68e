#pragma once

#include <QString>

// The user's private runtime folder: $XDG_RUNTIME_DIR when it is a folder owned by the user with mode
// 0700, otherwise ~/.cache/pelmo-runtime, created with mode 0700 (and used only when it is the user's
// own). Empty when neither can be had: the program then runs without a single-instance lock and without
// key messages. Lock files and key-message sockets live here, never in the home folder itself.
QString PerUserRuntimeFolder();

// At most one running copy of the program per user. The first copy holds an advisory lock (flock) on a
// lock file in the user's private runtime folder for its whole run; a second copy fails to take it and
// ends at once, without a message and without writing anything.
//
// Only a lock that a live process holds counts: the system lets go of it when its process ends, however
// it ends. So a lock file left by a crash or a power cut, one naming another host, an empty or garbled
// one, a folder or a link under its name are all stale: they are cleared and taken over. A copy of an
// earlier version, which locked the file the same way, is still recognised. Headless tools take no lock.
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

    // False only when a running copy holds the lock. True otherwise: the lock is then normally held until
    // release() or destruction; when no lock file can be made at all (isHeld() stays false), start-up is
    // not stopped for that.
    bool tryAcquire();
    bool isHeld() const { return m_fd >= 0; }
    void release();
    QString lockPath() const { return m_path; }

    // "pelmo.lock" in PerUserRuntimeFolder(); empty without that folder.
    static QString defaultLockPath();

private:
    QString m_path;
    int m_fd = -1;
};
