#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Reading CSV text as spreadsheets save it and as the program's own exports write it: fields between
// commas; a field that starts with a double quote runs to the closing quote and may hold commas, line
// breaks and doubled quotes (""), which stand for one quote. Outside quotes CR LF, a lone LF or a lone CR
// ends a record. Characters after a closing quote up to the next comma are kept as they stand, and an
// unclosed quote runs to the end of the text, so no character is ever dropped.

struct CsvRecord
{
    int line = 0;       // the 1-based line of the text on which the record starts
    QStringList fields; // at least one
};

// The records of a text; an empty line gives none. `unterminated`, when given, tells whether the text
// ended inside a quoted field (the last record then holds what was read).
QList<CsvRecord> ReadCsvRecords(const QString &text, bool *unterminated = nullptr);
