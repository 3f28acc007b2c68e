#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Comma-separated text as spreadsheets write it: fields in double quotes may hold commas, line breaks and
// doubled quotes (""); lines end with CR LF or LF. Fields are written with CsvLine (export/CsvField.h).

struct CsvRow
{
    int line = 0; // 1-based line of the file where the row begins
    QStringList fields;
};

struct CsvParse
{
    QList<CsvRow> rows;    // empty lines are left out
    bool unterminated = false; // the text ended inside a quoted field (the last row holds what was read)
};

CsvParse ParseCsv(const QString &text);

// The encoding a CSV file was read in.
enum class CsvEncoding { Cp932, Utf8, Utf8WithBom };

struct DecodedCsv
{
    QString text;
    CsvEncoding encoding = CsvEncoding::Cp932;
    bool clean = true; // false when some bytes were neither UTF-8 nor CP932 text
};

// UTF-8 with a byte-order mark, UTF-8 without one (when every byte sequence is valid UTF-8), else CP932.
DecodedCsv DecodeCsvBytes(const QByteArray &bytes);
