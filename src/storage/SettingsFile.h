#pragma once

#include "core/SlipDocument.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>

// The settings file "pelm7.ini": 137 positional lines, CP932, CR LF, no keys. It keeps the last slip's
// party block and slip kind, the print settings, the messages, the options of the settings panel, the
// window state and the ruled-line colour from one run to the next.
//
// SettingsFile holds every value of the file. Its initial values are what the window shows when no settings
// file exists. Texts keep their line breaks as CR LF, as the file means them; a QPlainTextEdit shows "\n",
// so the window converts when it fills and reads its boxes.
//
// How the window applies a read file: the slip's own values (Party, SlipKind, TaxOption, Message, Layout,
// Honorific) go to the slip editor, InvoiceMessage and InvoiceTitle to the invoice window, WindowState to the
// main window (0 normal, 2 maximised; a stored "minimised" is already read as normal), and every other value
// to the settings model (SettingsModel::readFrom), in the order of the file, so that a copy switch read later
// follows the rule for the ones before it (a stored 控2 ticks 控1 again, as when the file was read line by
// line). Then the slip is recoloured when result.ruleColourRead and the slip-kind list is rebuilt when
// result.rebuildSlipKinds. After a complete read (result.complete) the slip is recoloured in the ruled-line
// colour, then the issuer's seal is selected; after a failed read the seal is not selected in that run.
// ClosingDay and QualifiedDocument: an unknown value reads as the default.
//
// At shutdown the window fills a SettingsFile from the slip editor, its windows and the settings model
// (keeping SpareSettingsLine as read) and calls WriteSettings, then writes the seal back ("!.bmp", when the
// seal picture shows that file).

// A product name kept in the settings file by an older version (lines 15 to 94, forty pairs). The
// catalogue registers each as a product (MigrateLegacyProducts), never over a registered one.
struct LegacyProduct
{
    int Slot = 0;    // 0 to 39
    QString Name;    // the first line of the pair, as read
    QString Line;    // the second line of the pair, as read

    bool operator==(const LegacyProduct &) const = default;
};

struct SettingsFile
{
    PartyBlock Party;                                   // lines 1-10: party lines (customer 0-4, issuer 5-9)
    QString SlipKind = FixedSlipKinds().constFirst();   // line 11: the slip kind
    std::array<QString, 2> PrintPosition{QStringLiteral("0"), QStringLiteral("0")}; // 13, 14: print offsets
    QList<LegacyProduct> LegacyProducts;                // 15-94: only pairs that are not the filler; read only
    QByteArray SpareSettingsLine;                       // 96: the raw bytes, written back exactly as read
    int PlainPrinting = 0;                                   // 98: "カラフル印刷しない" (kept, never shown)
    ::TaxMode TaxOption = ::TaxMode::Inclusive;         // 100: the tax mode
    std::array<int, 3> PrintCopies{1, 0, 0};             // 101, 114, 121: copy boxes 控１..控３ (0, 1, 2 greyed)
    QString Message;                                    // 102: the slip's message
    int OmitProductNumber = 0;                                     // 103: "商品Noを商品名欄に転記しない"
    QString InvoiceMessage;                             // 104: the invoice window's message
    QString InvoiceTitle = QStringLiteral("ご請求書");   // 105: the invoice window's title
    std::array<QString, 3> CopyNames;                   // 106, 115, 122: copy names
    int PrintSlipNumberList = 0;                                  // 107: "対象伝票Noのリストも印刷する" (kept, never shown)
    int SendSlipData = 0;                              // 108: send the slip's data along to the companions
    std::array<int, 2> TaxRounding{0, 0};                   // 109: round the exclusive tax; 110: kept, never shown
    int PrintLineNumbers = 0;                                   // 111: "行番号を印刷する"
    int WindowState = 0;                                // 112: 0 normal, 2 maximised
    int RuleColour = 0xC00000;                          // 113: the ruled-line colour, &H00BBGGRR
    RowLayout Layout = RowLayout::HalfSheet7;           // 116: the row layout
    int WhiteRuleTextColor = 0x606060;                  // 117
    int ReceiptProvisoSource = 0;                               // 118: receipt proviso source, -1..3
    QString SlipKindNames;                                // 119: slip-name box, lines joined by CR LF
    int OmitTelephoneLine = 0;                                // 120: "納品先情報最下行(電話番号)を印刷しない"
    // Lines that older versions write empty and never read; an empty line reads as the default.
    QString RegistrationNumber;                         // 123: 登録番号 "T" + 13 digits; empty = none
    int CheckQualified = 1;                             // 124: check a qualified invoice before printing
    int CheckArchive = 0;                               // 125: keep every issued PDF (電子保存)
    QString Honorific = Honorifics().constFirst();             // 126: the honorific of the last slip
    int SimplifiedInvoice = 0;                          // 127: check as a simplified invoice (適格簡易請求書)
    int ClosingDay = 0;         // 128: 締日 of the billing period: 5, 10, 15, 20 or 25; empty or 0 = 末日
                                //      (the calendar month)
    int QualifiedDocument = 0;  // 129: 適格請求書として交付する書類: empty or 0 = 納品書 (each slip; the
                                //      invoice adds their taxes), 1 = 合計請求書 (the invoice computes each
                                //      rate's tax once)

    bool operator==(const SettingsFile &) const = default;
};

constexpr int SettingsLineCount = 137;

// The stages of a read, the numbers its warning shows: the file could not be opened, then the eight groups
// of lines in file order (1 to 8), then every group read.
constexpr int SettingsNotOpened = 0;
constexpr int SettingsReadComplete = 9;

// What a read got to.
struct SettingsReadResult
{
    int stage = SettingsNotOpened; // SettingsReadComplete after a complete read; else the group of lines
                                   // that failed, 1-8
    bool complete = false;         // every group read: recolour the slip, then select the issuer's seal
    int linesRead = 0;             // lines taken from the file before the read stopped
    bool ruleColourRead = false;   // line 113 was reached: recolour the slip right after applying it
    bool rebuildSlipKinds = false; // line 119 held names: rebuild the slip-kind list after the names are set
    bool endedBeforeLayout = false; // an older file that ends with line 115, before the row layout of line
                                    // 116 (layout set to HalfSheet7)
};

// Reads path into settings, line by line in eight groups of lines (stages 1 to 8). Each value read
// overwrites its member; the others keep what the caller put there (the form defaults), so a read that
// stops early keeps everything read before it. A file cut short, or a value that its control would refuse
// (a flag other than 0-2, an option index out of range), stops the read: the warning "設定ファイル読込みで、
// 一部の旧バージョンの設定項目がリセットされます -" followed by the stage number is given through prompts(),
// and the stage is returned. A file that ends exactly after line 115 is an older file, not a failure.
SettingsReadResult ReadSettings(const QString &path, SettingsFile &settings);

// "設定ファイル読込みで、一部の旧バージョンの設定項目がリセットされます -" and the stage (1 to 9).
QString SettingsReadWarning(int stage);

// Writes all 137 lines (CP932, CR LF, through a temporary file renamed over the old one). The forty legacy
// product pairs are written as the filler: this version keeps products in the catalogue. Returns false when
// nothing could be written (the old file is then untouched), with the system's reason in *error.
bool WriteSettings(const QString &path, const SettingsFile &settings, QString *error = nullptr);

// The 137 lines as bytes, without line ends, as WriteSettings writes them.
QList<QByteArray> SettingsLines(const SettingsFile &settings);
