#pragma once

#include "storage/DataPaths.h"

#include "invoice/CombinedInvoice.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The invoice as a CSV file on the desktop ("CSV（エクセル）出力" of the invoice window).

// yymmdd of today, a blank, then title + " " + month + "締分" + " " + customer name made safe for a file
// name ("-" when empty; widened to full width when it holds a character that cannot stand in a file name;
// a remaining backslash as "￥"; "，" as "、"), then ".csv".
QString InvoiceCsvName(const CombinedInvoice &invoice, const QDate &today);

// The lines of the file, without line ends. Line 1 ends with the billing period ("2026年12月締分") and line 2
// with "発行日" and the issue date when the invoice has them; the heading line names all seven columns of the
// detail lines: (日付),(伝票No),(品名),(軽減税率),(数量),(単価),(金額). A field holding a comma or a double quote is quoted the usual
// CSV way; every other field stands as it is.
QStringList InvoiceCsvLines(const CombinedInvoice &invoice, const QDate &today);

// Writes the file safely (a failed write leaves no half file and is reported). False when nothing was
// written; *error then says why.
bool WriteInvoiceCsv(const QString &path, const CombinedInvoice &invoice, const QDate &today,
                     QString *error = nullptr);

// The command: rewrites "，" in the customer name to ",", asks (titled "CSV出力") before writing to the
// desktop, naming the file and asking before an existing one is overwritten, writes it and opens it with
// the program registered for CSV files; when it cannot be opened the user is told where it is. Returns the
// path written, or an empty text.
QString ExportInvoiceCsv(CombinedInvoice &invoice, const QDate &today, const QString &desktopFolder);

