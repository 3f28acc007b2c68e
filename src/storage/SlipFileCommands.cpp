#include "storage/SlipFileCommands.h"

#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "storage/SlipHistory.h"
#include "storage/SlipNumbering.h"

#include <QFileInfo>

namespace {

// The rewritten customer name goes back into the editor so that the window shows it.
void takeCustomerBack(SlipEditor &editor, const SlipDocument &doc)
{
    editor.setPartyLine(PartyBlock::CustomerName, doc.Party[PartyBlock::CustomerName]);
}

} // namespace

SlipReadResult OpenSlip(SlipEditor &editor, const QString &path)
{
    SlipDocument doc = editor.document();
    const SlipReadResult result = ReadSlipFile(path, doc);
    const QStringList mended = result.clean ? QStringList() : ReplaceUndecodable(doc);
    editor.loadDocument(doc);
    // Only a slip read whole and without unreadable characters may later replace its file: a "？" put in
    // for a character would otherwise become the only copy.
    if (result.ok && result.clean) editor.setFiledName(QFileInfo(path).fileName());
    if (!result.ok) prompts().ask(AppTitle(), result.message(), PromptIcon::None, PromptButtons::Ok);
    if (!mended.isEmpty())
        prompts().notify(QStringLiteral("伝票ファイルに読み取れない文字がありました。\n次の欄の読み取れない文字を「？」"
                                        "に置き換えて表示しています：\n")
                         + mended.join(QStringLiteral("、")));
    return result;
}

SlipSaveResult SaveSlip(SlipEditor &editor, SlipHistory &history, bool confirmName)
{
    editor.settleDate(); // a date typed but not yet left is saved with its regime applied
    // A slip without a number is offered the next one, drawn as 「No」 draws it; いいえ files it as it is.
    if (editor.document().SlipNumber.trimmed().isEmpty()) {
        SlipDocument numbered = editor.document();
        AssignSlipNumber(numbered, history.names(), 0);
        if (prompts().ask(AppTitle(),
                          QStringLiteral("伝票Noが空です。次の番号 ") + numbered.SlipNumber + QStringLiteral(" を付けますか？"),
                          PromptIcon::Question, PromptButtons::YesNo) == PromptAnswer::Yes)
            AssignSlipNumber(editor, history, 0);
    }
    SlipDocument doc = editor.document();
    const SlipSaveResult result = SaveSlip(doc, history.folder(), confirmName, editor.filedName());
    takeCustomerBack(editor, doc);
    if (result.renumbered)
        editor.setSlipNumber(doc.SlipNumber);
    if (result.saved) {
        history.recordSaved(result.fileName);
        if (!result.replacedFileName.isEmpty()) history.recordRemoved(result.replacedFileName);
        editor.setFiledName(result.fileName);
        editor.markClean();
    }
    return result;
}

void AssignSlipNumber(SlipEditor &editor, const SlipHistory &history, int shift)
{
    SlipDocument doc = editor.document();
    AssignSlipNumber(doc, history.names(), shift);
    takeCustomerBack(editor, doc);
    editor.setSlipNumber(doc.SlipNumber);
}
