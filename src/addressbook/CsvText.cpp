#include "addressbook/CsvText.h"

#include "storage/Cp932.h"

#include <QStringDecoder>

CsvParse ParseCsv(const QString &text)
{
    CsvParse result;
    CsvRow row;
    QString field;
    bool quoted = false;     // inside a quoted field
    bool rowStarted = false; // the current row has a character or a separator
    int line = 1;
    row.line = 1;
    const qsizetype size = text.size();
    auto endRow = [&] {
        row.fields << field;
        field.clear();
        // A row that is one empty field (an empty line) is no row.
        if (row.fields.size() > 1 || !row.fields.constFirst().isEmpty() || rowStarted)
            result.rows << row;
        row = CsvRow();
        rowStarted = false;
    };
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < size && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == u'\n') ++line;
                field += c;
            }
            continue;
        }
        if (c == u'"') {
            quoted = true;
            rowStarted = true;
        } else if (c == u',') {
            row.fields << field;
            field.clear();
            rowStarted = true;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n') ++i;
            endRow();
            ++line;
            row.line = line;
        } else {
            field += c;
            rowStarted = true;
        }
    }
    result.unterminated = quoted;
    if (rowStarted || !field.isEmpty()) endRow();
    return result;
}

DecodedCsv DecodeCsvBytes(const QByteArray &bytes)
{
    DecodedCsv result;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        result.text = decoder.decode(bytes.mid(3));
        result.clean = !decoder.hasError();
        result.encoding = CsvEncoding::Utf8WithBom;
        return result;
    }
    bool ascii = true;
    for (const char b : bytes) {
        if (static_cast<unsigned char>(b) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (!ascii) {
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString text = decoder.decode(bytes);
        if (!decoder.hasError()) {
            result.text = text;
            result.encoding = CsvEncoding::Utf8;
            return result;
        }
    }
    const DecodedText decoded = DecodeCp932(bytes);
    result.text = decoded.text;
    result.clean = decoded.clean;
    result.encoding = CsvEncoding::Cp932;
    return result;
}
