#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The folders and files of the archive of issued documents, reached without following a symbolic link:
// "電子保存" and its year folders are opened one component at a time (O_NOFOLLOW), and every file in them is
// opened, created and replaced through those open folders, so that no link put in their place can send a
// kept PDF or the index elsewhere. The data folder "Pelmo_Data" itself may be a link (to a shared drive).
namespace archive_store {

// An open folder; closed with the object.
class Folder
{
public:
    Folder() = default;
    ~Folder();
    Folder(Folder &&other) noexcept;
    Folder &operator=(Folder &&other) noexcept;
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    QString path() const { return m_path; } // as the user knows it
    // A path that reaches a name in this very folder, whatever has been renamed or linked since.
    QString pinnedPath(const QString &name) const;

    // Opens (and with create makes) the folder name inside parent without following a link. A component
    // that is a link or not a folder is refused with a notice in *error; a missing one without create
    // leaves *error empty.
    static Folder openChild(const Folder &parent, const QString &name, bool create, QString *error);
    // Opens a folder by path, following links (the data folder).
    static Folder openPath(const QString &path, bool create, QString *error);

private:
    int m_fd = -1;
    QString m_path;
};

// "電子保存" under the data root (dataRoot ends with a separator). False with *error empty when it does not
// exist and create is false.
bool openArchive(const QString &dataRoot, bool create, Folder &archive, QString *error);

// A file of a folder read whole, only when it is a plain file (not a link, a device or a folder).
enum class ReadOutcome { Read, Missing, NotPlain, Failed };
ReadOutcome readPlainFile(const Folder &folder, const QString &name, QByteArray &bytes, QString *error = nullptr);

// The SHA-256 (lower-case hex) of a plain file of the folder; empty when it is missing or not plain.
QString plainFileSha256(const Folder &folder, const QString &name);

// The names in a folder that do not start with a dot.
QStringList visibleNames(const Folder &folder);
// Whether the name in the folder is a plain file / a folder (neither follows a link).
bool isPlainFile(const Folder &folder, const QString &name);
bool isFolder(const Folder &folder, const QString &name);
bool exists(const Folder &folder, const QString &name);
bool removeFile(const Folder &folder, const QString &name);
void makeReadOnly(const Folder &folder, const QString &name);

// A lock around a read-modify-write of a folder's files (the archive's index): a file created exclusively in
// the folder, so it works on a shared network folder too. A lock whose holder on this computer has ended, or
// that is older than StaleSeconds (its holder was killed on another computer), is taken over.
class FolderLock
{
public:
    static constexpr int StaleSeconds = 120;
    // The archive index's lock.
    static QString indexLockName();
    FolderLock(const Folder &folder, const QString &lockName);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // Waits up to waitMs for the lock. False with *error when it cannot be had.
    bool acquire(int waitMs, QString *error);
    bool held() const { return m_held; }
    void release();

private:
    bool takeOverIfStale();

    const Folder &m_archive;
    QString m_name;
    bool m_held = false;
};

// Completes a keeping that a killed run left half done (its copy made, its index line not yet written),
// under the lock. Returns what was repaired, in Japanese; nothing when the lock cannot be had (a read-only
// archive) or nothing was left. Defined with the keeping (IssuedArchive.cpp).
QString completeInterruptedKeeping(const Folder &archive);

} // namespace archive_store
