/*
 * Reads whole CP932 text files as lines and writes lines back. ReadTextLines decodes and then
 * splits with SplitCrLf. WriteTextLines builds its bytes with TextLinesBytes and passes them to
 * WriteFileSafely, which always uses the Replace mode of WriteFileAtomically.
 */
#include "storage/TextFile.h"

#include "storage/Cp932.h"
#include "storage/SafeWrite.h"

#include <QFile>

TextFileContent ReadTextLines(const QString &path)
{
    TextFileContent content;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return content;
    const QByteArray bytes = file.readAll();
    // opened is set only after a successful open, so an unopenable file gives no lines, opened
    // false and clean still true.
    content.opened = true;
    DecodedText decoded = DecodeCp932(bytes);
    content.clean = decoded.clean;
    content.lines = SplitCrLf(decoded.text);
    return content;
}

QStringList SplitCrLf(const QString &text)
{
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // "a\r\nb\r\n" splits into "a", "b", "" and the trailing empty piece is dropped. An empty text
    // gives one empty piece, which is dropped too, so an empty file has no lines.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

bool WriteTextLines(const QString &path, const QStringList &lines, QString *error)
{
    return WriteFileSafely(path, TextLinesBytes(lines), error);
}

QByteArray TextLinesBytes(const QStringList &lines)
{
    QString joined;
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 2;
    joined.reserve(size);
    for (const QString &line : lines) {
        joined += line;
        joined += QStringLiteral("\r\n");
    }
    return EncodeCp932(joined);
}

bool WriteFileSafely(const QString &path, const QByteArray &bytes, QString *error)
{
    return WriteFileAtomically(path, bytes, SafeWriteMode::Replace, error) == SafeWriteOutcome::Written;
}
