#include "app/exchange/CompanionExchange.h"

#include "app/common/AppInfo.h"
#include "app/common/CommandTable.h"
#include "app/history/DocumentGuard.h"
#include "settings/SettingsModel.h"
#include "app/exchange/GroupLists.h"
#include "app/common/CommandButton.h"
#include "app/slip/SlipSheet.h"
#include "app/exchange/CompanionLauncher.h"
#include "addressbook/CompanionFiles.h"
#include "core/Numbers.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "exchange/AddressHandOver.h"
#include "exchange/CompanionHandOvers.h"
#include "exchange/ExchangeFile.h"
#include "exchange/ParcelData.h"
#include "exchange/SlipExchangeBlock.h"
#include "exchange/ZipfinResult.h"
#include "platform/Shell.h"
#include "storage/DataPaths.h"
#include "storage/SettingsStartup.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QShortcut>
#include <QTimer>

#include <cmath>
#include <utility>

namespace {

// The accounting companion takes the entries through its window: unless that window is there, the
// companion is started minimised and awaited. False (after telling the user) when it did not answer.
bool accountingWindowReady(const CompanionProgram &accounting)
{
    if (CompanionWindowExists(accounting))
        return true;
    StartCompanion(accounting, {CompanionStartToken()}, true);
    if (WaitForCompanionWindow(accounting))
        return true;
    TellCompanionDidNotAnswer(accounting);
    return false;
}

} // namespace

CompanionExchange::CompanionExchange(CommandTable &commands, SlipEditor &editor, SlipSheet &sheet,
                                     const SettingsModel &settings, GroupLists &groups, DocumentGuard &guard,
                                     QWidget *window)
    : QObject(window)
    , m_commands(commands)
    , m_editor(editor)
    , m_sheet(sheet)
    , m_settings(settings)
    , m_groups(groups)
    , m_guard(guard)
{
    commands.add({Command::MoneyTransferForm, QStringLiteral("振替"), QStringLiteral("郵便振替払込取扱票　印刷"),
                  CommandPictures::transferForm},
                 [this](const CommandTrigger &) { HandToMoneyTransfer(); });
    commands.add({Command::SendToAccounting, QStringLiteral("記帳"), QStringLiteral("記帳"), CommandPictures::ledger},
                 [this](const CommandTrigger &) { SendToAccounting(); });
    commands.add({Command::OpenAddressBook, QStringLiteral("取引先"), QStringLiteral("取引先の保存、呼び出し"),
                  CommandPictures::addressCard},
                 [this](const CommandTrigger &) { HandToAddressBook(); });
    // With Shift the last result is taken without a question; the mouse button chooses how the search starts.
    commands.add({Command::SearchPostalCode, QString(), QStringLiteral("Zipfin"), CommandPictures::postalSearch,
                  HoverArea::SlipSheet},
                 [this](const CommandTrigger &trigger) {
                     if (trigger.modifiers & Qt::ShiftModifier)
                         TakePostalCodeResultWithoutAsking();
                     else
                         StartPostalCodeSearch(trigger.mouseButton == Qt::NoButton ? Qt::LeftButton : trigger.mouseButton);
                 });
    // The start button stands only in continuous-print mode.
    commands.add(CommandDescription(Command::StartGroupPrint, QStringLiteral("開始"), QStringLiteral("連続印刷開始"),
                                    CommandPictures::printerWithStack, HoverArea::GroupPrintBand)
                     .enabledWhen([this] { return m_continuous; }),
                 [this](const CommandTrigger &) { PrintGroup(); });
    // The companions' keys: Shift alone with F12, F11 or F9 (Ctrl+Shift or Alt+Shift are other keys and do
    // nothing), pressed in the window or sent as key messages.
    commands.add(CommandDescription(Command::TakeAddressHandOver, QString(), QString())
                     .withShortcut(CompanionKeyCombination(static_cast<int>(CompanionKey::AddressHandOver), CompanionShiftState)),
                 [this](const CommandTrigger &) {
                     emit handOverArriving();
                     TakeAddressHandOver();
                     m_sheet.dateField()->setFocus(Qt::OtherFocusReason);
                 });
    commands.add(CommandDescription(Command::TakeParcelSlip, QString(), QString())
                     .withShortcut(CompanionKeyCombination(static_cast<int>(CompanionKey::ParcelSlip), CompanionShiftState)),
                 [this](const CommandTrigger &) {
                     emit handOverArriving();
                     ImportParcel();
                     m_sheet.dateField()->setFocus(Qt::OtherFocusReason);
                 });
    commands.add(CommandDescription(Command::TakePostalCodeResult, QString(), QString())
                     .withShortcut(CompanionKeyCombination(static_cast<int>(CompanionKey::PostalCodeResult), CompanionShiftState)),
                 [this](const CommandTrigger &) { TakePostalCodeResult(); });
}

