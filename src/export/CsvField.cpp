/*
 * Writes CSV fields and lines, quoting a field only when it holds a comma, a double quote, CR or
 * LF, with each inner quote doubled: a"b becomes "a""b".
 */
#include "export/CsvField.h"

QString CsvField(const QString &text)
{
    const bool needsQuotes = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                             text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
    if (!needsQuotes) return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString CsvLine(const QStringList &fields)
{
    QStringList written;
    written.reserve(fields.size());
    for (const QString &field : fields)
        written.append(CsvField(field));
    return written.join(QLatin1Char(','));
}
