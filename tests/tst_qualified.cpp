/*
 * Tests the qualified-invoice and electronic-keeping features: normalising and checking
 * registration numbers, storing them in the settings file and issuer records, listing what a slip,
 * invoice or receipt lacks before printing, judging the revenue stamp, and archiving issued PDFs
 * under a hash-chained index. Most slots call the library functions directly and compare their
 * results. The batch slots write settings and slip files into the test home, run the headless tool
 * through runTool, and check its exit status, standard error and PDF text. Several slots remove
 * the settings file or archive folder they wrote, because the tool run by later slots reads the
 * same places.
 */
#include "ExportFixture.h"
#include "PrintFixture.h"
#include "BatchRun.h"
#include "TestHome.h"

#include "core/Prompt.h"
#include "export/IssuedEntries.h"
#include "invoice/CombinedInvoice.h"
#include "parties/IssuerRecords.h"
#include "parties/QualifiedCheck.h"
#include "parties/RegistrationNumber.h"
#include "print/forms/SlipPrintOptions.h"
#include "receipt/ReceiptDocument.h"
#include "receipt/RevenueStamp.h"
#include "storage/Cp932.h"
#include "storage/DataPaths.h"
#include "storage/IssuedArchive.h"
#include "storage/SettingsFile.h"
#include "storage/SlipFileFormat.h"
#include "storage/TextFile.h"

#include <QLocale>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

// TotalsRow must be a registered metatype so QTest::addColumn<TotalsRow> and QFETCH can carry it
// through the data tables of the two revenue-stamp tests.
Q_DECLARE_METATYPE(TotalsRow)