QKeyCombination CompanionKeyCombination(int keyCode, int shiftState)
{
    // Virtual-key codes 112.. are F1..F24; the shift state's bits are Shift 1, Ctrl 2, Alt 4.
    constexpr int F1Code = 112, F24Code = 135;
    if (keyCode < F1Code || keyCode > F24Code || shiftState < 0 || shiftState > 7)
        return QKeyCombination(Qt::Key_unknown);
    Qt::KeyboardModifiers modifiers;
    if (shiftState & 1)
        modifiers |= Qt::ShiftModifier;
    if (shiftState & 2)
        modifiers |= Qt::ControlModifier;
    if (shiftState & 4)
        modifiers |= Qt::AltModifier;
    return QKeyCombination(modifiers, static_cast<Qt::Key>(Qt::Key_F1 + (keyCode - F1Code)));
}

bool CompanionExchange::sendSlipData() const
{
    return m_settings.isOn(SettingFlag::SendSlipData);
}

bool CompanionExchange::writeExchange(const QString &name, const QStringList &lines)
{
    QString error;
    if (WriteExchangeFile(ExchangeFilePath(AppDataDir(), name), lines, &error)) return true;
    prompts().notify(ExchangeFilePath(AppDataDir(), name) +
                     QStringLiteral(" を書き込めなかったため、データを渡せませんでした。\n") + error);
    return false;
}

void CompanionExchange::tellProblems(const QStringList &problems)
{
    QStringList told;
    for (const QString &problem : problems) {
        if (!problem.isEmpty()) told << problem;
    }
    if (!told.isEmpty()) prompts().notify(told.join(QLatin1Char('\n')), PromptIcon::Exclamation);
}

void CompanionExchange::HandToMoneyTransfer()
{
    const SlipDocument &doc = m_editor.document();
    if (!writeExchange(ExchangeFiles::TransferHandOver(), TransferHandOverLines(doc, sendSlipData()))) return;
    const CompanionProgram moneyTransfer = Companions::moneyTransfer();
    if (!CompanionInstalled(moneyTransfer)) {
        OfferMissingCompanion(moneyTransfer, AppMajorVersion());
        return;
    }
    StartCompanion(moneyTransfer, {QStringLiteral("qapp5a")});
}

void CompanionExchange::SendToAccounting()
{
    if (!writeExchange(ExchangeFiles::AccountingEntries(), AccountingEntryLines(m_editor.document()))) return;
    const CompanionProgram accounting = Companions::accounting();
    if (!CompanionInstalled(accounting)) {
        OfferMissingCompanion(accounting, AppMajorVersion());
        return;
    }
    if (!accountingWindowReady(accounting))
        return;
    if (prompts().ask(QStringLiteral("納品データを送る"), QStringLiteral("Ledraに納品データを送ります"),
                      PromptIcon::Question, PromptButtons::OkCancel) != PromptAnswer::Ok)
        return;
    if (!accountingWindowReady(accounting))
        return;
    if (!SendKeyMessageToCompanion(accounting, AddressHandOverKey())) TellCompanionDidNotAnswer(accounting);
}

