#pragma once

#include "core/SlipDocument.h"

#include <QString>
#include <QStringList>

#include <array>

// The slip written out as a plain text file or as a CSV file, exactly as the slip form shows it: the row
// texts as typed, the totals as shown (without digit grouping), the captions of the form's labels as they
// read now (the label file may have replaced them).

// The captions the export reads from the slip form.
struct ExportCaptions
{
    // The captions of the slip form by their slots (SlipSlot): the column captions, the reduced-rate note,
    // the totals column captions (消費税額, 本体, 税込) and the totals row captions.
    std::array<QString, 17> label;
    // The caption of the tax-added button; when it is empty the tax-mode line stays empty.
    QString exclusiveTaxCaption;
};

enum class ExportKind { Text, Csv };

// "yymmdd NNNNNN customer.txt" (or ".csv"): the slip date written yymmdd (an empty date gives an empty
// part), the slip number read as a number in six digits, the customer name made safe for a file name.
// As saving does, it first rewrites every "，" in the slip's customer name field to ",".
QString ExportFileName(SlipDocument &slip, ExportKind kind);

// The lines of the export (without line ends; the writer adds CR LF to each). The customer line carries
// the slip's honorific, 様 when the slip has none. CSV fields holding a comma, a double quote or a line
// break are quoted; every other field is written as it stands. The message ends the file, one file line
// per message line.
QStringList SlipTextLines(const SlipDocument &slip, const ExportCaptions &captions);
QStringList SlipCsvLines(const SlipDocument &slip, const ExportCaptions &captions);
QStringList SlipExportLines(const SlipDocument &slip, const ExportCaptions &captions, ExportKind kind);

// "外税表示です" or "内税表示です" by the slip's tax mode; empty when the tax-added option has no caption.
QString TaxModeLine(const SlipDocument &slip, const QString &exclusiveTaxCaption);
