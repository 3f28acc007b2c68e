#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>

// Safe whole-file writing. The new content goes into a temporary file in the target's folder, is flushed to
// the disk and then takes the target's name in one step, so a crash, a kill or a full disk leaves either the
// old file or the new one and never a cut-off file.
//
// Where the kernel offers unnamed temporary files the temporary file has no name until it is complete.
// Where it does not (shared network drives, FAT) the temporary file is visible for a moment under a hidden
// name (".pelmo-<random>.tmp", short whatever the target's length): every folder listing skips names with a
// leading dot, and stale ones are removed at start-up by RemoveStaleTemporaryFiles.
//
// A new name (CreateNew) is taken without ever showing an empty or partial file under it: with a hard link,
// else a rename that refuses to replace, else under a hidden claim marker (".pelmo-<digest>.claim.tmp").

enum class SafeWriteMode {
    Replace,   // the target is created or replaced
    CreateNew, // the target must not exist: when it does, nothing is written (another program took the name)
};

enum class SafeWriteLinks {
    Follow, // a target that is a symbolic link: the file it points at is written
    Refuse, // a target that is a symbolic link is not written (the write fails)
};

enum class SafeWriteOutcome {
    Written,
    Failed,    // nothing written; the old file (if any) is untouched
    NameTaken, // CreateNew only: a file of that name exists
};

// Writes bytes to path. *error (when given) receives the system's error text on failure.
SafeWriteOutcome WriteFileAtomically(const QString &path, const QByteArray &bytes, SafeWriteMode mode,
                                     QString *error = nullptr, SafeWriteLinks links = SafeWriteLinks::Follow);

// The same safe write for content that is produced piece by piece (a PDF page after page): open() makes the
// temporary file, device() takes the content, commit() puts it in place. Destroyed without commit(), or after
// cancel(), it leaves nothing behind and the target untouched.
class SafeFileWriter
{
public:
    explicit SafeFileWriter(const QString &path, SafeWriteMode mode = SafeWriteMode::Replace,
                            SafeWriteLinks links = SafeWriteLinks::Follow);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter &) = delete;
    SafeFileWriter &operator=(const SafeFileWriter &) = delete;

    // Creates the temporary file. False (and *error) when the folder cannot take it.
    bool open(QString *error = nullptr);
    // Open for writing after open(); its error state tells a failed write (a full disk).
    QFile *device() const { return m_device.get(); }
    // The path given (the target).
    QString fileName() const { return m_path; }
    // Flushes, waits for the disk and gives the target its new content. A write that failed on the way
    // fails here with its reason; nothing is then replaced.
    SafeWriteOutcome commit(QString *error = nullptr);
    // The bytes written so far, read back from the temporary file itself (not from any name), before
    // commit(). False when they cannot be read.
    bool writtenContent(QByteArray &content);
    void cancel();
    // After a failed open() or commit() in CreateNew mode: another file had the name.
    bool nameTaken() const { return m_nameTaken; }

private:
    SafeWriteOutcome fail(int errorNumber, QString *error);

    QString m_path;
    SafeWriteMode m_mode;
    QByteArray m_finalPath;
    QByteArray m_tempPath; // empty while the file is unnamed
    QString m_folder;
    QString m_targetName;
    int m_fd = -1;
    bool m_unnamed = false;
    bool m_existed = false;
    bool m_nameTaken = false;
    bool m_followLinks = true;
    std::unique_ptr<QFile> m_device;
};

// Whether unnamed temporary files may be used when the folder offers them (default true). Tests switch it
// off to write as on a drive without them.
void SetUnnamedTemporaryFilesAllowed(bool allowed);

// True for a name that one of our safe writes gives its visible temporary file.
bool IsSafeWriteTemporaryName(const QString &fileName);

// Removes our temporary files in folder that are older than minimumAgeSeconds (a write on another PC may be
// under way on a shared folder, so fresh ones stay). Returns the names removed.
QStringList RemoveStaleTemporaryFiles(const QString &folder, int minimumAgeSeconds = 600);
