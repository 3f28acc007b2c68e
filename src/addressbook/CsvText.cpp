/*
 * Turns CSV bytes into text by choosing UTF-8 or CP932, and splits the text into rows with the
 * shared CSV reader, keeping the line where each row begins.
 */
#include "addressbook/CsvText.h"

#include "catalogue/CsvRecords.h"
#include "storage/Cp932.h"

#include <QStringDecoder>

CsvParse ParseCsv(const QString &text)
{
    CsvParse result;
    for (CsvRecord &record : ReadCsvRecords(text, &result.unterminated))
        result.rows << CsvRow{record.line, std::move(record.fields)};
    return result;
}

DecodedCsv DecodeCsvBytes(const QByteArray &bytes)
{
    DecodedCsv result;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        // The mark is cut off before decoding, and clean reports any invalid UTF-8 after it.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        result.text = decoder.decode(bytes.mid(3));
        result.clean = !decoder.hasError();
        result.encoding = CsvEncoding::Utf8WithBom;
        return result;
    }
    // Japanese CP932 text is almost never valid UTF-8, but UTF-8 often decodes as (wrong) CP932 without error.
    if (IsNonAsciiUtf8(bytes)) {
        // This branch leaves clean at its default.
        result.text = QString::fromUtf8(bytes);
        result.encoding = CsvEncoding::Utf8;
        return result;
    }
    const DecodedText decoded = DecodeCp932(bytes);
    result.text = decoded.text;
    result.clean = decoded.clean;
    result.encoding = CsvEncoding::Cp932;
    return result;
}
