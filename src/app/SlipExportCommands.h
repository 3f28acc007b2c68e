#pragma once

#include "export/SlipExport.h"

#include <QObject>

class Form1;

// The toolbar's output commands: image 7 writes the slip as a text file, image 17 as a CSV file, on the
// desktop, and opens the file.
class SlipExportCommands : public QObject
{
    Q_OBJECT

public:
    explicit SlipExportCommands(Form1 &form);

    void ExportText() { exportSlip(ExportKind::Text); }
    void ExportCsv() { exportSlip(ExportKind::Csv); }

    // The captions of the slip form's labels as they read now.
    ExportCaptions captions() const;

private:
    void exportSlip(ExportKind kind);

    Form1 &m_form;
};
