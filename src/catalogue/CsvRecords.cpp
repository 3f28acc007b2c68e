/*
 * Splits CSV text into records in one pass. endField appends the field being read, and endRecord
 * keeps a record only when it holds a field or a started one, so a blank line yields none while a
 * line holding only "," yields two empty fields.
 */
#include "catalogue/CsvRecords.h"

QList<CsvRecord> ReadCsvRecords(const QString &text, bool *unterminated)
{
    QList<CsvRecord> records;
    CsvRecord record;
    QString field;
    bool inQuotes = false;
    bool fieldStarted = false; // something (even an empty quoted field) was read into this record
    int line = 1;
    record.line = line;

    const auto endField = [&] {
        record.fields.append(field);
        field.clear();
    };
    const auto endRecord = [&] {
        if (fieldStarted || !record.fields.isEmpty()) {
            endField();
            records.append(record);
        }
        record = CsvRecord{};
        field.clear();
        fieldStarted = false;
    };

    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c == u'"') {
                if (i + 1 < n && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    inQuotes = false;
                }
                continue;
            }
            // A line break inside quotes stays in the field but still advances line; CR LF counts
            // once, on its LF, so the next record's line stays right.
            if (c == u'\n' || (c == u'\r' && !(i + 1 < n && text.at(i + 1) == u'\n')))
                ++line;
            field += c;
            continue;
        }
        // Only a field's first character can open quotes; a quote after a closing quote or after
        // other text is kept as an ordinary character.
        if (c == u'"' && field.isEmpty() && !fieldStarted) {
            inQuotes = true;
            fieldStarted = true;
            continue;
        }
        if (c == u',') {
            endField();
            fieldStarted = false;
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            endRecord();
            ++line;
            record.line = line;
            continue;
        }
        field += c;
        fieldStarted = true;
    }
    if (unterminated) *unterminated = inQuotes;
    // Text without a final line break leaves its last record to this call.
    endRecord();
    return records;
}
