#include "print/forms/SlipPrintSettings.h"

#include "storage/LabelFile.h"
#include "storage/SettingsFile.h"

namespace {

// Colours as the settings file stores them: &H00BBGGRR, red in the low byte.
QColor fromBgr(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

} // namespace

SlipPrintOptions SlipPrintOptionsFromSettings(const SettingsFile &settings, const LabelFile *labels, bool typefaceMarker)
{
    SlipPrintOptions o;
    // A greyed box (2) counts as ticked, as the window's boxes do.
    for (std::size_t i = 0; i < 3; ++i) {
        o.copies[i] = settings.PrintCopies[i] != 0;
        o.copyNames[i] = settings.CopyNames[i];
    }
    o.ruleColour = fromBgr(settings.RuleColour);
    o.whiteRuleTextColor = fromBgr(settings.WhiteRuleTextColor);
    o.verticalAdjust = settings.PrintPosition[0];
    o.horizontalAdjust = settings.PrintPosition[1];
    o.printLineNumbers = settings.PrintLineNumbers != 0;
    o.suppressTelephone = settings.OmitTelephoneLine != 0;
    o.registrationNumber = settings.RegistrationNumber;
    if (labels) {
        for (const LabelOverride &ov : labels->overrides) {
            if (ov.text.isEmpty())
                continue;
            if (ov.target == LabelTarget::MainCaption && ov.index >= 0 && ov.index < SlipLabelCount && ov.index != 5)
                o.labelCaptions[static_cast<std::size_t>(ov.index)] = ov.text;
            else if (ov.target == LabelTarget::TaxOption && ov.index == 0)
                o.exclusiveTaxCaption = ov.text;
            else if (ov.target == LabelTarget::CurrencyMark)
                o.currencyMark = ov.text;
        }
    }
    if (typefaceMarker)
        o.fonts.applyTypefaceMarker();
    return o;
}
