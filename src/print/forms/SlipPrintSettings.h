#pragma once

#include "core/SlipCalculation.h"
#include "print/forms/ReceiptPrinter.h"
#include "print/forms/SlipPrintOptions.h"
#include "storage/LabelFile.h"

class SettingsModel;

// What the printed forms take from outside the settings: the label file's captions and currency mark, and
// whether the typeface marker file switches the typefaces. The window reads it once at start, the batch
// once per run; both hand it to the translations below.
struct FormLabels
{
    LabelFile file;
    bool typefacesSwitched = false;

    // The label file and the typeface marker of the program's drive.
    static FormLabels read();
    // Line 16 of the label file: printed before the gross totals in place of the yen sign; empty: the yen sign.
    QString currencyMark() const;
    // The caption of the tax-added button ("外　　税" unless the label file gives another); an empty one
    // prints no tax-mode note.
    QString exclusiveTaxCaption() const;
};

// The one translation of the settings into what a slip printout reads: copies and their names (a greyed
// copy box counts as ticked, as every switch does), the ruled-line colours, the print position, line
// numbers, the telephone line, the registration number as the settings keep it (canonical), the captions as
// designed for the slip's tax rates with the label file's replacements, the currency mark and the typefaces.
// The seal is the caller's (SetSlipSeal): the window prints the seal its box shows, the batch the issuer's.
SlipPrintOptions SlipPrintOptionsFrom(const SettingsModel &settings, const FormLabels &labels,
                                      const TaxRates &rates);

// The same for a receipt: its copy follows 控1; the colour is the receipt colour of the rule colours.
ReceiptPrintOptions ReceiptPrintOptionsFrom(const SettingsModel &settings, const FormLabels &labels,
                                            const TaxRates &rates);
