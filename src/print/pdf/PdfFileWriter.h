#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class QIODevice;

// Writes the objects of a PDF file to a device as they are finished, then the cross-reference table and
// the trailer. Object numbers are handed out first and the objects written in any order. A device that
// refuses a write (a full disk) stops all further writing; ok() then tells it.
class PdfFileWriter
{
public:
    explicit PdfFileWriter(QIODevice *device);

    // The file header; the first object numbers are free for the caller to reserve.
    void begin();
    int reserve();
    void writeObject(int number, const QByteArray &body);
    // A stream object: the dictionary entries besides /Length and /Filter, then the data, Flate-compressed
    // at the given zlib level (0 not compressed). zlib's fastest level is the default: page descriptions and
    // glyph outlines hardly get smaller at higher levels, and a long batch would spend its time there.
    void writeStream(int number, const QByteArray &entries, const QByteArray &data, int level = 1);
    // Cross-reference table and trailer naming the catalog and the document information.
    void finish(int catalog, int info);
    bool ok() const { return !m_failed; }

    // Numbers of page descriptions: nine digits, the fraction cut off after them, then a space.
    static void appendNumber(QByteArray &out, double value);
    // The same into a buffer of at least MaxNumberLength characters; returns the end of what was written.
    static constexpr int MaxNumberLength = 24;
    static char *writeNumber(char *out, double value);
    static void appendInt(QByteArray &out, qint64 value);
    // A text string in UTF-16BE with its byte order mark, as a hex string.
    static QByteArray textString(const QString &text);
    // Data compressed as a zlib stream (FlateDecode).
    static QByteArray deflate(const QByteArray &data, int level = 1);

private:
    void write(const QByteArray &bytes);
    void write(const char *bytes, qsizetype size);

    QIODevice *m_device;
    qint64 m_offset = 0;
    std::vector<qint64> m_offsets; // by object number; 0 until written
    bool m_failed = false;
};
