#pragma once

#include "storage/DataPaths.h"

#include "export/SlipExport.h"

#include <QString>

// Writing the slip's export to the user's desktop, as the toolbar's text and CSV commands do.


struct ExportOutcome
{
    enum class Status { Written, Declined, Failed };
    Status status = Status::Declined;
    QString path;  // the file on the desktop
    QString error; // why writing failed
};

// Names the file, asks (titled "テキスト出力" or "CSV出力", naming the file, and asking before an existing
// file is replaced), writes it safely (a failed write leaves any old file whole and no half-written one,
// and is reported), then opens it through the shell: the text file in the user's text editor, the CSV file
// in the program the desktop associates with CSV. When the desktop cannot open it, the user is told where
// the file is. The slip's customer name field gets the rewrite ExportFileName makes.
ExportOutcome ExportSlip(SlipDocument &slip, const ExportCaptions &captions, ExportKind kind);

// Writes the export's lines to path (CP932, CR LF), safely. False with *error when nothing was written.
bool WriteSlipExport(const QString &path, const SlipDocument &slip, const ExportCaptions &captions,
                     ExportKind kind, QString *error = nullptr);
