#pragma once

#include <QString>
#include <QStringList>

// Whole-file reading and safe writing of the program's CP932 text files with CR LF line ends.

struct TextFileContent
{
    bool opened = false; // false when the file is missing or unreadable
    bool clean = true;   // false when some bytes were not valid CP932
    QStringList lines;   // split at CR LF; a final CR LF ends the last line and adds no empty one
};

TextFileContent ReadTextLines(const QString &path);

// Splits decoded file text at CR LF as ReadTextLines does.
QStringList SplitCrLf(const QString &text);

// Writes each line followed by CR LF, in CP932, through a temporary file in the same folder that then takes
// the file's name (see SafeWrite.h): a crash or a full disk leaves the old file or the new one. Returns false and
// sets *error (when given) if nothing was written; the old file is then untouched.
bool WriteTextLines(const QString &path, const QStringList &lines, QString *error = nullptr);
// The bytes WriteTextLines writes: each line in CP932 followed by CR LF.
QByteArray TextLinesBytes(const QStringList &lines);

// Writes bytes safely in the same way.
bool WriteFileSafely(const QString &path, const QByteArray &bytes, QString *error = nullptr);
