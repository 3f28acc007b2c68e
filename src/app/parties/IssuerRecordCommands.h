#pragma once

#include <QObject>

class CommandTable;
class PartyPanel;
class SealBox;
class SettingsModel;
class SlipEditor;
class SlipSheet;

// The issuer records of the party panel: the sheet's first record button opens it for saving the issuer
// block, the second for recalling a record into it; the panel's first action button saves or recalls (what
// the panel was opened for), the second deletes the chosen record with its seal.
//
// The records live in the folder the address companion shares. The panel works without the companion: the
// folder is created on the first save, at the same path, so a companion installed later finds the records.
class IssuerRecordCommands : public QObject
{
    Q_OBJECT

public:
    enum class Mode { Save, Recall };

    IssuerRecordCommands(CommandTable &commands, SlipEditor &editor, SlipSheet &sheet, PartyPanel &panel,
                         SettingsModel &settings, SealBox &seal, QObject *parent);

    void OpenIssuerPanel(Mode mode);
    // The first action button: nothing while the record name is empty; otherwise save or recall, then the panel closes.
    void CarryOut();
    void SaveIssuerRecord();
    void RecallIssuerRecord();
    void DeleteIssuerRecord();

    QString folder() const;

private:
    void refreshList();

    // What the panel was opened for: its first action button saves or recalls.
    Mode m_mode = Mode::Save;
    SlipEditor &m_editor;
    SlipSheet &m_sheet;
    PartyPanel &m_panel;
    SettingsModel &m_settings;
    SealBox &m_seal;
};
