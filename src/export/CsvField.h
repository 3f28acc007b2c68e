#pragma once

#include <QString>
#include <QStringList>

// Fields of the program's CSV files. A field is written exactly as it stands unless it holds a comma, a
// double quote or a line break; such a field is put in double quotes with every quote inside doubled, so a
// product name with a comma stays one column for every spreadsheet.
QString CsvField(const QString &text);

// The fields joined by commas, each through CsvField.
QString CsvLine(const QStringList &fields);
