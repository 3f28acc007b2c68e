#include "app/SlipPrintCommands.h"

#include "app/Form1.h"
#include "app/FormCol.h"
#include "app/FormPrt.h"
#include "app/SealBox.h"
#include "app/QualifiedPrinting.h"
#include "app/SealMenu.h"
#include "app/ScreenUnits.h"
#include "app/SettingsPanel.h"
#include "app/SlipFileActions.h"
#include "app/SlipSheet.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "export/IssuedEntries.h"
#include "parties/QualifiedCheck.h"
#include "platform/Printers.h"
#include "print/surfaces/PageSurface.h"
#include "print/forms/SlipPrinter.h"
#include "receipt/RevenueStamp.h"
#include "storage/DataPaths.h"
#include "storage/LabelFile.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

SlipPrintCommands::SlipPrintCommands(Form1 &form) : QObject(&form), m_form(form)
{
    PictureSTMP = new SealBox(form.Picture1);
    form.setCommand(Command::Print, [this](Qt::KeyboardModifiers) { PrintCommand(); });
    connect(form.PictureOption->CommandCol, &QPushButton::clicked, this, &SlipPrintCommands::ChooseRuleColour);
    // A slip read from its file brings its issuer's seal.
    connect(form.slipFiles, &SlipFileActions::slipOpened, PictureSTMP, &SealBox::SelectIssuerSeal);
    // The window writes its settings first, then the default seal goes back to its file.
    connect(&form, &Form1::shutDown, this, &SlipPrintCommands::writeBackSeal);
}

FormPrt &SlipPrintCommands::formPrt()
{
    if (!m_formPrt)
        m_formPrt = new FormPrt(AppDataDir(), &m_form);
    return *m_formPrt;
}

void SlipPrintCommands::PrintCommand()
{
    if (!formPrt().Run())
        return;
    const SlipPrintOptions options = PrintOptions();
    if (!QualifiedPrinting::ConfirmPrint(*m_form.PictureOption,
                                         QualifiedFactsOfSlip(m_form.editor().document(), options.labelCaptions,
                                                              options.registrationNumber)))
        return; // 戻る: back to the slip to complete it
    if (const QString stamp = RevenueStampReminder(m_form.editor().document()); !stamp.isEmpty())
        prompts().notify(stamp, PromptIcon::Information);
    // Every step runs even when the one before failed: a slip that could not be saved is still printed.
    const SlipSaveResult saved = m_form.slipFiles->saveSlip(false);
    const std::unique_ptr<PrintOutput> output = PrintOutput::open(Printers::CurrentName(), saved.fileName);
    if (!output)
        return; // the PDF file was not to be replaced, or its folder cannot be written (already told)
    {
        const std::unique_ptr<PageSurface> page = output->openSurface();
        PageSurface &surface = *page;
        PrintSlip(surface, m_form.editor().document(), options);
        surface.EndDoc();
    }
    if (!output->finish()) {
        if (!output->pdfPath().isEmpty())
            prompts().notify(output->pdfPath() + QStringLiteral("\nを保存できませんでした。") + output->errorText());
        return;
    }
    QualifiedPrinting::KeepPdf(*m_form.PictureOption, *output, ArchiveEntryOfSlip(m_form.editor().document()));
}

SlipPrintOptions SlipPrintCommands::PrintOptions() const
{
    const SettingsPanel &panel = *m_form.PictureOption;
    const SlipSheet &sheet = *m_form.Picture1;
    SlipPrintOptions options;
    for (std::size_t i = 0; i < 3; ++i) {
        options.copies[i] = panel.CheckHikae[i]->isChecked();
        options.copyNames[i] = panel.TextHikae[i]->text();
    }
    options.ruleColour = BgrColor(panel.ruleColour());
    options.whiteRuleTextColor = BgrColor(m_form.WhiteRuleTextColor);
    options.verticalAdjust = panel.TextIchi[0]->text();
    options.horizontalAdjust = panel.TextIchi[1]->text();
    options.printLineNumbers = panel.CheckGNo->isChecked();
    options.suppressTelephone = panel.CheckSTELNO->isChecked();
    options.currencyMark = CurrencyMark();
    options.registrationNumber = QualifiedPrinting::RegistrationNumber(panel);
    // Captions as the labels read now (the label file may have replaced them); the postal mark and the
    // tax-mode note are set by the printout itself.
    options.labelCaptions = DefaultSlipLabelCaptions(m_form.editor().taxRates());
    for (std::size_t i = 0; i < sheet.LabelQ.size() && i < options.labelCaptions.size(); ++i) {
        if (sheet.LabelQ[i] && i != 10 && i != 12 && i != 13)
            options.labelCaptions[i] = sheet.LabelQ[i]->text();
    }
    options.exclusiveTaxCaption = sheet.OptionZ[0]->text();
    if (m_form.typefacesSwitched())
        options.fonts.applyTypefaceMarker();
    PictureSTMP->refreshFromFile(); // the seal file as it is now
    if (PictureSTMP->sealShown())
        SetSlipSeal(options, PictureSTMP->picture());
    return options;
}

void SlipPrintCommands::ChooseRuleColour()
{
    SettingsPanel &panel = *m_form.PictureOption;
    const RuleColours current{panel.ruleColour(), m_form.WhiteRuleTextColor};
    const std::optional<RuleColours> chosen = ::ChooseRuleColour(current, &m_form);
    if (!chosen)
        return;
    panel.setRuleColour(chosen->rule);
    m_form.WhiteRuleTextColor = chosen->whiteRuleText;
    m_form.ApplyRuleColour();
}

void SlipPrintCommands::writeBackSeal()
{
    PictureSTMP->refreshFromFile(); // a default seal replaced meanwhile is not written over with the old one
    WriteBackSeal(PictureSTMP->sealShown(), PictureSTMP->tag(), PictureSTMP->picture(), DataRoot());
}
