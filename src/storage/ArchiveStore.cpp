/*
 * Opens the archive folder and its year folders as descriptors and does its file work relative to
 * them with the *at calls, refusing a link at each level below the data folder. Folder owns one
 * descriptor and can be moved but not copied. openPath opens the data folder and follows links;
 * openChild opens each level beneath it with O_NOFOLLOW. The free functions read, hash, list,
 * test, remove and write-protect names inside an open Folder. FolderLock holds a reference to a
 * Folder and creates its lock file there exclusively: acquire polls until it wins, takes over a
 * stale lock or times out, and release deletes the file.
 */
#include "storage/ArchiveStore.h"

#include "storage/FileErrors.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace archive_store {

namespace {

const QString ArchiveName = QStringLiteral("電子保存");

QByteArray encoded(const QString &name)
{
    // Every name given to the *at calls goes through this conversion, so a name gives the same
    // bytes whether it is created, read or removed.
    return QFile::encodeName(name);
}

QString refusedNotice(const QString &path)
{
    return QStringLiteral("%1 がリンクか、フォルダではないため、電子保存に使えません。"
                          "フォルダに直してからやり直してください").arg(path);
}

} // namespace

Folder::~Folder()
{
    if (m_fd >= 0) ::close(m_fd);
}

Folder::Folder(Folder &&other) noexcept : m_fd(other.m_fd), m_path(std::move(other.m_path))
{
    // Leaves the source owning nothing, so its destructor does not close the descriptor now held
    // here.
    other.m_fd = -1;
}

Folder &Folder::operator=(Folder &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = other.m_fd;
        m_path = std::move(other.m_path);
        other.m_fd = -1;
    }
    return *this;
}

QString Folder::pinnedPath(const QString &name) const
{
    // On Linux /proc/self/fd/N is the folder this process holds open as N, so the path still names
    // it after a rename or a link swap; it is valid only while this Folder stays open.
    return QStringLiteral("/proc/self/fd/%1/").arg(m_fd) + name;
}

Folder Folder::openChild(const Folder &parent, const QString &name, bool create, QString *error)
{
    Folder folder;
    const QString path = parent.m_path + QLatin1Char('/') + name;
    const QByteArray n = encoded(name);
    // At most two tries: open it; if it is missing and create is set, make it and open again.
    // EEXIST from mkdirat is accepted because another program may make the folder between the two
    // calls.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // O_NOFOLLOW makes a link fail with ELOOP and O_DIRECTORY makes a non-folder fail with
        // ENOTDIR; both are refused below.
        folder.m_fd = ::openat(parent.m_fd, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder.m_fd >= 0) break;
        const int e = errno;
        if (e == ELOOP || e == ENOTDIR) {
            if (error) *error = refusedNotice(path);
            return folder;
        }
        if (e != ENOENT) {
            if (error) *error = FileErrorReasonOf(e) + QStringLiteral("（%1）").arg(path);
            return folder;
        }
        if (!create) {
            // A missing folder without create is not a failure, so *error is emptied to set it
            // apart from a real error.
            if (error) error->clear();
            return folder;
        }
        if (::mkdirat(parent.m_fd, n.constData(), 0777) != 0 && errno != EEXIST) {
            if (error) *error = QStringLiteral("フォルダを作成できません（%1）").arg(path);
            return folder;
        }
    }
    folder.m_path = path;
    return folder;
}

Folder Folder::openPath(const QString &path, bool create, QString *error)
{
    Folder folder;
    QString clean = QDir::cleanPath(path);
    // mkpath's result is not checked; a failed creation shows up as the open below failing.
    if (create) QDir().mkpath(clean);
    folder.m_fd = ::open(encoded(clean).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder.m_fd < 0) {
        // ENOENT without create gives an empty error (missing). Any other failure is reported as
        // the folder not being creatable.
        if (error) *error = errno == ENOENT && !create ? QString() : QStringLiteral("フォルダを作成できません（%1）").arg(clean);
        return folder;
    }
    folder.m_path = clean;
    return folder;
}

bool openArchive(const QString &dataRoot, bool create, Folder &archive, QString *error)
{
    const Folder data = Folder::openPath(dataRoot + QStringLiteral("Pelmo_Data"), create, error);
    if (!data.isOpen()) return false;
    archive = Folder::openChild(data, ArchiveName, create, error);
    return archive.isOpen();
}

