#include "print/pdf/PdfFileWriter.h"

#include <QIODevice>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

PdfFileWriter::PdfFileWriter(QIODevice *device) : m_device(device)
{
    m_offsets.push_back(0); // object 0 is the head of the free list
}

void PdfFileWriter::write(const char *bytes, qsizetype size)
{
    if (m_failed) return;
    if (!m_device || m_device->write(bytes, size) != size) {
        m_failed = true;
        return;
    }
    m_offset += size;
}

void PdfFileWriter::write(const QByteArray &bytes)
{
    write(bytes.constData(), bytes.size());
}

void PdfFileWriter::begin()
{
    // The second line's bytes above 127 tell file tools that the file is binary.
    write(QByteArrayLiteral("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"));
}

int PdfFileWriter::reserve()
{
    m_offsets.push_back(0);
    return int(m_offsets.size() - 1);
}

void PdfFileWriter::writeObject(int number, const QByteArray &body)
{
    if (number <= 0 || size_t(number) >= m_offsets.size()) return;
    m_offsets[size_t(number)] = m_offset;
    QByteArray head;
    appendInt(head, number);
    head.append("0 obj\n");
    write(head);
    write(body);
    write(QByteArrayLiteral("\nendobj\n"));
}

void PdfFileWriter::writeStream(int number, const QByteArray &entries, const QByteArray &data, int level)
{
    const bool compress = level != 0;
    const QByteArray packed = compress ? deflate(data, level) : QByteArray();
    const QByteArray &bytes = compress ? packed : data;
    QByteArray body("<<");
    body.append(entries);
    body.append("/Length ");
    appendInt(body, bytes.size());
    if (compress) body.append("/Filter /FlateDecode");
    body.append(">>\nstream\n");
    body.append(bytes);
    body.append("\nendstream");
    writeObject(number, body);
}

void PdfFileWriter::finish(int catalog, int info)
{
    const qint64 xref = m_offset;
    QByteArray table("xref\n0 ");
    appendInt(table, qint64(m_offsets.size()));
    table.append("\n0000000000 65535 f \n");
    char line[24];
    for (size_t i = 1; i < m_offsets.size(); ++i) {
        std::snprintf(line, sizeof line, "%010lld 00000 n \n", static_cast<long long>(m_offsets[i]));
        table.append(line, 20);
    }
    table.append("trailer\n<</Size ");
    appendInt(table, qint64(m_offsets.size()));
    table.append("/Root ");
    appendInt(table, catalog);
    table.append("0 R/Info ");
    appendInt(table, info);
    table.append("0 R>>\nstartxref\n");
    appendInt(table, xref);
    table.append("\n%%EOF\n");
    write(table);
}

char *PdfFileWriter::writeNumber(char *out, double value)
{
    // Nine digits in all, the fraction cut off (not rounded) after them, as the PDF printer has always
    // written its numbers: readers that lay text out from positions then see the same positions.
    if (!std::isfinite(value)) value = 0;
    if (value < 0) {
        *out++ = '-';
        value = -value;
    }
    value = std::min(value, 4e9); // far beyond any page, and what the integer part holds
    const auto whole = static_cast<unsigned int>(value);
    long fraction = static_cast<long>((value - whole) * 1e9);
    unsigned int integer = whole;
    if (fraction == 1000000000L) {
        ++integer;
        fraction = 0;
    }
    int count = 0;
    if (integer != 0) {
        const auto result = std::to_chars(out, out + 10, integer);
        count = int(result.ptr - out);
        out = result.ptr;
    } else {
        *out++ = '0';
    }
    // The fraction keeps 9 - (integer digits) digits, trailing zeros included.
    int digits = 9 - count;
    for (int i = 0; i < count; ++i)
        fraction /= 10;
    if (fraction != 0) {
        *out++ = '.';
        for (int i = digits - 1; i >= 0; --i) {
            out[i] = char('0' + fraction % 10);
            fraction /= 10;
        }
        out += digits;
    }
    *out++ = ' ';
    return out;
}

void PdfFileWriter::appendNumber(QByteArray &out, double value)
{
    char buf[MaxNumberLength];
    out.append(buf, writeNumber(buf, value) - buf);
}

void PdfFileWriter::appendInt(QByteArray &out, qint64 value)
{
    char buf[24];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, result.ptr - buf);
    out.append(' ');
}

QByteArray PdfFileWriter::textString(const QString &text)
{
    QByteArray out("<FEFF");
    static const char hex[] = "0123456789ABCDEF";
    for (QChar c : text) {
        const ushort u = c.unicode();
        const char digits[4] = {hex[u >> 12], hex[(u >> 8) & 15], hex[(u >> 4) & 15], hex[u & 15]};
        out.append(digits, 4);
    }
    out.append('>');
    return out;
}

QByteArray PdfFileWriter::deflate(const QByteArray &data, int level)
{
    // qCompress writes the uncompressed size in four bytes before the zlib stream.
    return qCompress(data, level).mid(4);
}
