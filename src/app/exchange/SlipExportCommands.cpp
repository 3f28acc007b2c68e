/*
 * Registers the text and CSV export commands in the command table; both go through exportSlip.
 * That method collects captions from the sheet, refreshes the hidden tax-mode caption, exports a
 * copy of the document, then puts the possibly rewritten customer name back into the editor.
 */
#include "app/exchange/SlipExportCommands.h"

#include "app/slip/SlipSheet.h"
#include "app/common/CommandTable.h"
#include "core/SlipEditor.h"
#include "export/SlipExportCommand.h"
#include "print/forms/SlipFormGeometry.h"

#include <QLabel>
#include <QRadioButton>

SlipExportCommands::SlipExportCommands(CommandTable &commands, SlipEditor &editor, SlipSheet &sheet,
                                       QObject *parent)
    : QObject(parent)
    , m_editor(editor)
    , m_sheet(sheet)
{
    commands.add({Command::ExportText, QStringLiteral("テキスト"), QStringLiteral("メモ帳：テキストファイル出力"),
                  CommandPictures::notePad},
                 [this](const CommandTrigger &) { ExportText(); });
    commands.add({Command::ExportCsv, QStringLiteral("CSV"), QStringLiteral("エクセル：CSV出力"), CommandPictures::gridSheet},
                 [this](const CommandTrigger &) { ExportCsv(); });
}

ExportCaptions SlipExportCommands::captions() const
{
    const SlipSheet &sheet = m_sheet;
    ExportCaptions c;
    // A slot without a caption label leaves its caption empty.
    for (std::size_t i = 0; i < c.label.size(); ++i)
        if (sheet.caption(i)) c.label[i] = sheet.caption(i)->text();
    // The exclusive-tax caption is the text of the first tax-mode button.
    c.exclusiveTaxCaption = sheet.taxModeButton(0)->text();
    return c;
}

void SlipExportCommands::exportSlip(ExportKind kind)
{
    SlipEditor &editor = m_editor;
    // A copy: of the changes ExportSlip makes to it, only the customer name is written back below,
    // and nothing else reaches the editor.
    SlipDocument slip = editor.document();
    const ExportCaptions c = captions();
    // The hidden tax-mode caption keeps the tax-mode line, as the printout leaves it.
    m_sheet.caption(SlipSlot::TaxModeLine)->setText(TaxModeLine(slip, c.exclusiveTaxCaption));
    ExportSlip(slip, c, kind);
    // Naming the file rewrote "，" in the customer name field; the window shows that too.
    editor.setPartyLine(PartyBlock::CustomerName, slip.Party[PartyBlock::CustomerName]);
}
