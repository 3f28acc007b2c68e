#pragma once

#include <QObject>

// The commands of the windows. A picture button, a key or a companion's key message names one of these and
// the CommandTable runs it; each command is described (caption, picture, hover area, shortcut, enabled
// state) and registered by the object that does its work. The values are never stored or sent.
namespace Commands {
Q_NAMESPACE

enum class Command {
    NewSlip,           // 新規: an empty slip in place of the one on screen
    MoneyTransferForm, // 振替: the slip to the money-transfer companion
    SendToAccounting,  // 記帳: the slip to the accounting companion
    OpenAddressBook,   // 取引先: the address book companion
    OpenSettings,      // 設定: the settings panel
    CloseSettings,     // the settings panel's 閉じる
    SearchPostalCode,  // 〒 beside the customer lines: the postal-code search
    ExportText,        // テキスト: the slip as a text file
    ShowOpenPanel,     // 開く: the open panel with the slip history
    CloseOpenPanel,    // the open panel's 閉じる
    DeleteSlip,        // 削除: the slip chosen in the history
    Print,             // 印刷: the slip
    OpenChosenSlip,    // the open panel's 開く
    NextSlipNumber,    // the next free slip number into the number field
    TodaysDate,        // today's date into the date field
    OpenManual,        // 説明書
    OpenHomePage,      // HP
    ExportCsv,         // CSV: the slip as a CSV file
    SaveSlip,          // 保存
    OpenTotals,        // 計算: the totals panel for the slips chosen in the history
    CloseTotals,       // the totals panel's 戻る
    HandOverToInvoice, // the totals panel's 次へ: the invoice window
    SelectAllSlips,    // 全選択 in the totals panel
    ResetOwedAmount,   // 0に戻す in the totals panel
    MakeReceipt,       // the receipt window from the slip
    StartGroupPrint,   // 開始: the prepared continuous printing run
    ClosePartyPanel,   // the party records panel's 閉じる
    PrintInvoice,      // the invoice window's 印刷: the invoice and its detail list
    ExportInvoiceCsv,  // the invoice window's CSV: the invoice as a CSV file
    MakeInvoiceReceipt, // the invoice window's 領収証: the receipt window from the invoice
    PrintReceipt,      // the receipt window's 印刷
    TakeAddressHandOver, // Shift+F12 (key message 123_1): the address book's hand-over into the slip
    TakeParcelSlip,    // Shift+F11 (key message 122_1): the parcel companion's slip
    TakePostalCodeResult, // Shift+F9 (key message 120_1): the postal-code search's result
};
Q_ENUM_NS(Command)

// The command's name in English ("OpenTotals"), for object names.
QString commandName(Command command);

} // namespace Commands

using Commands::Command;
