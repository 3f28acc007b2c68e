/*
 * Registers the slip and file commands in the CommandTable, each as a description plus a handler
 * lambda. The lambdas capture plain pointers to the editor, file actions, guard, panel and number
 * field, so these objects must outlive the table's handlers. The constructor keeps no state of its
 * own.
 */
#include "app/history/SlipFileCommands.h"

#include "app/history/OpenPanel.h"
#include "app/history/SlipFileActions.h"
#include "app/common/CommandTable.h"
#include "app/history/DocumentGuard.h"
#include "app/slip/SlipSheet.h"
#include "core/SlipDocument.h"
#include "core/SlipEditor.h"

#include <QLineEdit>

SlipFileCommands::SlipFileCommands(CommandTable &commands, SlipEditor &editor, SlipFileActions &slipFiles,
                                   DocumentGuard &guard, OpenPanel &openPanel, SlipSheet &sheet, QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("slipFileCommands"));
    SlipEditor *slip = &editor;
    SlipFileActions *files = &slipFiles;
    DocumentGuard *documents = &guard;
    OpenPanel *panel = &openPanel;
    QLineEdit *numberField = sheet.numberField();

    commands.add({Command::NewSlip, QStringLiteral("新規"), QStringLiteral("新規"), CommandPictures::newSlip},
                 [slip, documents](const CommandTrigger &) {
                     // Cancel or a failed save leaves the current slip in place.
                     if (!documents->confirmDiscardChanges())
                         return;
                     slip->NewSlip();
                     // The fresh slip starts unmodified, so closing or replacing it straight away
                     // asks nothing.
                     slip->markClean();
                 });
    commands.add({Command::ShowOpenPanel, QStringLiteral("開く"), QStringLiteral("開く"), CommandPictures::openFolder},
                 [panel](const CommandTrigger &) {
                     panel->show();
                     // raise puts the panel above the sibling widgets it overlaps.
                     panel->raise();
                 });
    commands.add({Command::CloseOpenPanel, QStringLiteral("閉じる"), QStringLiteral("閉じる"), CommandPictures::closeCross,
                  HoverArea::OpenPanel},
                 [panel](const CommandTrigger &) { panel->hide(); });
    commands.add({Command::OpenChosenSlip, QStringLiteral("開く"), QStringLiteral("開く"),
                  CommandPictures::openChosenFolder, HoverArea::OpenPanel},
                 [documents, panel](const CommandTrigger &) {
                     // The panel stays open when nothing was chosen, the user went back or the
                     // chosen file was gone, so the user can choose again.
                     if (documents->openChosenSlip(QStringLiteral("開く")))
                         panel->hide();
                 });
    commands.add({Command::DeleteSlip, QStringLiteral("削除"), QStringLiteral("削除"), CommandPictures::wasteBin,
                  HoverArea::OpenPanel},
                 [files](const CommandTrigger &) { files->deleteSelectedSlip(); });
    // true confirms the name before saving; the save offered by confirmDiscardChanges passes
    // false.
    commands.add({Command::SaveSlip, QStringLiteral("保存"), QStringLiteral("保存"), CommandPictures::disk},
                 [files](const CommandTrigger &) { files->saveSlip(true); });
    // Shift alone numbers over all slips. The button takes no focus, so after it the number field gets the
    // focus; F5 leaves it in the field where it was pressed.
    commands.add(CommandDescription(Command::NextSlipNumber, QString(), QStringLiteral("伝票No取得"),
                                    CommandPictures::numberBadge, HoverArea::SlipSheet)
                     .withShortcut(QKeySequence(Qt::Key_F5), {numberField, sheet.partyField(PartyBlock::CustomerName)}),
                 [files, numberField](const CommandTrigger &trigger) {
                     // The Shift state comes from the trigger's modifiers, for the button and for
                     // F5 alike.
                     files->assignSlipNumber(trigger.modifiers);
                     if (trigger.source != CommandSource::Key)
                         numberField->setFocus(Qt::OtherFocusReason);
                 });
}
