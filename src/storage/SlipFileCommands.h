#pragma once

#include "storage/SlipFileReader.h"
#include "storage/SlipSave.h"

#include <QString>
#include <QStringList>

class SlipEditor;
class SlipHistory;

// The slip file commands on the slip being edited.

// Reads the slip file at path into the editor as one bulk load (no recalculation: the totals are those of
// the file). On a read failure what was read stays and the user sees "ファイル読込エラー" with the error
// number and the stage. A slip read whole and clean remembers its file (SlipEditor::filedName).
SlipReadResult OpenSlip(SlipEditor &editor, const QString &path);

// Saves the editor's slip into the history's folder (SaveSlip), then the history takes the saved name and
// selects it. A slip without a number first asks "伝票Noが空です。次の番号 000004 を付けますか？" (はい draws
// the number as AssignSlipNumber does; いいえ saves it without one). The customer field's "，" become ",". A slip saved under another name than its file's may
// replace that file (the user is asked); the history then drops the old name.
SlipSaveResult SaveSlip(SlipEditor &editor, SlipHistory &history, bool confirmName);

// The next slip number from the history's names (per customer, or over all slips with shift 1).
void AssignSlipNumber(SlipEditor &editor, const SlipHistory &history, int shift);
