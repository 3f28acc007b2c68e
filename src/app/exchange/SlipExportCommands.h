#pragma once

#include "export/SlipExport.h"

#include <QObject>

class CommandTable;
class SlipEditor;
class SlipSheet;

// The toolbar's output commands: テキスト writes the slip as a text file, CSV as a CSV file, on the desktop,
// and opens the file.
class SlipExportCommands : public QObject
{
    Q_OBJECT

public:
    SlipExportCommands(CommandTable &commands, SlipEditor &editor, SlipSheet &sheet, QObject *parent);

    void ExportText() { exportSlip(ExportKind::Text); }
    void ExportCsv() { exportSlip(ExportKind::Csv); }

    // The captions of the slip form's labels as they read now.
    ExportCaptions captions() const;

private:
    void exportSlip(ExportKind kind);

    SlipEditor &m_editor;
    SlipSheet &m_sheet;
};
