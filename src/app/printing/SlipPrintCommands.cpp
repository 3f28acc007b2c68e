/*
 * Registers the slip print command and runs it. PrintCommand asks for a printer, builds the
 * options through PrintOptions, checks the slip's qualified-invoice facts, shows any revenue stamp
 * reminder, saves the slip, and then hands PrintService a drawing callback and an archive entry.
 * PrintOptions reads the settings, the print service's form labels and the editor's tax rates. It
 * then re-reads the seal file, so the seal on paper matches the file at print time. The editor,
 * file actions, settings, print service and seal box are all held by reference and must outlive
 * this object.
 */
#include "app/printing/SlipPrintCommands.h"

#include "app/printing/SealBox.h"
#include "app/history/SlipFileActions.h"
#include "app/printing/PrintService.h"
#include "settings/SettingsModel.h"
#include "app/common/CommandTable.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "export/IssuedEntries.h"
#include "parties/QualifiedCheck.h"
#include "print/surfaces/PageSurface.h"
#include "print/forms/SlipPrintSettings.h"
#include "print/forms/SlipPrinter.h"
#include "receipt/RevenueStamp.h"
#include "storage/IssuedArchive.h"

SlipPrintCommands::SlipPrintCommands(CommandTable &commands, SlipEditor &editor, SlipFileActions &slipFiles,
                                     const SettingsModel &settings, PrintService &printing,
                                     SealBox &seal, QObject *parent)
    : QObject(parent)
    , m_editor(editor)
    , m_slipFiles(slipFiles)
    , m_settings(settings)
    , m_printing(printing)
    , m_seal(seal)
{
    setObjectName(QStringLiteral("slipPrinting"));
    // The command's trigger argument is ignored. Each trigger runs PrintCommand with the slip as
    // the editor holds it at that moment.
    commands.add({Command::Print, QStringLiteral("印刷"), QStringLiteral("印刷"), CommandPictures::printing},
                 [this](const CommandTrigger &) { PrintCommand(); });
}

void SlipPrintCommands::PrintCommand()
{
    // A cancelled printer choice ends the command before any check, save or reminder happens.
    if (!m_printing.choosePrinter())
        return;
    // The options are built once and serve both the completeness check and the drawing, so both
    // see the same labels and registration number.
    const SlipPrintOptions options = PrintOptions();
    if (!m_printing.confirmComplete(
            QualifiedFactsOfSlip(m_editor.document(), options.labelCaptions, options.registrationNumber)))
        return; // 戻る: back to the slip to complete it
    // An empty reminder means no stamp notice. A non-empty one is shown as information, and
    // printing goes on after it.
    if (const QString stamp = RevenueStampReminder(m_editor.document()); !stamp.isEmpty())
        prompts().notify(stamp, PromptIcon::Information);
    // Every step runs even when the one before failed: a slip that could not be saved is still printed.
    const SlipSaveResult saved = m_slipFiles.saveSlip(false);
    // The job takes its name from the save result. The drawing callback draws the slip with the
    // options built above and ends the document itself. The archive entry is made from the
    // editor's document after the save.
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
    SlipPrintOptions options = SlipPrintOptionsFrom(m_settings, m_printing.formLabels(), m_editor.taxRates());
    // The refresh result is not checked. The seal is added whenever the box shows one, whether or
    // not the file changed.
    m_seal.refreshFromFile(); // the seal file as it is now
    if (m_seal.sealShown())
        SetSlipSeal(options, m_seal.picture());
    return options;
}