// Qualified invoices and electronic keeping: the registration number, its place in the settings file and
// issuer records, the completeness check, the revenue stamp and the archive of issued PDFs.
class TestQualified : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the text as typed, the canonical form expected from it, and whether that
    // canonical form is a valid number. Validity is judged on the canonical string, so normalising
    // and checking are tested apart.
    void registrationNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("canonical");
        QTest::addColumn<bool>("valid");
        QTest::newRow("valid") << QStringLiteral("T7010705000725") << QStringLiteral("T7010705000725") << true;
        // Covers the case the row name gives, where the digit sum is divisible by 9 and the
        // expected check digit is 9, which the check must accept.
        QTest::newRow("check digit 9 (sum divisible by 9)") << QStringLiteral("T9000000000000") << QStringLiteral("T9000000000000") << true;
        QTest::newRow("wrong check digit") << QStringLiteral("T8010705000725") << QStringLiteral("T8010705000725") << false;
        QTest::newRow("one digit changed") << QStringLiteral("T7010705000726") << QStringLiteral("T7010705000726") << false;
        QTest::newRow("too short") << QStringLiteral("T701070500072") << QStringLiteral("T701070500072") << false;
        QTest::newRow("too long") << QStringLiteral("T70107050007250") << QStringLiteral("T70107050007250") << false;
        // Full-width letters and digits fold to ASCII, so a number typed with an IME gives the
        // same canonical string as the first row.
        QTest::newRow("full width") << QStringLiteral("Ｔ７０１０７０５０００７２５") << QStringLiteral("T7010705000725") << true;
        // Leading and trailing blanks, the ideographic space and ASCII hyphens are all dropped,
        // and a lowercase t is raised to T.
        QTest::newRow("blanks and hyphens") << QStringLiteral(" t 7-0107-0500-0725　") << QStringLiteral("T7010705000725") << true;
        QTest::newRow("full-width hyphens") << QStringLiteral("T7－0107－0500－0725") << QStringLiteral("T7010705000725") << true;
        // Thirteen bare digits get the T prefixed, so the check digit is still the first digit
        // after it.
        QTest::newRow("13 digits without T") << QStringLiteral("7010705000725") << QStringLiteral("T7010705000725") << true;
        // Letters other than the leading T are not stripped; the string stays as typed and then
        // fails the check.
        QTest::newRow("letters kept") << QStringLiteral("TABC") << QStringLiteral("TABC") << false;
        QTest::newRow("empty") << QString() << QString() << false;
    }
    void registrationNumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, canonical);
        QFETCH(bool, valid);
        // Canonicalising an empty string gives an empty string rather than a lone T, as the last
        // row requires.
        QCOMPARE(CanonicalRegistrationNumber(typed), canonical);
        QCOMPARE(IsValidRegistrationNumber(canonical), valid);
        // An invalid number is kept, with a warning; a valid or empty one has none.
        QCOMPARE(RegistrationNumberWarning(canonical).isEmpty(), valid || canonical.isEmpty());
        // The twelve digits after the T of the first row give 7, the digit that row carries, tying
        // RegistrationCheckDigit to IsValidRegistrationNumber.
        QCOMPARE(RegistrationCheckDigit(QStringLiteral("010705000725")), 7);
    }

    // Lines 123-125 are written empty while they hold their defaults, so a file without a number is the
    // file older versions write; a number and the flags read back, and lines 1-122 never change.
    void settingsLines()
    {
        // A default SettingsFile is the baseline; qualified is a copy of it with only the
        // registration number, the two check flags and SimplifiedInvoice changed, so any other
        // difference in the written lines would be a fault.
        SettingsFile plain;
        SettingsFile qualified = plain;
        qualified.RegistrationNumber = QStringLiteral("T7010705000725");
        // CheckQualified is set to 0 because its default is not 0: only a non-default value is
        // written, which is why index 123 holds "0" below.
        qualified.CheckQualified = 0;
        qualified.CheckArchive = 1;
        qualified.SimplifiedInvoice = 1;
        const QList<QByteArray> before = SettingsLines(plain);
        const QList<QByteArray> after = SettingsLines(qualified);
        QCOMPARE(before.size(), SettingsLineCount);
        QCOMPARE(after.size(), SettingsLineCount);
        // The first 122 lines must be byte-identical, so adding a number never shifts or rewrites
        // anything an older reader takes.
        QCOMPARE(after.mid(0, 122), before.mid(0, 122));
        for (int i = 122; i < SettingsLineCount; ++i)
            QVERIFY2(before.at(i).isEmpty(), qPrintable(QString::number(i + 1)));
        // The number is written with a leading '>' ahead of its canonical text.
        QCOMPARE(after.at(122), QByteArray(">T7010705000725"));
        QCOMPARE(after.at(123), QByteArray("0"));
        QCOMPARE(after.at(124), QByteArray("1"));
        // Index 125 stays empty because the honorific was not changed; index 126 holds
        // SimplifiedInvoice set to 1.
        QCOMPARE(after.at(125), QByteArray()); // 126: the honorific, still the default
        QCOMPARE(after.at(126), QByteArray("1"));
        for (int i = 127; i < SettingsLineCount; ++i)
            QVERIFY(after.at(i).isEmpty());

        // The file goes under AppDataDir, created first because WriteSettings does not make the
        // folder here.
        const QString path = AppDataDir() + QStringLiteral("/pelm7.ini");
        QVERIFY(QDir().mkpath(AppDataDir()));
        ScriptedPrompt prompt;
        // The guard routes any prompt to the scripted one, so the check below can prove that a
        // complete read raises no message.
        PromptGuard guard(&prompt);
        QVERIFY(WriteSettings(path, qualified));
        SettingsFile read;
        const SettingsReadResult result = ReadSettings(path, read);
        QVERIFY(result.complete);
        // Reading back must give a SettingsFile equal to the one written, number and flags
        // included.
        QCOMPARE(read, qualified);
        QVERIFY(prompt.messages.isEmpty());
    }

    // A stray value on line 124 or 125 (an older or a foreign writer) reads as the default, never as a
    // failed read; a file that ends after line 122 keeps the defaults.
    void settingsOddLines()
    {
        const QString path = AppDataDir() + QStringLiteral("/pelm7.ini");
        QVERIFY(QDir().mkpath(AppDataDir()));
        // Starts from the lines a default SettingsFile writes and overwrites only the three new
        // positions, so every other line is valid.
        QList<QByteArray> lines = SettingsLines(SettingsFile{});
        // The file is CP932, so the full-width Ｔ is encoded the way a user's own edit would store
        // it.
        lines[122] = EncodeCp932(QStringLiteral(">Ｔ7010705000725"));
        // "x" is not a number and "7" is outside the flag's range; both must fall back to the
        // default (CheckQualified 1, CheckArchive 0) and leave result.complete true.
        lines[123] = "x";
        lines[124] = "7";
        QByteArray bytes;
        for (const QByteArray &line : lines)
            bytes += line + "\r\n";
        QVERIFY(WriteFileSafely(path, bytes));
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);
        SettingsFile read;
        QVERIFY(ReadSettings(path, read).complete);
        QCOMPARE(read.CheckQualified, 1);
        QCOMPARE(read.CheckArchive, 0);
        // The stored number is returned as read, full-width letter and all; canonicalising is left
        // to the places that show it.
        QCOMPARE(read.RegistrationNumber, QStringLiteral("Ｔ7010705000725")); // canonical when shown

        // A file of only the first 122 lines is what an older version writes.
        QByteArray shortFile;
        for (int i = 0; i < 122; ++i)
            shortFile += SettingsLines(SettingsFile{}).at(i) + "\r\n";
        QVERIFY(WriteFileSafely(path, shortFile));
        SettingsFile older;
        // ReadSettings leaves fields that are absent from the file as the caller set them, so the
        // preset "kept" survives; a cleared value would fail here.
        older.RegistrationNumber = QStringLiteral("kept");
        QVERIFY(ReadSettings(path, older).complete);
        QCOMPARE(older.RegistrationNumber, QStringLiteral("kept"));
        QVERIFY(prompt.messages.isEmpty());
    }

    // The number goes on line 8 of a record; lines 3-7 stay what an older reader takes; a record without
    // line 8 recalls no number.
    void issuerRecord()
    {
        QTemporaryDir dir;
        // Five issuer lines with the third empty, so an empty line in the middle of a record must
        // round-trip as well.
        const std::array<QString, 5> issuer{QStringLiteral("〒530-0001"), QStringLiteral("大阪府"), QString(),
                                             QStringLiteral("有限会社テスト工房"), QStringLiteral("TEL 06")};
        // The first seven record lines are the same with or without a number, so only the eighth
        // line carries it.
        QCOMPARE(IssuerRecordLines(issuer).mid(0, 7), IssuerRecordLines(issuer, QStringLiteral("T7010705000725")).mid(0, 7));
        QCOMPARE(IssuerRecordLines(issuer, QStringLiteral("T7010705000725")).size(), IssuerRecordLineCount);
        QCOMPARE(SaveIssuerRecord(dir.path(), QStringLiteral("本店"), issuer, nullptr, QStringLiteral("T7010705000725")),
                 IssuerSaveResult::Saved);
        const TextFileContent file = ReadTextLines(dir.path() + QStringLiteral("/本店"));
        QCOMPARE(file.lines.size(), IssuerRecordLineCount);
        // Index 7 of the saved file is the eighth line, the number in canonical text.
        QCOMPARE(file.lines.at(7), QStringLiteral("T7010705000725"));
        QString number;
        const std::optional<QStringList> lines = RecallIssuerRecord(dir.path(), QStringLiteral("本店"), &number);
        QVERIFY(lines);
        // Recall returns just the five issuer lines, not the other lines of the record, and fills
        // the number separately.
        QCOMPARE(*lines, QStringList(issuer.begin(), issuer.end()));
        QCOMPARE(number, QStringLiteral("T7010705000725"));

        // A seven-line record stands for one an older version saved, with no eighth line.
        QVERIFY(WriteTextLines(dir.path() + QStringLiteral("/旧"), IssuerRecordLines(issuer).mid(0, 7)));
        // number is primed with a value so the check proves recall clears it rather than leaving
        // it alone.
        number = QStringLiteral("stale");
        QVERIFY(RecallIssuerRecord(dir.path(), QStringLiteral("旧"), &number));
        QVERIFY(number.isEmpty());
    }

    // what picks which change the test makes to a sample slip, missing lists the expected entries
    // in order, asked says whether a confirmation is shown, and simplified says whether the slip
    // is checked as a simplified invoice.
    void completeness_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("simplified");
        QTest::newRow("complete") << QStringLiteral("complete") << QStringList{} << false << false;
        // The slip is dated before the check applies and its issuer name is also cleared, so the
        // row proves nothing is listed or asked however much is missing.
        QTest::newRow("before 2023/10/01") << QStringLiteral("old date") << QStringList{} << false << false;
        // Without a registration number the check does not apply either, even with the addressee
        // cleared.
        QTest::newRow("no number") << QStringLiteral("no number") << QStringList{} << false << false;
        // Only the issuer's name line (the fourth, in larger type) is empty: the list names that line.
        QTest::newRow("no issuer, no customer")
            << QStringLiteral("no parties") << QStringList{QStringLiteral("発行者の氏名または名称（納品元の4行目）"), QStringLiteral("宛名")}
            << true << false;
        QTest::newRow("no items") << QStringLiteral("no items") << QStringList{QStringLiteral("品名")} << true << false;
        QTest::newRow("reduced note and rates removed")
            << QStringLiteral("captions") << QStringList{QStringLiteral("軽減税率"), QStringLiteral("本体金額"), QStringLiteral("適用税率")} << true
            << false;
        QTest::newRow("tax caption removed") << QStringLiteral("no tax caption")
                                             << QStringList{QStringLiteral("本体金額と消費税額")} << true << false;
        // A number that fails its check digit is listed as missing, just like an absent item.
        QTest::newRow("invalid number") << QStringLiteral("bad number") << QStringList{QStringLiteral("検査数字")} << true << false;
        // A simplified invoice needs no addressee, and either the tax per rate or the rates.
        QTest::newRow("simplified: no customer") << QStringLiteral("no customer") << QStringList{} << false << true;
        QTest::newRow("simplified: no issuer, no customer")
            << QStringLiteral("no parties") << QStringList{QStringLiteral("発行者")} << true << true;
        QTest::newRow("simplified: rates without tax") << QStringLiteral("no tax caption") << QStringList{} << false
                                                       << true;
        QTest::newRow("simplified: tax without rates") << QStringLiteral("no rate caption") << QStringList{} << false
                                                       << true;
        QTest::newRow("simplified: neither tax nor rates")
            << QStringLiteral("no tax, no rate") << QStringList{QStringLiteral("消費税額または適用税率")} << true << true;
    }
    void completeness()
    {
        QFETCH(QString, what);
        QFETCH(QStringList, missing);
        QFETCH(bool, asked);
        QFETCH(bool, simplified);
        // A half-sheet sample slip dated after the check begins, which is complete with the
        // default captions and the valid number below.
        SlipDocument slip = SampleSlip(RowLayout::HalfSheet7, QStringLiteral("2026/12/13"));
        std::array<QString, 17> captions = DefaultSlipLabelCaptions();
        QString number = QStringLiteral("T7010705000725");
        if (what == QStringLiteral("old date")) {
            slip.SlipDate = QStringLiteral("2023/09/30");
            slip.Party[PartyBlock::IssuerName].clear();
        } else if (what == QStringLiteral("no number")) {
            number.clear();
            slip.Party[PartyBlock::CustomerName].clear();
        } else if (what == QStringLiteral("no parties")) {
            slip.Party[PartyBlock::IssuerName].clear();
            // An ideographic space counts as empty, so the addressee is listed as missing.
            slip.Party[PartyBlock::CustomerName] = QStringLiteral("　");
        } else if (what == QStringLiteral("no items")) {
            for (SlipRow &r : slip.Rows) r = SlipRow{};
        } else if (what == QStringLiteral("captions")) {
            // Captions 6, 8 and 15 are cleared together; the row expects three items in that
            // order, one for each cleared caption.
            captions[6].clear();
            captions[8].clear();
            captions[15].clear();
        } else if (what == QStringLiteral("bad number")) {
            number = QStringLiteral("T7010705000726");
        } else if (what == QStringLiteral("no customer")) {
            slip.Party[PartyBlock::CustomerName].clear();
        }
        // Caption 7 carries the tax amount and caption 14 the rate; an invoice needs both, a
        // simplified one needs either, which the last three rows test.
        if (what == QStringLiteral("no tax caption") || what == QStringLiteral("no tax, no rate"))
            captions[7].clear();
        if (what == QStringLiteral("no rate caption") || what == QStringLiteral("no tax, no rate"))
            captions[14].clear();
        // CheckedAsSimplified applies the simplified flag to the gathered facts before the list is
        // made, so both kinds go through the same MissingQualifiedItems.
        const QualifiedFacts facts = CheckedAsSimplified(QualifiedFactsOfSlip(slip, captions, number), simplified);
        const QStringList list = MissingQualifiedItems(facts);
        // The list is compared only when the check applies; each expected entry must appear inside
        // the entry at the same position, so both the count and the order of the items are fixed.
        if (QualifiedCheckApplies(facts)) {
            QCOMPARE(list.size(), missing.size());
            for (int i = 0; i < missing.size(); ++i)
                QVERIFY2(list.at(i).contains(missing.at(i)), qPrintable(list.join(u'|')));
        }
        // Answered 戻る the print stops; answered 印刷する it goes on. Nothing is asked when nothing is missing.
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);
        // The first answer is No, so when the prompt is shown ConfirmQualifiedPrint returns false
        // and the print stops; when nothing is missing no prompt is shown and it returns true
        // without reading an answer.
        prompt.answers = {PromptAnswer::No};
        QCOMPARE(ConfirmQualifiedPrint(facts), !asked);
        QCOMPARE(prompt.messages.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(prompt.messages.at(0).buttons, PromptButtons::PrintOrBack);
            // The message opens with the simplified-invoice name only when the slip was checked as
            // simplified.
            QCOMPARE(prompt.messages.at(0).text.startsWith(QStringLiteral("適格簡易請求書")), simplified);
            // Asked again with Yes, the same facts must let the print go on.
            prompt.answers = {PromptAnswer::Yes};
            QVERIFY(ConfirmQualifiedPrint(facts));
        }
    }

    // An invoice without detail lines and a receipt without proviso or tax breakdown.
    // The check applies from 2023/10/01 on, the date read in any form it is written in; a date that does not
    // read as a date is checked, and listed as missing.
    void checkFollowsTheDate_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("applies");
        QTest::addColumn<bool>("dateMissing");
        // The check starts on the first day of October 2023; the dates before it are written as an
        // era letter and with hyphens to show each form is read.
        QTest::newRow("first day") << QStringLiteral("2023/10/01") << true << false;
        QTest::newRow("first day not padded") << QStringLiteral("2023/10/1") << true << false;
        QTest::newRow("era") << QStringLiteral("令和5年10月1日") << true << false;
        QTest::newRow("kanji") << QStringLiteral("2024年7月1日") << true << false;
        QTest::newRow("day before, era letter") << QStringLiteral("R5/9/30") << false << false;
        QTest::newRow("day before, hyphens") << QStringLiteral("2023-09-30") << false << false;
        // A date that cannot be read is treated as applying, so the check is never skipped by a
        // bad date, and the date itself is listed as missing.
        QTest::newRow("not a date") << QStringLiteral("いつか") << true << true;
        QTest::newRow("empty") << QString() << true << true;
    }
    void checkFollowsTheDate()
    {
        QFETCH(QString, date);
        QFETCH(bool, applies);
        QFETCH(bool, dateMissing);
        SlipDocument slip = SampleSlip(RowLayout::HalfSheet7, date);
        const QualifiedFacts facts =
            QualifiedFactsOfSlip(slip, DefaultSlipLabelCaptions(), QStringLiteral("T7010705000725"));
        QCOMPARE(QualifiedCheckApplies(facts), applies);
        // Items are joined with '|' so a single contains() finds the date entry wherever it falls
        // in the list.
        QCOMPARE(MissingQualifiedItems(facts).join(u'|').contains(QStringLiteral("取引の日付")), dateMissing);
    }

    // A combined invoice with only the two party names set lacks just its item names; a receipt
    // with the same parties and a date lacks its proviso and then its tax amount, in that order.
    void completenessInvoiceAndReceipt()
    {
        CombinedInvoice invoice;
        invoice.Party[PartyBlock::CustomerName] = QStringLiteral("山田商店");
        invoice.Party[PartyBlock::IssuerName] = QStringLiteral("Qavo商会");
        const QStringList invoiceMissing = MissingQualifiedItems(
            QualifiedFactsOfInvoice(invoice, QStringLiteral("2026/12/13"), QStringLiteral("T7010705000725")));
        QCOMPARE(invoiceMissing.size(), 1);
        QVERIFY(invoiceMissing.at(0).contains(QStringLiteral("品名")));

        ReceiptDocument receipt;
        receipt.Party = invoice.Party;
        receipt.Date = QStringLiteral("2026/12/13");
        const QStringList receiptMissing =
            MissingQualifiedItems(QualifiedFactsOfReceipt(receipt, QStringLiteral("T7010705000725")));
        QCOMPARE(receiptMissing.size(), 2);
        QVERIFY(receiptMissing.at(0).contains(QStringLiteral("但し書き")));
        QVERIFY(receiptMissing.at(1).contains(QStringLiteral("消費税額")));
    }

    // amount is the receipt's amount as typed, sum is its grand-total row, counted is the figure
    // the stamp is judged on, and needed is whether a stamp is due.
    void revenueStamp_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<TotalsRow>("sum");
        QTest::addColumn<qint64>("counted");
        QTest::addColumn<bool>("needed");
        const TotalsRow none;
        // With no tax shown the whole amount is counted: 49,999 is under the limit and 50,000
        // reaches it.
        QTest::newRow("49,999 no tax shown") << QStringLiteral("49,999") << none << qint64(49999) << false;
        QTest::newRow("50,000 no tax shown") << QStringLiteral("50,000") << none << qint64(50000) << true;
        // With tax shown the tax of the sum row is taken off the amount: 54,999 − 5,000 = 49,999,
        // under the limit.
        QTest::newRow("54,999 with tax: base 49,999")
            << QStringLiteral("54,999") << TotalsRow{QStringLiteral("49,999"), QStringLiteral("5,000"), QStringLiteral("54,999")}
            << qint64(49999) << false;
        // 55,000 − 5,000 = 50,000, at the limit, so a stamp is needed; the figures are written
        // without commas to show both forms parse.
        QTest::newRow("55,000 with tax: base 50,000")
            << QStringLiteral("55,000") << TotalsRow{QStringLiteral("50000"), QStringLiteral("5000"), QStringLiteral("55000")}
            << qint64(50000) << true;
        // A part payment of 54,000 less the 4,000 tax shown gives 50,000, so the tax comes from
        // the sum row while the amount is what was received.
        QTest::newRow("part payment with tax shown")
            << QStringLiteral("54,000") << TotalsRow{QStringLiteral("100000"), QStringLiteral("4000"), QStringLiteral("110000")}
            << qint64(50000) << true;
    }
    void revenueStamp()
    {
        QFETCH(QString, amount);
        QFETCH(TotalsRow, sum);
        QFETCH(qint64, counted);
        QFETCH(bool, needed);
        ReceiptDocument receipt;
        receipt.Amount = amount;
        // Totals[2] is the grand-total row the receipt's rules read.
        receipt.Totals[2] = sum;
        QCOMPARE(RevenueStampAmount(receipt), counted);
        QCOMPARE(RevenueStampNeeded(receipt), needed);
    }

    // A slip titled 領収証 or 納品・領収証 is a receipt: the same rule on its grand total.
    void slipRevenueStamp_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<TotalsRow>("sum");
        QTest::addColumn<qint64>("counted");
        QTest::addColumn<bool>("needed");
        // withTax counts 110,000 − 10,000 = 100,000; justUnder counts 54,999 − 5,000 = 49,999;
        // noTax has an empty tax, so its whole 50,000 is counted.
        const TotalsRow withTax{QStringLiteral("100,000"), QStringLiteral("10,000"), QStringLiteral("110,000")};
        const TotalsRow justUnder{QStringLiteral("49999"), QStringLiteral("5000"), QStringLiteral("54999")};
        const TotalsRow noTax{QString(), QString(), QStringLiteral("50000")};
        QTest::newRow("領収証 ¥110,000") << QStringLiteral("領収証") << withTax << qint64(100000) << true;
        QTest::newRow("納品・領収証 ¥110,000") << QStringLiteral("納品・領収証") << withTax << qint64(100000) << true;
        // Blanks around the title, including the ideographic space, are trimmed before the kind is
        // recognised.
        QTest::newRow("領収証 with blanks") << QStringLiteral(" 領収証　") << withTax << qint64(100000) << true;
        QTest::newRow("納品・領収証 ¥54,999 with tax") << QStringLiteral("納品・領収証") << justUnder << qint64(49999)
                                                     << false;
        QTest::newRow("領収証 ¥50,000 no tax shown") << QStringLiteral("領収証") << noTax << qint64(50000) << true;
        QTest::newRow("領収書 ¥110,000") << QStringLiteral("領収書") << withTax << qint64(100000) << true;
        QTest::newRow("納品書兼領収書 ¥110,000") << QStringLiteral("納品書兼領収書") << withTax << qint64(100000) << true;
        // Delivery and invoice titles count the same 100,000 but need no stamp, so the amount is
        // worked out for any kind and only the need depends on it.
        QTest::newRow("納品書") << QStringLiteral("納品書") << withTax << qint64(100000) << false;
        QTest::newRow("納品・請求書") << QStringLiteral("納品・請求書") << withTax << qint64(100000) << false;
    }
    void slipRevenueStamp()
    {
        QFETCH(QString, kind);
        QFETCH(TotalsRow, sum);
        QFETCH(qint64, counted);
        QFETCH(bool, needed);
        SlipDocument slip = SampleSlip(RowLayout::HalfSheet7, QStringLiteral("2026/12/13"));
        slip.SlipKind = kind;
        slip.totals(2) = sum;
        QCOMPARE(RevenueStampAmount(slip), counted);
        QCOMPARE(RevenueStampNeeded(slip), needed);
        const QString reminder = RevenueStampReminder(slip);
        // The reminder is non-empty exactly when a stamp is needed.
        QCOMPARE(!reminder.isEmpty(), needed);
        if (needed) {
            QVERIFY(reminder.contains(kind.trimmed()));
            // The figure judged is named: the amount without tax when the slip shows its tax.
            const QString figure = sum.Tax.isEmpty() ? QStringLiteral("の金額 ") : QStringLiteral("の税抜金額 ");
            QVERIFY2(reminder.contains(figure + QLocale(QLocale::Japanese).toString(counted) + QStringLiteral("円")),
                     qPrintable(reminder));
            QVERIFY(reminder.contains(QStringLiteral("収入印紙を貼り、消印してください")));
            QVERIFY(reminder.contains(QStringLiteral("点線の枠に収入印紙を貼ってください")));
            // The reminder asks for a stamp and its cancellation mark but never a tally seal.
            QVERIFY(!reminder.contains(QStringLiteral("割印")));
        }
    }

    // The headless PDF of a receipt-kind slip tells the reminder and prints the box once, on the slip and
    // not on its （控）; a delivery slip of the same amount does neither.
    void batchSlipRevenueStamp_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("stamp");
        QTest::newRow("納品・領収証") << QStringLiteral("納品・領収証") << true;
        QTest::newRow("納品書") << QStringLiteral("納品書") << false;
    }
    void batchSlipRevenueStamp()
    {
        QFETCH(QString, kind);
        QFETCH(bool, stamp);
        SettingsFile settings;
        // The settings are written first because the tool reads them from SettingsPath; the PDF is
        // expected to carry the （控） copy that the check below looks for.
        settings.PrintCopies[0] = 1;
        QVERIFY(QDir().mkpath(QFileInfo(SettingsPath()).path()));
        QVERIFY(WriteSettings(SettingsPath(), settings));
        SlipDocument slip = ExportSlipFixture(true);
        slip.SlipKind = kind;
        slip.SlipDate = QStringLiteral("2026/12/13");
        // All rows are cleared and one row of 100,000 is set, so the totals below are the only
        // amounts on the slip.
        for (SlipRow &r : slip.Rows) r = SlipRow{};
        slip.row(0) = {QStringLiteral("工事一式"), QStringLiteral("1"), QStringLiteral("100000"),
                       QStringLiteral("100000"), QString(), 0};
        slip.totals(0) = {QStringLiteral("100000"), QStringLiteral("10000"), QStringLiteral("110000")};
        slip.totals(1) = {};
        // The grand total copies the first totals row: 110,000 with 10,000 tax, which counts
        // 100,000 and needs a stamp on a receipt kind.
        slip.totals(2) = slip.totals(0);
        const QString path = QDir::home().filePath(QStringLiteral("stamp-slip"));
        QVERIFY(WriteTextLines(path, SlipFileLines(slip)));
        const QString out = QDir::home().filePath(QStringLiteral("stamp.pdf"));
        const Run run = runTool({QStringLiteral("pdf"), path, QStringLiteral("-o"), out});
        QCOMPARE(run.status, 0);
        // The reminder goes to standard error, not into the PDF.
        QCOMPARE(run.err.contains(QStringLiteral("収入印紙を貼り、消印してください")), stamp);
        QVERIFY(!run.err.contains(QStringLiteral("割印")));
        const QString text = pdfText(out);
        QVERIFY2(text.contains(kind + QStringLiteral("（控）")), qPrintable(text));
        // The stamp box appears once in the PDF text for the receipt kind, on the slip but not on
        // its copy, and not at all for the delivery slip.
        QCOMPARE(text.count(QStringLiteral("収入印紙")), stamp ? 1 : 0);
        // The settings file is removed so later slots start from defaults.
        QFile::remove(SettingsPath());
    }

    void archiveEntries()
    {
        SlipDocument slip = SampleSlip(RowLayout::HalfSheet7, QStringLiteral("2026/12/13"));
        slip.Party[PartyBlock::CustomerName] = QStringLiteral("山田商店");
        // The grand total is written with a comma; the name below keeps only its digits, 52910.
        slip.totals(2).Gross = QStringLiteral("52,910");
        const ArchiveEntry e = ArchiveEntryOfSlip(slip);
        // The base name joins the date key, addressee, gross amount, kind and slip number with
        // underscores.
        QCOMPARE(ArchiveBaseName(e), QStringLiteral("20261213_山田商店_52910_納品書_000123"));
        ArchiveEntry odd = e;
        // An ASCII slash and letters in the party become full-width, so the name stays one file
        // name; with no number the trailing field and its underscore are left off.
        odd.party = QStringLiteral("A/B商店");
        odd.number.clear();
        QCOMPARE(ArchiveBaseName(odd), QStringLiteral("20261213_Ａ／Ｂ商店_52910_納品書"));
        slip.SlipNumber = QStringLiteral("123"); // as typed: kept as the slip file numbers it
        // A number typed as "123" is padded to the six digits the slip file uses.
        QCOMPARE(ArchiveEntryOfSlip(slip).number, QStringLiteral("000123"));
        QCOMPARE(ArchiveDateKey(QStringLiteral("2026/1/5")), QStringLiteral("20260105"));
        // Reiwa 8 converts to 2026, and month and day are zero-padded either way; text with no
        // year gives an empty key.
        QCOMPARE(ArchiveDateKey(QStringLiteral("令和8年1月5日")), QStringLiteral("20260105"));
        QVERIFY(ArchiveDateKey(QStringLiteral("12月")).isEmpty());
    }

    // Kept under its year, never over an earlier file, read-only, one index line each; filters; a changed
    // file is found; the headless command lists and verifies as the window keeps.
    void archive()
    {
        QTemporaryDir root;
        const QString dataRoot = root.path() + QLatin1Char('/');
        const QString pdf = root.filePath(QStringLiteral("out.pdf"));
        QVERIFY(WriteFileSafely(pdf, "%PDF-1.4 first\n"));
        // The fields are date key, party, amount, kind and number; the last two stay default here.
        ArchiveEntry slip{QStringLiteral("20261213"), QStringLiteral("山田商店"), 52910, QStringLiteral("納品書"),
                          QStringLiteral("000123"), {}, {}};
        const ArchiveResult first = ArchiveIssuedPdf(dataRoot, pdf, slip);
        QVERIFY2(first.ok, qPrintable(first.error));
        // The file goes under the year taken from the date key, below the data folder's 電子保存
        // folder.
        QCOMPARE(first.path, dataRoot + QStringLiteral("Pelmo_Data/電子保存/2026/20261213_山田商店_52910_納品書_000123.pdf"));
        // No write bit is left for owner, group or others once the file is kept.
        QCOMPARE(QFileInfo(first.path).permissions() &
                     (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions());

        // The same entry is kept again with different PDF content; it must get a _2 suffix and
        // leave the first file's bytes unchanged.
        QVERIFY(WriteFileSafely(pdf, "%PDF-1.4 re-issue\n"));
        const ArchiveResult second = ArchiveIssuedPdf(dataRoot, pdf, slip);
        QVERIFY(second.ok);
        QCOMPARE(QFileInfo(second.path).fileName(), QStringLiteral("20261213_山田商店_52910_納品書_000123_2.pdf"));
        QFile kept(first.path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("%PDF-1.4 first\n"));
        kept.close();

        const ArchiveEntry receipt{QStringLiteral("20250401"), QStringLiteral("佐藤工業"), 8000, QStringLiteral("領収証"),
                                   QString(), {}, {}};
        // A receipt with no number is kept too, while a source PDF that does not exist fails.
        QVERIFY(ArchiveIssuedPdf(dataRoot, pdf, receipt).ok);
        QVERIFY(!ArchiveIssuedPdf(dataRoot, root.filePath(QStringLiteral("missing.pdf")), receipt).ok);

        // The index: CP932, CR LF, a heading and one line a file.
        QFile index(ArchiveIndexPath(dataRoot));
        QVERIFY(index.open(QIODevice::ReadOnly));
        const QList<QByteArray> raw = index.readAll().split('\n');
        index.close();
        // Splitting on '\n' gives the heading, the three kept files (two slips and the receipt)
        // and an empty piece after the final CR LF.
        QCOMPARE(raw.size(), 5); // heading, three entries, the end after the last CR LF
        // chopped(1) drops the CR before the line is decoded from CP932.
        const QString line1 = DecodeCp932(raw.at(1).chopped(1)).text;
        // The last field chains the line to the one before it (here the heading, with its CR LF).
        const QString headingSha = QString::fromLatin1(
            QCryptographicHash::hash(QByteArray(raw.at(0) + '\n'), QCryptographicHash::Sha256).toHex());
        // Fields are date, party, amount, kind, number, file name, the kept file's SHA-256, then
        // that chain hash.
        QCOMPARE(line1, QStringLiteral("20261213,山田商店,52910,納品書,000123,20261213_山田商店_52910_納品書_000123.pdf,") +
                            FileSha256(first.path) + u',' + headingSha);
        QCOMPARE(FileSha256(first.path).size(), 64);
        const QList<ArchiveEntry> entries = ReadArchiveIndex(dataRoot);
        QCOMPARE(entries.size(), 3);

        // The index holds the two 2026 slips and the 2025 receipt; each filter below counts the
        // entries its matches() accepts.
        const auto count = [&entries](const ArchiveFilter &f) {
            return std::count_if(entries.begin(), entries.end(), [&f](const ArchiveEntry &e) { return f.matches(e); });
        };
        QCOMPARE(count({}), 3);
        // The filter fields are from, to, party, minimum and maximum; from 20260101 keeps the two
        // slips, and to 20251231 keeps only the receipt.
        QCOMPARE(count({QStringLiteral("20260101"), {}, {}, {}, {}}), 2);
        QCOMPARE(count({{}, QStringLiteral("20251231"), {}, {}, {}}), 1);
        // The party filter matches part of the name, so both slips match.
        QCOMPARE(count({{}, {}, QStringLiteral("山田"), {}, {}}), 2);
        QCOMPARE(count({{}, {}, {}, 10000, {}}), 2);
        // The bounds are inclusive: a maximum of 8000 keeps the 8000 receipt, and so does a
        // minimum and maximum both of 8000.
        QCOMPARE(count({{}, {}, {}, {}, 8000}), 1);
        QCOMPARE(count({{}, {}, {}, 8000, 8000}), 1);
        QVERIFY(TamperedArchiveFiles(dataRoot).isEmpty());

        // The headless command reads the archive of the user's data folder.
        const QString userRoot = DataRoot();
        QVERIFY(QDir().mkpath(userRoot));
        for (const ArchiveEntry &e : {slip, receipt})
            QVERIFY(ArchiveIssuedPdf(userRoot, pdf, e).ok);
        // Party and minimum together leave the one slip of 52,910; the tool prints one path per
        // line.
        Run run = runTool({QStringLiteral("archive"), QStringLiteral("--party"), QStringLiteral("山田"),
                           QStringLiteral("--min"), QStringLiteral("50000")});
        QCOMPARE(run.status, 0);
        QStringList out = run.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(out.size(), 1);
        QVERIFY2(out.at(0).endsWith(QStringLiteral("/2026/20261213_山田商店_52910_納品書_000123.pdf")), qPrintable(out.at(0)));
        run = runTool({QStringLiteral("archive"), QStringLiteral("--from"), QStringLiteral("20250101"),
                       QStringLiteral("--to"), QStringLiteral("20250430"), QStringLiteral("--max"), QStringLiteral("8000")});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out.count(u'\n'), 1);
        QVERIFY(run.out.contains(QStringLiteral("20250401_佐藤工業_8000_領収証.pdf")));
        // The period in any form a date is written.
        const QString limited = run.out;
        // The same period written with slashes and as a Reiwa 7 date gives exactly the output of
        // the compact keys.
        run = runTool({QStringLiteral("archive"), QStringLiteral("--from"), QStringLiteral("2025/1/1"),
                       QStringLiteral("--to"), QStringLiteral("令和7年4月30日"), QStringLiteral("--max"), QStringLiteral("8000")});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, limited);
        // A bare year and a day that does not exist are rejected with status 2.
        QCOMPARE(runTool({QStringLiteral("archive"), QStringLiteral("--from"), QStringLiteral("2025")}).status, 2);
        QCOMPARE(runTool({QStringLiteral("archive"), QStringLiteral("--to"), QStringLiteral("2025/2/30")}).status, 2);
        QCOMPARE(runTool({QStringLiteral("archive"), QStringLiteral("--verify")}).status, 0);

        // A changed file: read-only does not stop its owner, the index does.
        const QString changed = ArchivedFilePath(userRoot, ReadArchiveIndex(userRoot).at(1).fileName);
        // The owner can restore the write bit, so read-only alone does not stop a change; the
        // stored hash is what detects it.
        QFile::setPermissions(changed, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile file(changed);
        QVERIFY(file.open(QIODevice::Append));
        file.write("x");
        file.close();
        QCOMPARE(TamperedArchiveFiles(userRoot), QStringList{changed});
        run = runTool({QStringLiteral("archive"), QStringLiteral("--verify")});
        // Verify exits 1 when a file differs and prints one line per changed file, its path
        // followed by a tab.
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out.count(u'\n'), 1);
        QVERIFY2(run.out.startsWith(changed + u'\t'), qPrintable(run.out));
    }

    // A headless PDF of several slips keeps each slip as a PDF of its own, never the run as a whole.
    void batchRunKeepsEachSlip()
    {
        SettingsFile settings;
        // CheckArchive turns keeping on for the tool's PDF command.
        settings.CheckArchive = 1;
        QVERIFY(QDir().mkpath(QFileInfo(SettingsPath()).path()));
        QVERIFY(WriteSettings(SettingsPath(), settings));
        // Removing the archive folder clears what the archive slot kept there, so the two entries
        // read below come only from this run.
        QDir(ArchiveFolder(DataRoot())).removeRecursively();
        QStringList slips;
        for (const QString &customer : {QStringLiteral("一番商会"), QStringLiteral("二番商会")}) {
            SlipDocument slip = ExportSlipFixture(true);
            slip.Party[PartyBlock::CustomerName] = customer;
            // Each slip file is named after its addressee, so the party in the index can be
            // compared with the file name.
            slips << QDir::home().filePath(customer);
            QVERIFY(WriteTextLines(slips.last(), SlipFileLines(slip)));
        }
        const QString out = QDir::home().filePath(QStringLiteral("run.pdf"));
        const Run run = runTool({QStringLiteral("pdf"), slips[0], slips[1], QStringLiteral("-o"), out});
        QCOMPARE(run.status, 0);
        const QList<ArchiveEntry> kept = ReadArchiveIndex(DataRoot());
        QCOMPARE(kept.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(kept[i].party, QFileInfo(slips[i]).fileName());
            const QString text = pdfText(ArchivedFilePath(DataRoot(), kept[i].fileName));
            // Each kept PDF holds its own addressee and not the other, so the run is split per
            // slip.
            QVERIFY2(text.contains(kept[i].party) && !text.contains(QFileInfo(slips[1 - i]).fileName()),
                     qPrintable(text));
        }
        QVERIFY(TamperedArchiveFiles(DataRoot()).isEmpty());
        QDir(ArchiveFolder(DataRoot())).removeRecursively();
        QFile::remove(SettingsPath());
    }

    // Keeping that fails is told on standard error; the PDF is still written, and the status says it was
    // not kept.
    void archiveFailureStillPrints()
    {
        SettingsFile settings;
        settings.CheckArchive = 1;
        QVERIFY(QDir().mkpath(QFileInfo(SettingsPath()).path()));
        QVERIFY(WriteSettings(SettingsPath(), settings));
        const QString folder = ArchiveFolder(DataRoot());
        QDir(folder).removeRecursively();
        // folder ends in a slash; a plain file at the same path without it stops the folder from
        // being made, so keeping fails.
        QVERIFY(WriteFileSafely(folder.chopped(1), "a file where the folder should be"));
        const QString slip = QDir::home().filePath(QStringLiteral("qualified-slip"));
        QVERIFY(WriteTextLines(slip, SlipFileLines(ExportSlipFixture(true))));
        const QString out = QDir::home().filePath(QStringLiteral("receipt.pdf"));
        const Run run = runTool({QStringLiteral("receipt"), slip, QStringLiteral("-o"), out});
        // Status 3 says the PDF was written but not kept, and the non-empty output below shows
        // printing went on.
        QCOMPARE(run.status, 3);
        QVERIFY(QFileInfo(out).size() > 0);
        QVERIFY2(run.err.contains(QStringLiteral("電子保存")), qPrintable(run.err));
        // The blocking file and the settings are removed so later runs can keep files again.
        QFile::remove(folder.chopped(1));
        QFile::remove(SettingsPath());
    }

};

PELMO_TEST_MAIN(TestQualified)
#include "tst_qualified.moc"
