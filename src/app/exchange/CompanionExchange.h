#pragma once

#include "exchange/CompanionKeys.h"

#include <QKeyCombination>
#include <QObject>
#include <QString>
#include <QStringList>

class CommandTable;
class DocumentGuard;
#include "app/exchange/GroupLists.h"
class SettingsModel;
class SlipEditor;
class SlipSheet;

// The key a key message names: a function key's virtual-key code (F1 = 112) and a shift state (bits: Shift 1,
// Ctrl 2, Alt 4). Other codes give Qt::Key_unknown, which no command has.
QKeyCombination CompanionKeyCombination(int keyCode, int shiftState);

// The main window's side of the companion exchange: the toolbar commands that hand the slip to a
// companion (振替, 記帳, 取引先 and the postal-code search), the keys that take a companion's data in
// (Shift+F12, Shift+F11, Shift+F9, also arriving as key messages), the two start-up hand-overs,
// continuous-print mode and its start button.
class CompanionExchange : public QObject
{
    Q_OBJECT

public:
    CompanionExchange(CommandTable &commands, SlipEditor &editor, SlipSheet &sheet, const SettingsModel &settings,
                      GroupLists &groups, DocumentGuard &guard, QWidget *window);

    // 振替, 記帳 and 取引先.
    void HandToMoneyTransfer();
    void SendToAccounting();
    void HandToAddressBook();
    // The postal-code search, started with the window's caption (and, for the left button, ">>>"
    // and the postal code); with Shift the last result is taken without a question.
    void StartPostalCodeSearch(Qt::MouseButton button);
    void TakePostalCodeResultWithoutAsking();

    // Shift+F12: the address companion's hand-over. It fills the customer lines of the slip on screen and
    // asks nothing about saving. False when the program is to end (the address companion's version marker
    // is missing; atStartUp, the "qapp5" command line, then leaves the closing to start-up).
    bool TakeAddressHandOver(bool atStartUp = false);
    // Shift+F11: the parcel companion's data, which replaces the slip: an unsaved slip is asked about
    // first, except at start-up (the "Parvex" command line).
    void ImportParcel(bool atStartUp = false);
    // Shift+F9: the postal-code search result.
    void TakePostalCodeResult();

    // A key message from a companion ("<key code>_<shift state>"); the same message twice acts twice.
    // "SEND" and a text without "_" do nothing. A message that arrives while a hand-over
    // or a continuous-print run is under way (a question or the print dialog is open) waits until it ends,
    // so no member's slip is changed half-way.
    void ReceiveKeyMessage(const QString &text);
    // A key named by its virtual-key code and shift state, run through the command table: the command
    // whose shortcut it is runs (Shift+F12, Shift+F11, Shift+F9; other keys do nothing).
    void KeyDown(int keyCode, int shiftState);


    // Continuous printing: the order of the last group hand-over.
    bool continuousPrintMode() const { return m_continuous; }
    GroupPrintOrder groupOrder() const { return m_groupOrder; }
    void EnterContinuousPrintMode();
    // The start button of continuous printing.
    void PrintGroup();

signals:
    // A hand-over replaces what the slip shows: the settings panel gives way.
    void handOverArriving();
    // The parcel companion's slip comes with the total it expects the slip to show.
    void totalExpected(qint32 total);
    void continuousPrintModeEntered();
    // Continuous printing in the given order; runs while the exchange holds back other key messages.
    void groupPrintRequested(GroupPrintOrder order);

private:
    // Marks a hand-over or a run under way; at its end the key messages that waited are run.
    class Busy
    {
    public:
        explicit Busy(CompanionExchange &exchange);
        ~Busy();
        Busy(const Busy &) = delete;
        Busy &operator=(const Busy &) = delete;

    private:
        CompanionExchange &m_exchange;
        bool m_outer;
    };

    void takePostalCodeResult(bool askBeforeReplacing);
    void tellProblems(const QStringList &problems);
    bool writeExchange(const QString &name, const QStringList &lines);
    bool sendSlipData() const;

    CommandTable &m_commands;
    SlipEditor &m_editor;
    SlipSheet &m_sheet;
    const SettingsModel &m_settings;
    GroupLists &m_groups;
    DocumentGuard &m_guard;
    bool m_busy = false;
    QStringList m_waiting;
    bool m_continuous = false;
    GroupPrintOrder m_groupOrder = GroupPrintOrder::FolderOrder;
};
