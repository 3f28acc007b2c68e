#pragma once

#include <QString>
#include <QStringList>

// What pelmo-batch reads and writes, compared as files rather than as spellings: the same file can be named
// through another path, a symbolic link or a hard link.
namespace batch {

// The names in the order given, each file once: a name that reaches a file named before it is dropped and
// told on standard error ("taken once"). Names of files that do not exist are kept (reading them reports
// them), each spelling once.
QStringList eachFileOnce(const QStringList &names);

// The outputs of a command, checked before anything is read or written by the one output guard
// (platform/OutputGuard). An output is refused (status 2, named on standard error) when it lies among the
// files Pelmo keeps, is one of the inputs, is the same file as another output, or is "-" where the format is
// written only to a file; an existing output that cannot take the content (a folder, FIFO, device or socket,
// or a read-only file) is refused with status 1, since a new file would otherwise take its place. "-" stands
// for standard output where standardOutputAllowed. Returns 0 when every output may be written.
int checkOutputs(const QStringList &outputs, const QStringList &inputs, bool standardOutputAllowed = false);

} // namespace batch
