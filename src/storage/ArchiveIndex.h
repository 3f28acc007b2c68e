#pragma once

#include "storage/IssuedArchive.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The index of the archive of issued documents, "索引.csv": CP932, CR LF, a heading and one line a kept
// file. Each line carries, as its last field, the SHA-256 of the index bytes from the start of the line
// before it (the heading for the first) to its own start: a chain, so that a line changed, removed or put
// in between shows as a break at the next line.
//
// Indexes written before the chain have seven fields a line. They stay as they are and are read as
// before; the first chained line appended after them carries the SHA-256 of everything before it (the
// heading and all those lines), so from then on they are covered by the chain too.

namespace archive_index {

// The heading of a new index.
QByteArray heading();

// A value of a line: no comma (written "，"), no line break and no other control character (a space).
QString cleanValue(const QString &text);

// The line of an entry (without CR LF) that follows an index whose chain head is previousHash.
QByteArray entryLine(const ArchiveEntry &entry, const QByteArray &previousHash);

// The chain head of complete index bytes (ending with CR LF): the SHA-256 (lower-case hex) that the next
// line carries.
QByteArray chainHead(const QByteArray &indexBytes);

struct LineProblem
{
    int line = 0;  // 1-based line number in the file
    QString what;  // in Japanese
};

struct Parsed
{
    QList<ArchiveEntry> entries;
    QList<int> entryLines;   // the line number of each entry
    QList<bool> chained;     // whether each entry carries its link to the line before
    QList<QByteArray> heads; // the chain head after each entry (what a checkpoint records)
    QList<LineProblem> problems;
    int unchainedEntries = 0; // entries written before the chain and not yet covered by it
    QByteArray head;          // the head after the whole index
};

// Reads index bytes: the entries in order, and every break of the chain and every line that is neither the
// heading nor an entry as a problem. Bytes that do not end with CR LF are read as if they did.
Parsed parse(const QByteArray &indexBytes);

// Whether a text is a year folder's name (four digits).
bool isYearName(const QString &text);

// Whether a file name of the index stays inside its year folder: one plain name starting with the year.
bool staysInside(const QString &fileName);

} // namespace archive_index