ReadOutcome readPlainFile(const Folder &folder, const QString &name, QByteArray &bytes, QString *error)
{
    bytes.clear();
    // Not following a link, and not waiting on a device or a pipe put in a file's place.
    const int fd =
        ::openat(folder.fd(), encoded(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int e = errno;
        // ELOOP means the name is a link refused by O_NOFOLLOW. Only errors other than these two
        // fill *error.
        if (e == ENOENT) return ReadOutcome::Missing;
        if (e == ELOOP) return ReadOutcome::NotPlain;
        if (error) *error = FileErrorReasonOf(e);
        return ReadOutcome::Failed;
    }
    struct stat info;
    // The test runs on the open descriptor, so the file tested is the file read. A FIFO or device
    // that O_NONBLOCK let open without waiting is rejected here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return ReadOutcome::NotPlain;
    }
    char buffer[65536];
    // Reads in 64 KiB chunks until end of file. EINTR repeats the read; any other error returns
    // Failed and leaves what was read so far in bytes.
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (error) *error = FileErrorReasonOf(errno);
            ::close(fd);
            return ReadOutcome::Failed;
        }
        if (n == 0) break;
        bytes.append(buffer, n);
    }
    ::close(fd);
    return ReadOutcome::Read;
}

QString plainFileSha256(const Folder &folder, const QString &name)
{
    QByteArray bytes;
    // Missing, NotPlain and Failed all give an empty string, which never equals a 64-digit hash.
    if (readPlainFile(folder, name, bytes) != ReadOutcome::Read) return {};
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QStringList visibleNames(const Folder &folder)
{
    QStringList names;
    // A second descriptor is opened because fdopendir takes over the one it is given and closedir
    // closes it; this keeps the Folder's own descriptor open.
    const int fd = ::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return names;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return names;
    }
    // Any name that starts with a dot is skipped. This covers . and .., and also the lock files.
    while (const dirent *entry = ::readdir(dir))
        if (entry->d_name[0] != '.') names.append(QFile::decodeName(entry->d_name));
    ::closedir(dir);
    names.sort();
    return names;
}

