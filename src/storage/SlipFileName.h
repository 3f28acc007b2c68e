#pragma once

#include <QString>

struct SlipDocument;

// Slip files are named yymmdd_NNNNNN_customer: characters 1-6 the date, 8-13 the number, from 15 on the
// customer. Numbering and the history search rely on these positions.

// The eleven characters that never stand in a file name: the double quote and \/:,;*?<>|.
QString UnsafeFileCharacters();

// The whole text widened (NarrowToWide) when it holds one of the unsafe characters; then every remaining backslash "￥".
QString WidenUnsafeText(const QString &text);

// The customer part of a file name: "-" for an empty name, otherwise the name made safe by WidenUnsafeText
// with every full-width comma "，" written as "、".
QString SafeCustomerName(const QString &customerName);

// The customer name field with every full-width comma "，" as a half-width ",": saving and numbering
// rewrite the field this way before the name is taken.
QString CustomerCommaRewritten(const QString &customerName);

// "yymmdd" of the slip date (2019/10/01 gives 191001). A text that does not read as a date gives its own
// characters, cut or padded on the right with "-" to six ("" gives "------").
QString SlipDatePart(const QString &slipDate);

// The slip number read with LeadingNumber, rounded, at least six digits (12 gives 000012).
QString SlipNumberPart(const QString &slipNumber);

// The customer part exactly as it stands in the file name: SafeCustomerName without the characters that
// never stand in a file name and cut so that the whole name fits the file system's limit.
QString FileCustomerPart(const QString &customerName);
// The same rule for a name that gives the customer part at most byteBudget bytes (UTF-8): a longer part
// keeps its start and ends in "～" and eight hex digits drawn from the whole name.
QString FileCustomerPart(const QString &customerName, int byteBudget);

// The file name of the slip: date part, "_", number part, "_", customer part. First rewrites "，" to ","
// in the document's customer name, as the program always has.
QString SlipFileName(SlipDocument &doc);

// The same name for given field texts (the customer text taken as it is).
QString SlipFileName(const QString &slipDate, const QString &slipNumber, const QString &customerName);

// The folder of slip files under the data root (which ends with a separator): DataRoot followed by
// "Pelmo_Data/ファイル_Data". No trailing separator.
QString SlipFolder(const QString &dataRoot);

// The path of a slip file in the slip folder.
QString SlipFilePath(const QString &slipFolder, const QString &fileName);
