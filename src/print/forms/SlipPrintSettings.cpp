/*
 * Reads the label file and the typeface marker from the program's drive into FormLabels, then
 * turns a SettingsModel, those labels and the slip's tax rates into the option structs that the
 * slip and receipt printers read. The slip options take the three copy boxes and their names, both
 * rule colours, the print offsets, the switches, the registration number, the currency mark and
 * the tax caption. On top of the captions designed for the rates, they lay the label file's
 * main-caption overrides, except in four fixed slots. The receipt options take a smaller share:
 * the first copy box and a single colour made from both rule colours. Neither function keeps state
 * between calls.
 */
#include "print/forms/SlipPrintSettings.h"

#include "print/surfaces/BgrColour.h"
#include "receipt/ReceiptDocument.h"
#include "settings/SettingsModel.h"
#include "storage/DataPaths.h"
#include "storage/SettingsStartup.h"

FormLabels FormLabels::read()
{
    FormLabels labels;
    labels.file = ReadLabelFile(ProgramDriveRoot() + LabelFileName());
    labels.typefacesSwitched = TypefaceMarkerPresent(ProgramDriveRoot());
    return labels;
}

QString FormLabels::currencyMark() const
{
    return file.currencyMark;
}

QString FormLabels::exclusiveTaxCaption() const
{
    QString caption = QStringLiteral("外　　税");
    // Every matching override replaces the caption, so among duplicates the last one in the file
    // wins. An override with empty text never replaces it, which leaves the default.
    for (const LabelOverride &ov : file.overrides)
        if (ov.target == LabelTarget::TaxOption && ov.index == 0 && !ov.text.isEmpty())
            caption = ov.text;
    return caption;
}

SlipPrintOptions SlipPrintOptionsFrom(const SettingsModel &settings, const FormLabels &labels, const TaxRates &rates)
{
    SlipPrintOptions o;
    // Copy boxes 0 to 2 fill both arrays at the same index, so copyNames[k] names the copy that
    // copies[k] switches.
    for (int i = 0; i < 3; ++i) {
        o.copies[static_cast<std::size_t>(i)] = settings.copy(i);
        o.copyNames[static_cast<std::size_t>(i)] = settings.copyName(i);
    }
    o.ruleColour = BgrColor(settings.ruleColour());
    o.whiteRuleTextColor = BgrColor(settings.whiteRuleTextColour());
    o.verticalAdjust = settings.text(SettingText::VerticalOffset);
    o.horizontalAdjust = settings.text(SettingText::HorizontalOffset);
    o.printLineNumbers = settings.isOn(SettingFlag::PrintLineNumbers);
    o.suppressTelephone = settings.isOn(SettingFlag::OmitTelephoneLine);
    o.registrationNumber = settings.registrationNumber();
    o.currencyMark = labels.currencyMark();
    o.exclusiveTaxCaption = labels.exclusiveTaxCaption();
    // The postal mark and the tax-mode note are the printout's own, whatever the label file says; the
    // right-edge marker never takes a caption.
    o.labelCaptions = DefaultSlipLabelCaptions(rates);
    // Only main-caption overrides with non-empty text and an index in [0, SlipLabelCount) count,
    // and a later override for the same slot replaces an earlier one.
    for (const LabelOverride &ov : labels.file.overrides) {
        if (ov.target != LabelTarget::MainCaption || ov.text.isEmpty() || ov.index < 0 || ov.index >= SlipLabelCount)
            continue;
        const auto slot = static_cast<std::size_t>(ov.index);
        if (slot == SlipSlot::RightEdge || slot == SlipSlot::PostalMark || slot == SlipSlot::Unused ||
            slot == SlipSlot::TaxModeLine)
            continue;
        o.labelCaptions[slot] = ov.text;
    }
    // This runs after the captions and touches only the fonts, so the marker changes typefaces and
    // never text.
    if (labels.typefacesSwitched)
        o.fonts.applyTypefaceMarker();
    return o;
}

ReceiptPrintOptions ReceiptPrintOptionsFrom(const SettingsModel &settings, const FormLabels &labels,
                                            const TaxRates &rates)
{
    ReceiptPrintOptions o;
    o.copy = settings.copy(0);
    o.verticalAdjust = settings.text(SettingText::VerticalOffset);
    o.horizontalAdjust = settings.text(SettingText::HorizontalOffset);
    o.suppressTelephone = settings.isOn(SettingFlag::OmitTelephoneLine);
    o.currencyMark = labels.currencyMark();
    // A receipt has no separate white-rule text colour: ReceiptColour reduces the two rule colours
    // to the one colour the receipt prints in.
    o.colour = BgrColor(ReceiptColour(settings.ruleColour(), settings.whiteRuleTextColour()));
    o.rates = rates;
    o.registrationNumber = settings.registrationNumber();
    return o;
}
