#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include <sys/types.h>

// Where an output of the program (a PDF, an export, a CSV) may go. No output replaces or lands among the
// files Pelmo keeps: the settings folder, the data folder and everything below it, the address book's
// folder, the runtime folder, and the hand-made files of the home folder (the data-folder path, label and
// typeface files) and of the program folder (settings, slip names). Places are compared as the system
// knows them (device and inode of the target's folder and of each folder above it, and of the target
// itself), never by spelling: another path, a symbolic or hard link, a bind mount or another letter case on a
// case-insensitive share all reach the same folder.
// A file as the system knows it: the same device and inode is the same file, whatever the spelling.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity &other) const = default;
};
// The file a name reaches (links followed), or none when there is no such file.
std::optional<FileIdentity> IdentityOf(const QString &path);
// The place a name stands for, as the system resolves it: links followed, "." and ".." gone. A name
// without a file (or a link that leads nowhere) is its resolved folder and its own name, which is where a
// file written under that name lands.
QString ResolvedPath(const QString &path);

struct ProtectedPlace
{
    QString what; // "the settings folder", …
    QString path;
    bool folder = true; // a folder (its contents are protected too) or a single file
};
QList<ProtectedPlace> ProtectedPlaces();

struct OutputVerdict
{
    enum Kind {
        Allowed,
        StandardOutput,  // "-": the output goes to standard output (only where the format allows)
        Protected,       // among the files Pelmo keeps
        IsInput,         // one of the files read by the same command
        SameAsOutput,    // the same file as another output of the command
        NotAFile,        // an existing folder, FIFO, device or socket
        ReadOnly,        // an existing file that may not be written
        NoStandardOutput // "-" for a format that is written only to a file
    };
    Kind kind = Allowed;
    QString reason; // why it is refused, naming the place (English, for the terminal)
    bool allowed() const { return kind == Allowed || kind == StandardOutput; }
};

// Checks one output before anything is read or written. inputs are the files the command reads;
// earlier are the outputs of the same command checked before this one. standardOutputAllowed says whether
// "-" may stand for standard output (text and CSV), else "-" is refused.
OutputVerdict CheckOutput(const QString &output, const QStringList &inputs = {}, const QStringList &earlier = {},
                          bool standardOutputAllowed = false);

// The window's notice for a refused output, in Japanese, naming the file and the reason.
QString OutputRefusalNotice(const QString &path, const OutputVerdict &verdict);

// True when path (existing or not) lies in one of the protected places or is one of its files; what then
// names the place. For the window's own outputs.
bool IsProtectedOutput(const QString &path, QString *what = nullptr);