void CompanionExchange::HandToAddressBook()
{
    if (!writeExchange(ExchangeFiles::AddressBookSend(), AddressSendLines(m_editor.document(), sendSlipData())))
        return;
    const CompanionProgram addressBook = Companions::addressBook();
    if (!CompanionInstalled(addressBook)) {
        OfferMissingCompanion(addressBook, AppMajorVersion());
        return;
    }
    if (!CompanionWindowExists(addressBook)) StartCompanion(addressBook, {CompanionStartToken()});
    if (!WaitForCompanionWindow(addressBook) || !SendKeyMessageToCompanion(addressBook, AddressHandOverKey()))
        TellCompanionDidNotAnswer(addressBook);
}

void CompanionExchange::StartPostalCodeSearch(Qt::MouseButton button)
{
    m_sheet.partyField(0)->setFocus(Qt::OtherFocusReason);
    const CompanionProgram postalSearch = Companions::postalCodeSearch();
    if (!CompanionInstalled(postalSearch)) {
        OfferMissingCompanion(postalSearch, AppMajorVersion());
        return;
    }
    // One argument, as the companion reads it: the caption to answer to, then ">>>" and the postal code.
    QString argument = AppTitle();
    if (button == Qt::LeftButton) argument += QStringLiteral(">>>") + m_editor.document().Party[0];
    StartCompanion(postalSearch, {argument});
}

void CompanionExchange::TakePostalCodeResultWithoutAsking()
{
    takePostalCodeResult(false);
}

void CompanionExchange::TakePostalCodeResult()
{
    takePostalCodeResult(true);
}

void CompanionExchange::takePostalCodeResult(bool askBeforeReplacing)
{
    const ZipfinResult result = ReadZipfinResult(ExchangeFilePath(AppDataDir(), ExchangeFiles::PostalCodeResult()));
    if (!result.present)
        return;
    if (ApplyZipfinResult(m_editor, result, askBeforeReplacing)) {
        QLineEdit *line = m_sheet.partyField(1);
        line->setFocus(Qt::OtherFocusReason);
        line->end(false);
    }
    tellProblems({result.problem});
}

bool CompanionExchange::TakeAddressHandOver(bool atStartUp)
{
    const int major = AppMajorVersion();
    if (!QFileInfo::exists(ExchangeFilePath(AppDataDir(), ExchangeFiles::AddressVersionMarker(major)))) {
        const QString text =
            QStringLiteral("Corvidのバージョンが違います\nCorvid Ver") + QString::number(major) +
            QStringLiteral(" をインストールする必要があります\nQavo Worksホームページへアクセスしますか？");
        if (prompts().ask(QStringLiteral("Qavo Works"), text, PromptIcon::Information,
                          PromptButtons::YesNo) == PromptAnswer::Yes)
            shell().openUrl(MakerHomePage());
        if (!atStartUp) m_guard.closeWithoutAsking();
        return false;
    }
    // The hand-over fills the customer lines of the slip being written (continuous printing empties them
    // for the group); the rows stay, so nothing is replaced and nothing needs saving first.
    const QString path = ExchangeFilePath(AppDataDir(), ExchangeFiles::TransferHandOver());
    const AddressHandOver handOver = ReadAddressHandOver(path);
    if (!handOver.present) {
        prompts().notify(path + QStringLiteral(" がないため、住所を受け取れませんでした。"));
        return true;
    }
    ApplyAddressHandOver(m_editor, handOver);
    QStringList problems{handOver.problem};
    if (handOver.customerLinesRead < 5) {
        tellProblems(problems);
        return true; // the rest of the hand-over is skipped, the lines read stay
    }
    GroupLists &groups = m_groups;
    // A group line that is not a number names no folder, and the lists stay empty.
    groups.setGroupFolder(AddressGroupFolder(DataRoot(), handOver.groupNumber));
    groups.setOrder({});
    if (handOver.mode == 2 && !groups.members().isEmpty()) {
        QString problem;
        groups.setOrder(ReadPrintingOrder(ExchangeFilePath(AppDataDir(), ExchangeFiles::AddressPrintOrder()),
                                          static_cast<int>(groups.members().size()), &problem));
        problems << problem;
    }
    // Mode 0 is one address; 1 prints the group in its folder's order, any other mode in the sent order.
    if (handOver.mode != 0) {
        m_groupOrder = handOver.mode == 1 ? GroupPrintOrder::FolderOrder : GroupPrintOrder::SentOrder;
        EnterContinuousPrintMode();
    }
    tellProblems(problems);
    return true;
}

