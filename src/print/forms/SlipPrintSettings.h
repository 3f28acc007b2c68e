#pragma once

#include "print/forms/SlipPrintOptions.h"

struct SettingsFile;
struct LabelFile;

// The print options that the saved settings give, as the main window has them after start-up: copies and
// their names, ruled-line colour and WhiteRuleTextColor, print position, line numbers, telephone line; with
// the label file's caption overrides and currency mark when one was read, and the typefaces switched when
// the typeface marker file is present. The seal is not included (see SetSlipSeal).
SlipPrintOptions SlipPrintOptionsFromSettings(const SettingsFile &settings, const LabelFile *labels = nullptr,
                                              bool typefaceMarker = false);
