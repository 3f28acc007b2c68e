/*
 * Builds and parses the slip file's text lines. Field and message lines start with ">" and carry
 * each comma as the separator sequence; message lines also carry line breaks as "<CRLF>".
 * SlipFileLines lays a document out in the current format's fixed order, and the reader walks that
 * order line for line, skipping the same placeholder and empty lines. A text that itself holds
 * "#$%&" reads back with a comma there.
 */
#include "storage/SlipFileFormat.h"

#include "core/SlipDocument.h"

namespace {

QString withoutLineBreaks(QString text)
{
    // Both characters go, so CR LF, a lone CR or a lone LF each vanish without leaving a space.
    text.remove(u'\r');
    text.remove(u'\n');
    return text;
}

} // namespace

QString FieldSeparator()
{
    return QStringLiteral("#$%&");
}

QString VersionLine()
{
    return QStringLiteral("[Ver.20191001]");
}

QString ExtensionMarker()
{
    return QStringLiteral("--ex--");
}

QString EncodeFieldLine(const QString &text)
{
    QString value = withoutLineBreaks(text);
    value.replace(u',', FieldSeparator());
    return u'>' + value;
}

QString DecodeFieldLine(const QString &line)
{
    QString value = line;
    value.replace(FieldSeparator(), QStringLiteral(","));
    return value.mid(1);
}

QString EncodeMessageLine(const QString &message)
{
    QString value = message;
    value.replace(u',', FieldSeparator());
    // CR LF is replaced first so it becomes one marker, not two; any lone CR or LF left then
    // becomes one marker each.
    value.replace(QStringLiteral("\r\n"), QStringLiteral("<CRLF>"));
    value.replace(u'\r', QStringLiteral("<CRLF>"));
    value.replace(u'\n', QStringLiteral("<CRLF>"));
    return u'>' + value;
}

QString DecodeMessageLine(const QString &line)
{
    QString value = line;
    value.replace(FieldSeparator(), QStringLiteral(","));
    value.replace(QStringLiteral("<CRLF>"), QStringLiteral("\r\n"));
    return value.mid(1);
}

QString NumberLine(int value)
{
    // A non-negative value gets a blank where the minus would stand: 7 gives " 7", -2 gives "-2".
    return value < 0 ? QString::number(value) : u' ' + QString::number(value);
}

QStringList SlipFileLines(const SlipDocument &doc)
{
    QStringList lines;
    lines.reserve(CurrentFormatLines);
    lines << VersionLine();
    for (int i = 0; i < PartyLineCount; ++i)
        lines << EncodeFieldLine(doc.Party[i]);
    for (int i = 0; i < SlipRowCount; ++i) {
        const SlipRow &row = doc.row(i);
        lines << EncodeFieldLine(row.ProductName) << EncodeFieldLine(row.Quantity)
              << EncodeFieldLine(row.UnitPrice) << EncodeFieldLine(row.Amount) << EncodeFieldLine(row.Remarks)
              << (u'>' + QString::number(row.ReducedRate)) << QString() << QString() << QString();
    }
    lines << NumberLine(static_cast<int>(doc.TaxMode));
    // The lone ">" between date and slip kind is the line the reader skips.
    lines << EncodeFieldLine(doc.SlipDate) << QStringLiteral(">") << EncodeFieldLine(doc.SlipKind)
          << EncodeFieldLine(doc.SlipNumber);
    for (int k = 0; k < TotalsRowCount; ++k) {
        const TotalsRow &t = doc.totals(k);
        lines << EncodeFieldLine(t.Tax) << EncodeFieldLine(t.Base) << EncodeFieldLine(t.Gross);
    }
    lines << EncodeMessageLine(doc.Message) << EncodeFieldLine(doc.Honorific);
    // The layout is stored negated; the reader drops the sign, so layout 2 is written "-2" and
    // reads back as 2, while 0 gives " 0".
    lines << NumberLine(-static_cast<int>(doc.Layout));
    // The closing empty line is the one the reader skips after the layout code.
    lines << QString();
    return lines;
}
