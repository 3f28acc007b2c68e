#pragma once

#include "print/forms/SlipPrintOptions.h"

#include <QObject>

#include <functional>

class CommandTable;
class PrintService;
class SealBox;
class SettingsModel;
class SlipEditor;
class SlipFileActions;
class SlipSheet;

// Printing the slip: the print command, and the print options that every printout of a slip reads (the
// settings, the captions of the slip sheet, the typefaces and the seal).
class SlipPrintCommands : public QObject
{
    Q_OBJECT

public:
    // typefacesSwitched tells whether the typeface marker switched the faces (the printout follows).
    SlipPrintCommands(CommandTable &commands, SlipEditor &editor, SlipFileActions &slipFiles, const SlipSheet &sheet,
                      const SettingsModel &settings, PrintService &printing, SealBox &seal,
                      std::function<bool()> typefacesSwitched, QObject *parent);

    // Print: the printer dialog; on start the slip is saved under its derived name (asking only before
    // an existing file is replaced), printed with its copies on the chosen printer, and the PDF kept.
    void PrintCommand();
    // The print settings, captions and seal of the window as the printout reads them.
    SlipPrintOptions PrintOptions() const;

private:
    SlipEditor &m_editor;
    SlipFileActions &m_slipFiles;
    const SlipSheet &m_sheet;
    const SettingsModel &m_settings;
    PrintService &m_printing;
    SealBox &m_seal;
    std::function<bool()> m_typefacesSwitched;
};
