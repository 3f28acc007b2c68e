/*
 * Drives the issuer-record panel. OpenIssuerPanel fills and places the panel and stores the mode,
 * and CarryOut then saves or recalls according to that mode; DeleteIssuerRecord removes a record.
 * Every path works in the folder derived from DataRoot, and the list is reloaded after each
 * change. Saving copies the slip's issuer lines and the registration number from settings;
 * recalling writes them back into the editor and settings, then selects the issuer seal.
 */
#include "app/parties/IssuerRecordCommands.h"

#include "app/parties/PartyPanel.h"
#include "app/common/ScreenUnits.h"
#include "app/printing/SealBox.h"
#include "app/common/CommandTable.h"
#include "app/slip/SlipSheet.h"
#include "settings/SettingsModel.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "parties/IssuerRecords.h"
#include "storage/DataPaths.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

IssuerRecordCommands::IssuerRecordCommands(CommandTable &commands, SlipEditor &editor, SlipSheet &sheet,
                                           PartyPanel &panel, SettingsModel &settings, SealBox &seal, QObject *parent)
    : QObject(parent)
    , m_editor(editor)
    , m_sheet(sheet)
    , m_panel(panel)
    , m_settings(settings)
    , m_seal(seal)
{
    // Record button 0 opens the panel for saving and button 1 for recalling; both use the same
    // panel.
    connect(sheet.recordButton(0), &QPushButton::clicked, this, [this] { OpenIssuerPanel(Mode::Save); });
    connect(sheet.recordButton(1), &QPushButton::clicked, this, [this] { OpenIssuerPanel(Mode::Recall); });
    connect(panel.actionButtons[0], &QPushButton::clicked, this, &IssuerRecordCommands::CarryOut);
    connect(panel.actionButtons[1], &QPushButton::clicked, this, &IssuerRecordCommands::DeleteIssuerRecord);
    PartyPanel *shown = &panel;
    // The close command is registered here because the panel's close button is a CommandButton for
    // Command::ClosePartyPanel.
    commands.add({Command::ClosePartyPanel, QString(), QStringLiteral("閉じる"), CommandPictures::closeCross,
                  HoverArea::PartyPanel},
                 [shown](const CommandTrigger &) { shown->hide(); });
}

QString IssuerRecordCommands::folder() const
{
    return IssuerRecordFolder(DataRoot());
}

void IssuerRecordCommands::refreshList()
{
    QListWidget *list = m_panel.recordList;
    // The list is cleared first so names no longer in the folder do not linger.
    list->clear();
    list->addItems(IssuerRecordNames(folder()));
}

void IssuerRecordCommands::OpenIssuerPanel(Mode mode)
{
    PartyPanel &panel = m_panel;
    panel.captionLabel->setText(QStringLiteral("　納品元情報"));
    m_mode = mode;
    if (mode == Mode::Recall) {
        panel.actionButtons[0]->setText(QStringLiteral("呼出"));
    } else {
        panel.actionButtons[0]->setText(QStringLiteral("保存"));
        // In save mode the name box is proposed from the issuer name line; in recall mode it keeps
        // its last text.
        panel.recordNameEdit->setText(IssuerRecordNameFor(m_editor.document().Party[PartyBlock::IssuerName]));
    }
    refreshList();
    // A long path keeps its end (the folder's own name) in view; the whole path is in the tooltip.
    panel.folderLabel->setText(panel.folderLabel->fontMetrics().elidedText(folder(), Qt::ElideLeft, panel.folderLabel->width()));
    panel.folderLabel->setToolTip(folder());
    // The panel's right edge at the recall button's right edge, its top at the button's top.
    const QWidget *button = m_sheet.recordButton(1);
    // For example, a button at x 500 and 40 wide with a panel 300 wide puts the panel at x = 500 +
    // 40 − 300 = 240.
    panel.move(button->x() + button->width() - panel.width(), button->y());
    panel.show();
    panel.raise();
    panel.recordNameEdit->setFocus(Qt::OtherFocusReason);
}

void IssuerRecordCommands::CarryOut()
{
    PartyPanel &panel = m_panel;
    // The name box is read-only, so it holds text only from a list click or from the save-mode
    // proposal.
    if (panel.recordNameEdit->text().isEmpty()) return;
    if (m_mode == Mode::Recall)
        RecallIssuerRecord();
    else
        SaveIssuerRecord();
    panel.hide();
    // The list is reloaded so a newly saved record appears the next time the panel opens.
    refreshList();
}

void IssuerRecordCommands::SaveIssuerRecord()
{
    PartyPanel &panel = m_panel;
    const PartyBlock &party = m_editor.document().Party;
    std::array<QString, 5> lines;
    // The five issuer lines are copied in order, starting at IssuerFirst.
    for (int i = 0; i < 5; ++i)
        lines[static_cast<std::size_t>(i)] = party[PartyBlock::IssuerFirst + i];
    QString saved;
    ::SaveIssuerRecord(folder(), panel.recordNameEdit->text(), lines, &saved, m_settings.registrationNumber());
    // The box shows back the name ::SaveIssuerRecord reports through saved.
    panel.recordNameEdit->setText(saved);
}

void IssuerRecordCommands::RecallIssuerRecord()
{
    QString number;
    const std::optional<QStringList> lines =
        ::RecallIssuerRecord(folder(), m_panel.recordNameEdit->text(), &number);
    // When no record is read, the editor and settings stay unchanged.
    if (!lines) return;
    // The registration number belongs to the issuer: a record without one clears it.
    m_settings.setRegistrationNumber(number);
    // As many lines as the record holds are written from IssuerFirst on; the lines after them keep
    // their text.
    for (int i = 0; i < lines->size(); ++i)
        m_editor.setPartyLine(PartyBlock::IssuerFirst + i, lines->at(i));
    m_seal.SelectIssuerSeal();
}

void IssuerRecordCommands::DeleteIssuerRecord()
{
    PartyPanel &panel = m_panel;
    // Both a current item and its selected state are required; a current item left unselected
    // counts as no choice.
    if (!panel.recordList->currentItem() || !panel.recordList->currentItem()->isSelected()) {
        prompts().ask(AppTitle(), QStringLiteral("削除するファイルを選択してから[削除]をクリックして下さい"),
                      PromptIcon::None, PromptButtons::Ok);
        return;
    }
    // The record removed is the one named in the name box, which a click on the list fills. The
    // list reloads only when the delete reports success.
    if (::DeleteIssuerRecord(folder(), panel.recordNameEdit->text())) refreshList();
}
