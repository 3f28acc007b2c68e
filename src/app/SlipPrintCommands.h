#pragma once

#include "print/forms/SlipPrintOptions.h"

#include <QObject>

class Form1;
class FormPrt;
class SealBox;

// The main window's printing: the print command (image 11), the ruled-line colour button CommandCol, and
// the seal box with its menu and its write-back at close.
class SlipPrintCommands : public QObject
{
    Q_OBJECT

public:
    explicit SlipPrintCommands(Form1 &form);

    // Image 11: the print dialog; on start the slip is saved under its derived name (asking only before
    // an existing file is replaced), printed with its copies on the chosen printer, and the document ended.
    void PrintCommand();
    // CommandCol: the colour dialog; after OK the new colours are set and the slip recoloured.
    void ChooseRuleColour();
    // The print settings, captions and seal of the window as the printout reads them.
    SlipPrintOptions PrintOptions() const;

    // The print dialog of the program, loaded at its first use and only hidden afterwards.
    FormPrt &formPrt();

    SealBox *PictureSTMP = nullptr;

private:
    void writeBackSeal();

    Form1 &m_form;
    FormPrt *m_formPrt = nullptr;
};
