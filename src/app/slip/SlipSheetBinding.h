#pragma once

#include "core/SlipEditor.h"

#include <QObject>

class SlipSheet;
class QLineEdit;

// Connects the slip sheet to the SlipEditor: what the user types goes to the editor's setters, and the
// editor's change signals update the fields. No arithmetic happens here.
class SlipSheetBinding : public QObject
{
    Q_OBJECT

public:
    SlipSheetBinding(SlipEditor &editor, SlipSheet &sheet, QObject *parent = nullptr);

    // Shows the whole document (every field, the regime and the layout).
    void showDocument();

signals:
    // The sheet changed its height or its rows (a layout switch): the window lays itself out again.
    void sheetReshaped();

private:
    void connectTyping();
    void showField(SlipField field, int index);
    void showRegime();
    void setLine(QLineEdit *edit, const QString &text);

    SlipEditor &m_editor;
    SlipSheet &m_sheet;
    bool m_showing = false; // set while the binding itself writes into the fields
};