void CompanionExchange::ImportParcel(bool atStartUp)
{
    // The parcel's rows, date and customer replace the slip: an unsaved slip is asked about first.
    if (!atStartUp && !m_guard.confirmDiscardChanges()) return;
    const QString slipPath = ExchangeFilePath(AppDataDir(), ExchangeFiles::ParcelSlip());
    const QString giftPath = ExchangeFilePath(AppDataDir(), ExchangeFiles::ParcelGift());
    const ParcelSlip slip = ReadParcelSlip(slipPath);
    QStringList problems{slip.problem};
    if (!slip.present)
        problems << slipPath + QStringLiteral(" がないため、荷物のデータを受け取れませんでした。");
    std::optional<ParcelGift> gift;
    if (slip.problem.isEmpty() && slip.present) {
        gift = ReadParcelGift(giftPath);
        problems << gift->problem;
    }
    const std::int32_t expected = ApplyParcel(m_editor, slip, gift);
    if (gift && gift->present) {
        emit totalExpected(expected);
        QFile::remove(giftPath);
    }
    tellProblems(problems);
}

CompanionExchange::Busy::Busy(CompanionExchange &exchange) : m_exchange(exchange), m_outer(!exchange.m_busy)
{
    m_exchange.m_busy = true;
}

CompanionExchange::Busy::~Busy()
{
    if (!m_outer) return;
    m_exchange.m_busy = false;
    if (m_exchange.m_waiting.isEmpty()) return;
    // Run from the event loop, after the action that made them wait has returned.
    QTimer::singleShot(0, &m_exchange, [exchange = &m_exchange] {
        const QStringList waiting = std::exchange(exchange->m_waiting, {});
        for (const QString &text : waiting)
            exchange->ReceiveKeyMessage(text);
    });
}

void CompanionExchange::ReceiveKeyMessage(const QString &text)
{
    if (m_busy) {
        m_waiting << text;
        return;
    }
    const QString &caption = text;
    if (caption == QStringLiteral("SEND")) return;
    const qsizetype split = caption.indexOf(QLatin1Char('_'));
    if (split < 0) return;
    // Numbers beyond int come only from a damaged message: they name no key.
    const double key = LeadingNumber(caption.left(split)), shift = LeadingNumber(caption.mid(split + 1));
    if (!(std::abs(key) < 1e9 && std::abs(shift) < 1e9)) return;
    KeyDown(static_cast<int>(key), static_cast<int>(shift));
}

void CompanionExchange::KeyDown(int keyCode, int shiftState)
{
    // The message names a key: the command with that window-wide shortcut runs, as the key would run it
    // (the table settles a date still being typed first: a hand-over reads the slip date).
    const QKeyCombination key = CompanionKeyCombination(keyCode, shiftState);
    if (const std::optional<Command> command = m_commands.commandForShortcut(key))
        m_commands.run(*command, CommandTrigger{CommandSource::KeyMessage, key.keyboardModifiers(), Qt::NoButton});
}

void CompanionExchange::PrintGroup()
{
    const Busy busy(*this);
    emit groupPrintRequested(m_groupOrder);
}

void CompanionExchange::EnterContinuousPrintMode()
{
    m_continuous = true;
    m_commands.refresh();
    emit continuousPrintModeEntered();
}
