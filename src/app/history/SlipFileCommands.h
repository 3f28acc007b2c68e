#pragma once

#include <QObject>

class CommandTable;
class DocumentGuard;
class OpenPanel;
class SlipEditor;
class SlipFileActions;
class SlipSheet;

// The commands on the slip and its file: 新規, 開く (the open panel) and its 開く, 削除 and 閉じる, 保存,
// and the next slip number (the number button, F5 in the number or the customer name, a double-click on the
// number). It describes and registers them; the work is the slip file actions' and the document guard's.
class SlipFileCommands : public QObject
{
    Q_OBJECT

public:
    SlipFileCommands(CommandTable &commands, SlipEditor &editor, SlipFileActions &slipFiles, DocumentGuard &guard,
                     OpenPanel &openPanel, SlipSheet &sheet, QObject *parent);
};
