#pragma once

#include "print/forms/SlipPrintOptions.h"

#include <QObject>

class CommandTable;
class PrintService;
class SealBox;
class SettingsModel;
class SlipEditor;
class SlipFileActions;

// Printing the slip: the print command, and the print options that every printout of a slip reads (made
// from the settings, the label file and typefaces as pelmo-batch makes them, with the seal of the seal box).
class SlipPrintCommands : public QObject
{
    Q_OBJECT

public:
    SlipPrintCommands(CommandTable &commands, SlipEditor &editor, SlipFileActions &slipFiles,
                      const SettingsModel &settings, PrintService &printing, SealBox &seal, QObject *parent);

    // Print: the printer dialog; on start the slip is saved under its derived name (asking only before
    // an existing file is replaced), printed with its copies on the chosen printer, and the PDF kept.
    void PrintCommand();
    // The print options of the slip on screen, with the seal its box shows.
    SlipPrintOptions PrintOptions() const;

private:
    SlipEditor &m_editor;
    SlipFileActions &m_slipFiles;
    const SettingsModel &m_settings;
    PrintService &m_printing;
    SealBox &m_seal;
};
