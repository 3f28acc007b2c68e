#include "app/printing/SlipPrintCommands.h"

#include "app/printing/SealBox.h"
#include "app/common/ScreenUnits.h"
#include "app/history/SlipFileActions.h"
#include "app/slip/SlipSheet.h"
#include "app/printing/PrintService.h"
#include "settings/SettingsModel.h"
#include "app/common/CommandTable.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "export/IssuedEntries.h"
#include "parties/QualifiedCheck.h"
#include "print/surfaces/PageSurface.h"
#include "print/forms/SlipPrinter.h"
#include "receipt/RevenueStamp.h"
#include "storage/IssuedArchive.h"
#include "storage/LabelFile.h"

#include <QLabel>
#include <QRadioButton>

SlipPrintCommands::SlipPrintCommands(CommandTable &commands, SlipEditor &editor, SlipFileActions &slipFiles,
                                     const SlipSheet &sheet, const SettingsModel &settings, PrintService &printing,
                                     SealBox &seal, std::function<bool()> typefacesSwitched, QObject *parent)
    : QObject(parent)
    , m_editor(editor)
    , m_slipFiles(slipFiles)
    , m_sheet(sheet)
    , m_settings(settings)
    , m_printing(printing)
    , m_seal(seal)
    , m_typefacesSwitched(std::move(typefacesSwitched))
{
    setObjectName(QStringLiteral("slipPrinting"));
    commands.add({Command::Print, QStringLiteral("印刷"), QStringLiteral("印刷"), CommandPictures::printing},
                 [this](const CommandTrigger &) { PrintCommand(); });
}

void SlipPrintCommands::PrintCommand()
{
    if (!m_printing.choosePrinter())
        return;
    const SlipPrintOptions options = PrintOptions();
    if (!m_printing.confirmComplete(
            QualifiedFactsOfSlip(m_editor.document(), options.labelCaptions, options.registrationNumber)))
        return; // 戻る: back to the slip to complete it
    if (const QString stamp = RevenueStampReminder(m_editor.document()); !stamp.isEmpty())
        prompts().notify(stamp, PromptIcon::Information);
    // Every step runs even when the one before failed: a slip that could not be saved is still printed.
    const SlipSaveResult saved = m_slipFiles.saveSlip(false);
    m_printing.print(
        saved.fileName,
        [&](PageSurface &surface) {
            PrintSlip(surface, m_editor.document(), options);
            surface.EndDoc();
        },
        ArchiveEntryOfSlip(m_editor.document()));
}

SlipPrintOptions SlipPrintCommands::PrintOptions() const
{
    SlipPrintOptions options;
    for (int i = 0; i < 3; ++i) {
        options.copies[static_cast<std::size_t>(i)] = m_settings.copy(i);
        options.copyNames[static_cast<std::size_t>(i)] = m_settings.copyName(i);
    }
    options.ruleColour = BgrColor(m_settings.ruleColour());
    options.whiteRuleTextColor = BgrColor(m_settings.whiteRuleTextColour());
    options.verticalAdjust = m_settings.text(SettingText::VerticalOffset);
    options.horizontalAdjust = m_settings.text(SettingText::HorizontalOffset);
    options.printLineNumbers = m_settings.isOn(SettingFlag::PrintLineNumbers);
    options.suppressTelephone = m_settings.isOn(SettingFlag::OmitTelephoneLine);
    options.currencyMark = CurrencyMark();
    options.registrationNumber = m_printing.registrationNumber();
    // Captions as the labels read now (the label file may have replaced them); the postal mark and the
    // tax-mode note are set by the printout itself.
    options.labelCaptions = DefaultSlipLabelCaptions(m_editor.taxRates());
    for (std::size_t i = 0; i < SlipSheet::CaptionCount && i < options.labelCaptions.size(); ++i) {
        if (m_sheet.caption(i) && i != SlipSlot::PostalMark && i != SlipSlot::Unused && i != SlipSlot::TaxModeLine)
            options.labelCaptions[i] = m_sheet.caption(i)->text();
    }
    options.exclusiveTaxCaption = m_sheet.taxModeButton(0)->text();
    if (m_typefacesSwitched())
        options.fonts.applyTypefaceMarker();
    m_seal.refreshFromFile(); // the seal file as it is now
    if (m_seal.sealShown())
        SetSlipSeal(options, m_seal.picture());
    return options;
}