namespace {

bool statNoFollow(const Folder &folder, const QString &name, struct stat &info)
{
    return ::fstatat(folder.fd(), encoded(name).constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace

bool isPlainFile(const Folder &folder, const QString &name)
{
    struct stat info;
    return statNoFollow(folder, name, info) && S_ISREG(info.st_mode);
}

bool isFolder(const Folder &folder, const QString &name)
{
    struct stat info;
    return statNoFollow(folder, name, info) && S_ISDIR(info.st_mode);
}

bool exists(const Folder &folder, const QString &name)
{
    struct stat info;
    // A stat failure other than ENOENT, such as no permission, counts as existing, so a name that
    // cannot be examined is not reported as missing.
    return statNoFollow(folder, name, info) || errno != ENOENT;
}

bool removeFile(const Folder &folder, const QString &name)
{
    return ::unlinkat(folder.fd(), encoded(name).constData(), 0) == 0;
}

void makeReadOnly(const Folder &folder, const QString &name)
{
    // The plain-file check comes first because fchmodat with flags 0 follows a link. 0444 drops
    // every write bit.
    if (isPlainFile(folder, name)) ::fchmodat(folder.fd(), encoded(name).constData(), 0444, 0);
}

QString FolderLock::indexLockName()
{
    return QStringLiteral(".索引.lock");
}

// Keeps a reference, not a copy, so the Folder must stay alive and open for as long as the lock
// does.
FolderLock::FolderLock(const Folder &folder, const QString &lockName) : m_archive(folder), m_name(lockName) {}

FolderLock::~FolderLock()
{
    release();
}

void FolderLock::release()
{
    // Only a held lock deletes its file, so a lock never acquired or already released leaves
    // another program's file alone.
    if (m_held) ::unlinkat(m_archive.fd(), encoded(m_name).constData(), 0);
    m_held = false;
}

bool FolderLock::acquire(int waitMs, QString *error)
{
    const QByteArray name = encoded(m_name);
    // The file holds "host pid". takeOverIfStale compares this with this computer to tell whether
    // the holder has ended.
    const QByteArray holder =
        QSysInfo::machineHostName().toUtf8() + ' ' + QByteArray::number(qint64(::getpid())) + '\n';
    timespec start;
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        // O_CREAT|O_EXCL succeeds for one creator only, also on a network share.
        const int fd = ::openat(m_archive.fd(), name.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            // On a full disk the holder may go unnamed; the lock holds all the same (and goes stale by age).
            [[maybe_unused]] const ssize_t n = ::write(fd, holder.constData(), size_t(holder.size()));
            ::close(fd);
            m_held = true;
            return true;
        }
        const int e = errno;
        // Any error other than "already exists" (for example a read-only archive) fails at once
        // without waiting.
        if (e != EEXIST) {
            if (error) *error = FileErrorReasonOf(e);
            return false;
        }
        // When the lock is gone or was just taken over, the create is retried at once.
        if (takeOverIfStale()) continue;
        timespec now;
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        // Milliseconds since start; the nanosecond part may be negative. For example, 10.9 s to
        // 11.1 s gives 1000 − 800 = 200 ms.
        const qint64 waited = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        if (waited > waitMs) {
            if (error)
                *error = QStringLiteral("電子保存の索引ファイルを、ほかのパソコンかプログラムが使用中です。"
                                        "しばらくしてからやり直してください");
            return false;
        }
        ::usleep(5000 + QRandomGenerator::global()->bounded(15000));
    }
}

// A lock is stale when it is older than StaleSeconds, or when it names a process of this computer that has
// ended. It is moved aside under a private name first, so that of two programs taking it over only one
// removes it; one that turns out to be fresh after all (taken meanwhile) is put back.
bool FolderLock::takeOverIfStale()
{
    const QByteArray name = encoded(m_name);
    struct stat info;
    // If the lock is already gone this returns true so acquire retries. Any other stat error
    // returns false so it waits.
    if (::fstatat(m_archive.fd(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    auto stale = [&](const struct stat &s, const QByteArray &content) {
        if (!S_ISREG(s.st_mode)) return true;
        // Age comes from the modification time: a lock older than StaleSeconds is stale whoever
        // holds it.
        if (::time(nullptr) - s.st_mtime > StaleSeconds) return true;
        const QList<QByteArray> parts = content.trimmed().split(' ');
        // A young lock from another computer, or one not in "host pid" form, is kept because its
        // holder cannot be checked from here.
        if (parts.size() != 2 || parts.at(0) != QSysInfo::machineHostName().toUtf8()) return false;
        bool ok = false;
        const qint64 pid = parts.at(1).toLongLong(&ok);
        // Signal 0 only probes the process. ESRCH means the process no longer exists; EPERM means
        // it does, so the lock stays.
        return ok && pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
    };
    QByteArray content;
    if (S_ISREG(info.st_mode)) readPlainFile(m_archive, m_name, content);
    if (!stale(info, content)) return false;
    const QByteArray aside =
        encoded(m_name + QLatin1Char('.') + QString::number(QRandomGenerator::global()->generate64(), 36));
    // A failed move means another program moved or removed the lock first; returning true makes
    // acquire try the create again.
    if (::renameat(m_archive.fd(), name.constData(), m_archive.fd(), aside.constData()) != 0) return true;
    struct stat moved;
    QByteArray movedContent;
    const bool gone = ::fstatat(m_archive.fd(), aside.constData(), &moved, AT_SYMLINK_NOFOLLOW) != 0;
    if (!gone && S_ISREG(moved.st_mode))
        readPlainFile(m_archive, QFile::decodeName(aside), movedContent);
    // After the move, a different inode means a new lock replaced the one first seen; that one, or
    // any lock that is now fresh, is put back. RENAME_NOREPLACE keeps it from overwriting a lock
    // created under the name meanwhile.
    if (!gone && (moved.st_ino != info.st_ino || !stale(moved, movedContent))) {
        // Another program's fresh lock: give it back.
        ::renameat2(m_archive.fd(), aside.constData(), m_archive.fd(), name.constData(), RENAME_NOREPLACE);
    }
    ::unlinkat(m_archive.fd(), aside.constData(), S_ISDIR(moved.st_mode) ? AT_REMOVEDIR : 0);
    // Every path past the move returns true, so acquire tries to create the lock again.
    return true;
}

} // namespace archive_store
