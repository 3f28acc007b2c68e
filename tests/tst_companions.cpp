// The companion exchange from the main window, against stand-in companions (tests/companions): the
// address book's round trip in its three modes, the parcel import, the postal-code search, the accounting
// and money-transfer hand-overs, key messages, a companion that never answers, a missing companion, and
// continuous printing of a group.
#include "BatchRun.h"
#include "TestHome.h"

#include "app/exchange/GroupPrintBand.h"
#include "app/shell/MainWindow.h"
#include "settings/SettingsModel.h"
#include "app/common/CommandTable.h"
#include "app/printing/PrinterDialog.h"
#include "app/exchange/GroupLists.h"
#include "app/common/CommandButton.h"
#include "app/settings/SettingsPanel.h"
#include "app/slip/SlipSheet.h"
#include "app/exchange/CompanionExchange.h"
#include "app/exchange/CompanionLauncher.h"
#include "core/Clock.h"
#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "exchange/ExchangeFile.h"
#include "exchange/SlipExchangeBlock.h"
#include "platform/Printers.h"
#include "platform/Shell.h"
#include "storage/DataPaths.h"
#include "export/IssuedEntries.h"
#include "storage/SlipFile.h"
#include "storage/TextFile.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace {

// Starts programs for real (the stand-ins) and records what would have been opened.
class StartingShell : public RecordingShell
{
public:
    // The start is recorded, then the program is started detached. No pid is kept, so these
    // programs are never ended by the test.
    bool startProgram(const QString &program, const QStringList &arguments, const QString &workingFolder,
                      bool minimised) override
    {
        RecordingShell::startProgram(program, arguments, workingFolder, minimised);
        return QProcess::startDetached(program, arguments, workingFolder);
    }
};

// Builds the path of a named exchange file inside the application data folder.
QString exchange(const QString &name)
{
    return ExchangeFilePath(AppDataDir(), name);
}

// An unreadable or missing file gives an empty array. A check against expected bytes then fails by
// comparison instead of by error.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The expected lines go through the same WriteExchangeFile the program uses and are read back as
// bytes. Expected and received files then share one encoding and line-end form. The scratch file
// is overwritten on every call.
QByteArray cp932Lines(const QStringList &lines)
{
    const QString path = QDir::homePath() + QStringLiteral("/expected.sys");
    WriteExchangeFile(path, lines);
    return bytesOf(path);
}

// Group 3 gives "<data root>Corvid_Data/Gro3". The data root already ends in a separator.
QString groupFolder(int number)
{
    return DataRoot() + QStringLiteral("Corvid_Data/Gro") + QString::number(number);
}

// A group record: lines 1, 2, 3, 5 and 7 are the customer lines.
void writeMember(int group, const QString &entry, const QString &name)
{
    // The seven lines are the postal code "100-000" plus the entry's last character, "東京都", two
    // blanks, the name, a blank, and a phone. For "■a" that code is "100-000a", which lets a test
    // find the member in printed text.
    QDir().mkpath(groupFolder(group));
    QVERIFY(WriteTextLines(groupFolder(group) + QLatin1Char('/') + entry,
                           {QStringLiteral("100-000") + entry.right(1), QStringLiteral("東京都"), QString(),
                            QString(), name, QString(), QStringLiteral("03-0000-0000")}));
}

} // namespace

class TestCompanions : public QObject
{
    Q_OBJECT

private slots:
    // Four companion names are copies of the same PELMO_STANDIN binary. Each test chooses what the
    // copies do through the PELMO_STANDIN_* environment variables, which started programs inherit.
    void initTestCase()
    {
        dataPaths().ProgramFolder = QDir::homePath() + QStringLiteral("/program");
        QDir().mkpath(dataPaths().ProgramFolder);
        for (const QString &name : QStringList{QStringLiteral("corvid"), QStringLiteral("ledra"),
                                               QStringLiteral("zipfin"), QStringLiteral("transa")})
            QVERIFY(QFile::copy(QStringLiteral(PELMO_STANDIN),
                                dataPaths().ProgramFolder + QLatin1Char('/') + name));
        // The fixed day gives slip file names "2024/05/01".
        SetToday(QDate(2024, 5, 1));
        Printers::SetInstalledNamesForTesting(QStringList{Printers::PdfPrinterName()},
                                              Printers::PdfPrinterName());
        QDir().mkpath(AppDataDir());
        // One empty version marker serves the whole run. `missingVersionMarkerEndsTheStart` moves
        // it away and back.
        QVERIFY(WriteTextLines(exchange(ExchangeFiles::AddressVersionMarker(0)), {}));
        SetCompanionWaitLimit(5000);
    }

    void init()
    {
        m_prompt = ScriptedPrompt();
        m_guard = std::make_unique<PromptGuard>(&m_prompt);
        m_shell = std::make_unique<StartingShell>();
        m_shellGuard = std::make_unique<ShellGuard>(m_shell.get());
        // Clearing these variables keeps settings made by a previous test from reaching programs
        // started by this one.
        for (const char *name : {"PELMO_STANDIN_MODE", "PELMO_STANDIN_GROUP", "PELMO_STANDIN_HONORIFIC",
                                 "PELMO_STANDIN_SILENT", "PELMO_STANDIN_DATE",
                                 "PELMO_STANDIN_HANDLING_MS"})
            qunsetenv(name);
    }

    void cleanup()
    {
        // `m_shell` is not reset here, because the next `init` replaces it. The shell guard still
        // goes before the prompt guard.
        m_form.reset();
        m_shellGuard.reset();
        m_guard.reset();
    }

    void addressBookRoundTrip_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("honorificLine");
        QTest::addColumn<QString>("honorific");
        // The honorific line sent back decides the slip's honorific. A "-" clears it, an empty
        // line gives 様, and 御中 is kept.
        QTest::newRow("mode 0, honorific -") << 0 << "-" << QString();
        QTest::newRow("mode 1, honorific empty") << 1 << QString() << "様";
        QTest::newRow("mode 2") << 2 << "御中"
                                << "御中";
    }
    void addressBookRoundTrip()
    {
        QFETCH(int, mode);
        QFETCH(QString, honorificLine);
        QFETCH(QString, honorific);
        // Group 3 gets three members for the group modes. Mode 0 hands back a single address
        // instead.
        for (const QString &entry :
             QStringList{QStringLiteral("■a"), QStringLiteral("■b"), QStringLiteral("■c")})
            writeMember(3, entry, QStringLiteral("会員") + entry);
        qputenv("PELMO_STANDIN_MODE", QByteArray::number(mode));
        qputenv("PELMO_STANDIN_GROUP", "3");
        qputenv("PELMO_STANDIN_HONORIFIC", honorificLine.toUtf8());
        // The received copy is removed, so the QTRY below waits for this run's hand-over.
        QFile::remove(exchange(QStringLiteral("standin-corvid.sys")));
        MainWindow &form = startWindow();
        form.editor().setPartyLine(3, QStringLiteral("山田商店"));
        form.editor().setSlipNumber(QStringLiteral("12"));
        // No is the default answer, so any question about saving the typed slip declines it.
        m_prompt.defaultAnswer = PromptAnswer::No; // the typed slip is not to be saved
        // These are the lines the book should receive, taken before the hand-over changes the
        // document.
        const QStringList sent = AddressSendLines(form.editor().document(), false);

        form.runCommand(Command::OpenAddressBook);
        // The address book received the slip as add5r.sys …
        QTRY_VERIFY(QFile::exists(exchange(QStringLiteral("standin-corvid.sys"))));
        QCOMPARE(m_shell->calls.at(0).arguments, QStringList{QStringLiteral("qapp5")});
        // … and handed an address back with its key message.
        if (mode == 0) {
            QTRY_COMPARE(form.editor().document().Party[3], QStringLiteral("見本商事"));
            QCOMPARE(form.editor().document().Party[1], QStringLiteral("東京都千代田区千代田1,2"));
            QCOMPARE(form.editor().document().Honorific, honorific);
            QVERIFY(!form.groupPrintBand()->isVisible());
            QVERIFY(form.slipSheet()->partyField(3)->isVisible());
        } else {
            QTRY_VERIFY(form.companions()->continuousPrintMode());
            QVERIFY(form.groupPrintBand()->isVisible());
            QVERIFY(!form.slipSheet()->partyField(3)->isVisible());
            QCOMPARE(form.editor().document().Party[3], QString()); // emptied for the members
            QCOMPARE(form.editor().document().Honorific, honorific);
            QCOMPARE(form.groupLists()->members().size(), 3);
            // Only mode 2 reads a sent order, which starts with "■c". Mode 1 prints in folder
            // order and mode 2 in the sent order.
            QCOMPARE(form.groupLists()->sentOrder().size(), mode == 2 ? 3 : 0);
            if (mode == 2) QCOMPARE(form.groupLists()->sentOrder().at(0), QStringLiteral("■c"));
            QCOMPARE(form.companions()->groupOrder(),
                     mode == 1 ? GroupPrintOrder::FolderOrder : GroupPrintOrder::SentOrder);
        }
        // The bytes the program received must equal the CP932 encoding of `sent`.
        QCOMPARE(bytesOf(exchange(QStringLiteral("standin-corvid.sys"))), cp932Lines(sent));
        // None of the notices may be a save question, because the hand-over fills the slip instead
        // of replacing it.
        for (const ScriptedPrompt::Message &m : m_prompt.messages)
            QVERIFY2(!m.text.contains(QStringLiteral("保存しますか")), qPrintable(m.text));
    }

    // Address and postal-code hand-overs fill the customer of the slip being written and ask nothing about
    // saving it, twice in a row too; the rows stay. The parcel import replaces the slip and asks first.
    void onlyAReplacingHandOverAsksToSave()
    {
        MainWindow &form = startWindow();
        SlipEditor &editor = form.editor();
        editor.setProductName(0, QStringLiteral("煎茶"));
        editor.setQuantity(0, QStringLiteral("2"));
        editor.setUnitPrice(0, QStringLiteral("800"));
        // Cancel is the default answer, so a save question would stop the hand-over, and the name
        // would then stay "手入力商店".
        m_prompt.defaultAnswer = PromptAnswer::Cancel; // a save question would stop the hand-over
        // Two rounds show that a second hand-over also asks nothing. Each round waits until the
        // previous companion's window is gone.
        for (int round = 0; round < 2; ++round) {
            editor.setPartyLine(PartyBlock::CustomerName, QStringLiteral("手入力商店"));
            QFile::remove(exchange(QStringLiteral("standin-corvid.sys")));
            form.runCommand(Command::OpenAddressBook);
            QTRY_COMPARE(editor.document().Party[PartyBlock::CustomerName], QStringLiteral("見本商事"));
            QTRY_VERIFY(QFile::exists(exchange(QStringLiteral("standin-corvid.sys"))));
            QTRY_VERIFY(!CompanionWindowExists(Companions::addressBook())); // the stand-in has ended
        }
        QVERIFY(WriteExchangeFile(exchange(ExchangeFiles::PostalCodeResult()),
                                  {QStringLiteral("530-0001"), QStringLiteral("大阪府大阪市北区梅田")}));
        form.companions()->ReceiveKeyMessage(QStringLiteral("120_1"));
        QCOMPARE(editor.document().Party[0], QStringLiteral("530-0001"));
        QCOMPARE(editor.document().row(0).ProductName, QStringLiteral("煎茶"));
        QVERIFY(editor.isModified());
        QVERIFY2(m_prompt.messages.isEmpty(), qPrintable(m_prompt.messages.value(0).text));

        // The parcel import: キャンセル keeps the slip, はい files it and then imports.
        QProcess parcel;
        parcel.start(QStringLiteral(PELMO_STANDIN), {QStringLiteral("--as=parcel")});
        QTRY_COMPARE(m_prompt.messages.size(), 1);
        QCOMPARE(m_prompt.messages.at(0).text, QStringLiteral("伝票が変更されています。保存しますか？"));
        QTRY_COMPARE(parcel.state(), QProcess::NotRunning);
        QCOMPARE(editor.document().row(0).ProductName, QStringLiteral("煎茶"));
        // After a slip number is set and Yes is scripted, "122_1" files the slip under date,
        // number and the customer "見本商事", then replaces the rows with the parcel's.
        editor.setSlipNumber(QStringLiteral("000031"));
        m_prompt.answers = {PromptAnswer::Yes};
        form.companions()->ReceiveKeyMessage(QStringLiteral("122_1"));
        QVERIFY(QFileInfo::exists(
            SlipFilePath(SlipFolder(DataRoot()), SlipFileName(QStringLiteral("2024/05/01"), QStringLiteral("000031"),
                                                              QStringLiteral("見本商事")))));
        QCOMPARE(editor.document().row(0).ProductName, QStringLiteral("お歳暮セット"));
    }

    void parcelImportAtStartUpAndByKey_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("shipping");
        // The row names state the divisor applied to the fee on each date. Row 6's unit price is
        // expected as 1019 on 2019/09/30 and 1000 from 2019/10/01.
        QTest::newRow("2019/09/30: fee / 1.08") << "2019/09/30"
                                                << "1019";
        QTest::newRow("2019/10/01: fee / 1.1") << "2019/10/01"
                                               << "1000";
    }
    void parcelImportAtStartUpAndByKey()
    {
        QFETCH(QString, date);
        QFETCH(QString, shipping);
        qputenv("PELMO_STANDIN_DATE", date.toUtf8());
        // No window is there yet: the companion writes its files and starts the program with "Parvex".
        QCOMPARE(QProcess::execute(QStringLiteral(PELMO_STANDIN), {QStringLiteral("--as=parcel")}), 1);
        {
            // Started with "Parvex", the window reads those files. It sets row 6 and the date,
            // totals 4400, and removes the gift file after reading.
            MainWindow &form = startWindow({QStringLiteral("Parvex")});
            QCOMPARE(form.editor().document().row(6).UnitPrice, shipping);
            QCOMPARE(form.editor().document().SlipDate, date);
            QCOMPARE(form.expectedTotal(), 4400);
            QVERIFY(!QFile::exists(exchange(ExchangeFiles::ParcelGift())));
        }
        // The first window is destroyed before the second is built.
        m_form.reset();
        // With the window open it sends Shift+F11.
        MainWindow &form = startWindow();
        QProcess parcel;
        // With the window open, the program exits 0, and row 0's remarks and exclusive tax mode
        // arrive as well.
        parcel.start(QStringLiteral(PELMO_STANDIN), {QStringLiteral("--as=parcel")});
        QTRY_COMPARE(form.editor().document().row(6).UnitPrice, shipping);
        QTRY_COMPARE(parcel.state(), QProcess::NotRunning);
        QCOMPARE(parcel.exitCode(), 0);
        QCOMPARE(form.editor().document().row(0).Remarks, QStringLiteral("のし付"));
        QCOMPARE(form.editor().document().TaxMode, TaxMode::Exclusive);
    }

    void keyMessageReceivedTwiceActsTwice()
    {
        MainWindow &form = startWindow();
        QVERIFY(WriteExchangeFile(exchange(ExchangeFiles::PostalCodeResult()),
                                  {QStringLiteral("100-0001"), QStringLiteral("東京都")}));
        // pelmo-sendkey is a built helper that sends the text to the window with the given title,
        // here the main window's own.
        const QString sendkey = QStringLiteral(PELMO_BUILD_DIR "/src/pelmo-sendkey");
        for (int round = 0; round < 2; ++round) {
            form.editor().setPartyLine(0, QStringLiteral("changed"));
            QProcess process;
            process.start(sendkey, {AppTitle(), QStringLiteral("120_1")});
            QTRY_COMPARE(form.editor().document().Party[0], QStringLiteral("100-0001"));
            QTRY_COMPARE(process.state(), QProcess::NotRunning);
            QCOMPARE(process.exitCode(), 0);
        }
        // Other shift states, the resting caption and a text without "_" do nothing.
        form.editor().setPartyLine(0, QStringLiteral("changed"));
        // Shift states 3 and 0, the resting caption "SEND", a text without "_", and "123_5" all
        // leave the line as it was.
        for (const QString &text :
             QStringList{QStringLiteral("120_3"), QStringLiteral("120_0"), QStringLiteral("SEND"),
                         QStringLiteral("120"), QStringLiteral("123_5")})
            form.companions()->ReceiveKeyMessage(text);
        QCOMPARE(form.editor().document().Party[0], QStringLiteral("changed"));
        // The keys themselves: Shift+F9 acts, Ctrl+Shift+F9 does not.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(&form, Qt::Key_F9, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(form.editor().document().Party[0], QStringLiteral("changed"));
        QTest::keyClick(&form, Qt::Key_F9, Qt::ShiftModifier);
        QCOMPARE(form.editor().document().Party[0], QStringLiteral("100-0001"));
    }

    void cutShortHandOverIsTold_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("told");
        // fromPV.sys ends after row 1: row 1 stays, the date and the customer are not touched.
        QTest::newRow("short parcel file")
            << "fromPV.sys" << QByteArray("A\r\n2\r\n300\r\n600\r\nmemo\r\nB\r\n") << 122
            << "fromPV.sys の 7 行目を読めませんでした（ファイルが途中で終わっています）";
        QTest::newRow("undecodable address")
            << "add5.sys" << QByteArray("0\r\n1\r\n100\r\n\xFF\xFF\r\n") << 123
            << "add5.sys の 4 行目を読めませんでした（文字として読めないバイトがあります）";
    }
    void cutShortHandOverIsTold()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(int, key);
        QFETCH(QString, told);
        // A gift file left from an earlier test is removed so it cannot feed the parcel import.
        QFile::remove(exchange(ExchangeFiles::ParcelGift()));
        // Written raw, not through WriteExchangeFile, so the cut-short text and the invalid bytes
        // reach the reader as they are.
        QFile out(exchange(file));
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        MainWindow &form = startWindow();
        const QString date = form.editor().document().SlipDate;
        // Delivers the key straight to the companions, which then read the file and raise exactly
        // one notice.
        form.companions()->KeyDown(key, 1);
        QCOMPARE(m_prompt.messages.size(), 1);
        QVERIFY2(m_prompt.messages[0].text.startsWith(told), qPrintable(m_prompt.messages[0].text));
        const SlipDocument &doc = form.editor().document();
        // The slip date is left unchanged by a cut-short hand-over.
        QCOMPARE(doc.SlipDate, date);
        if (key == 122) {
            QCOMPARE(doc.row(0).Amount, QStringLiteral("600"));
            QCOMPARE(doc.row(0).Remarks, QStringLiteral("memo"));
            QCOMPARE(doc.row(1).ProductName, QString());
        } else {
            QCOMPARE(doc.Party[0], QStringLiteral("100"));
            QCOMPARE(doc.Party[1], QString());
        }
    }

    void postalCodeWithShiftTakesTheLastResult()
    {
        MainWindow &form = startWindow();
        QVERIFY(WriteExchangeFile(exchange(ExchangeFiles::PostalCodeResult()),
                                  {QStringLiteral("100-0001"), QStringLiteral("東京都")}));
        // The typed address is longer than the result. Shift with the command still takes the last
        // result and replaces it with "東京都", asking nothing.
        form.editor().setPartyLine(1, QStringLiteral("東京都千代田区1-1")); // longer: Shift+F9 would ask
        form.runCommand(Command::SearchPostalCode, Qt::ShiftModifier);
        QCOMPARE(form.editor().document().Party[0], QStringLiteral("100-0001"));
        QCOMPARE(form.editor().document().Party[1], QStringLiteral("東京都"));
        QVERIFY(m_prompt.messages.isEmpty());
        // Nothing is started: the result comes from the file already written.
        QVERIFY(m_shell->calls.isEmpty()); // nothing started
    }

    void accountingAndTransferAndPostalCode()
    {
        MainWindow &form = startWindow();
        SlipEditor &editor = form.editor();
        editor.setPartyLine(3, QStringLiteral("山田商店"));
        editor.setPartyLine(0, QStringLiteral("1000001"));
        editor.setSlipNumber(QStringLiteral("000005"));
        editor.setProductName(0, QStringLiteral("りんご"));
        editor.setQuantity(0, QStringLiteral("2"));
        editor.setUnitPrice(0, QStringLiteral("1200"));
        // Removing these files first makes each QTRY below wait for this test's hand-over.
        for (const QString &kept :
             QStringList{QStringLiteral("standin-ledra.sys"), QStringLiteral("standin-transa.sys"),
                         QStringLiteral("standin-zipfin.txt"), QStringLiteral("ynoC.sys")})
            QFile::remove(exchange(kept));

        // Accounting: started minimised, asked "Ledraに納品データを送ります", then sent "123_1".
        form.runCommand(Command::SendToAccounting);
        QTRY_VERIFY(QFile::exists(exchange(QStringLiteral("standin-ledra.sys"))));
        QCOMPARE(bytesOf(exchange(QStringLiteral("standin-ledra.sys"))),
                 cp932Lines(AccountingEntryLines(editor.document())));
        // The first notice is titled "納品データを送る", and the accounting program was asked to start
        // minimised.
        QCOMPARE(m_prompt.messages.at(0).title, QStringLiteral("納品データを送る"));
        QVERIFY(m_shell->calls.at(0).minimised);

        // Money transfer: started with "qapp5a", reads add5.sys.
        form.runCommand(Command::MoneyTransferForm);
        QTRY_VERIFY(QFile::exists(exchange(QStringLiteral("standin-transa.sys"))));
        // The received transfer file matches TransferHandOverLines for the current document,
        // CP932-encoded.
        QCOMPARE(bytesOf(exchange(QStringLiteral("standin-transa.sys"))),
                 cp932Lines(TransferHandOverLines(editor.document(), false)));

        // Postal-code search: one argument, the caption, ">>>" and the postal code; it answers with Shift+F9.
        form.runCommand(Command::SearchPostalCode);
        QTRY_COMPARE(editor.document().Party[1], QStringLiteral("東京都千代田区千代田"));
        QCOMPARE(editor.document().Party[0], QStringLiteral("100-0001"));
        // The single argument is the caption, ">>>" and the unformatted code "1000001". The answer
        // turns it into "100-0001" plus the address.
        QCOMPARE(m_shell->calls.last().arguments, QStringList{AppTitle() + QStringLiteral(">>>1000001")});
        // With the right button the search starts without a postal code.
        QTest::mouseClick(form.commands().button(Command::SearchPostalCode), Qt::RightButton);
        QCOMPARE(m_shell->calls.last().arguments, QStringList{AppTitle()});
    }

    void companionThatNeverAnswers()
    {
        MainWindow &form = startWindow();
        qputenv("PELMO_STANDIN_SILENT", "1");
        // The limit is shortened to 1500, so the call must return well within 5000 ms. It is
        // restored before the checks, because a failing check returns at once and would leave 1500
        // for later tests.
        SetCompanionWaitLimit(1500);
        QElapsedTimer clock;
        clock.start();
        form.runCommand(Command::SendToAccounting);
        QVERIFY(clock.elapsed() < 5000);
        SetCompanionWaitLimit(5000);
        QCOMPARE(m_prompt.messages.size(), 1);
        QVERIFY2(m_prompt.messages[0].text.startsWith(QStringLiteral("Ledraから応答がありませんでした。")),
                 qPrintable(m_prompt.messages[0].text));
        // The accounting entries file stays on disk after the failure.
        QVERIFY(QFile::exists(exchange(ExchangeFiles::AccountingEntries()))); // the file stays for a later try
    }

    void companionThatTakesLongToHandle()
    {
        // The window is there at once; handling the message takes 7 seconds, longer than the time a window
        // has to appear. That is no failure: nothing is told, and the message went over once.
        MainWindow &form = startWindow();
        // Handling takes 7000 ms, more than the 5000 limit, yet the send counts as done. The
        // variable is cleared right after, so later programs do not inherit it.
        qputenv("PELMO_STANDIN_HANDLING_MS", "7000");
        const QString received = exchange(QStringLiteral("standin-ledra-received.txt"));
        QFile::remove(received);
        form.runCommand(Command::SendToAccounting);
        qunsetenv("PELMO_STANDIN_HANDLING_MS");
        QCOMPARE(m_prompt.messages.size(), 1);
        QCOMPARE(m_prompt.messages[0].text, QStringLiteral("Ledraに納品データを送ります"));
        // The received record holds "123_1" once, so the message was not sent again after the
        // limit.
        QCOMPARE(bytesOf(received), QByteArray("123_1\n"));
        QVERIFY(QFile::exists(exchange(QStringLiteral("standin-ledra.sys"))));
    }

    void missingCompanionOffersTheHomePage_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // Transfer and accounting ask under the application title. The address book and
        // postal-code search ask under a bracketed title with a longer text.
        QTest::newRow("transfer")
            << Command::MoneyTransferForm << AppTitle()
            << "TransaVer0 がインストールされていません。\nQavo Worksホームページへアクセスしますか？";
        QTest::newRow("accounting")
            << Command::SendToAccounting << AppTitle()
            << "LedraVer0 がインストールされていません。\nQavo Worksホームページへアクセスしますか？";
        QTest::newRow("address book")
            << Command::OpenAddressBook << "[Qavo Worksアプリ]"
            << "CorvidVer0 がインストールされていません\nCorvidはQavo Worksホームページから"
               "ダウンロードしていただけます\nQavo Worksホームページへアクセスしますか？";
        QTest::newRow("postal code")
            << Command::SearchPostalCode << "[Qavo Worksアプリ]"
            << "ZipfinVer0 がインストールされていません\nQavo Worksホームページから"
               "ダウンロードしていただけます\nQavo Worksホームページへアクセスしますか？";
    }
    void missingCompanionOffersTheHomePage()
    {
        QFETCH(Command, command);
        QFETCH(QString, title);
        QFETCH(QString, text);
        const QString installed = dataPaths().ProgramFolder;
        // The program folder is swapped for an empty one, so the companion cannot be found. It is
        // restored right after the command, before any check can return early.
        dataPaths().ProgramFolder = QDir::homePath() + QStringLiteral("/empty-program");
        QDir().mkpath(dataPaths().ProgramFolder);
        MainWindow &form = startWindow();
        m_prompt.answers = {PromptAnswer::Yes};
        form.runCommand(command);
        dataPaths().ProgramFolder = installed;
        QCOMPARE(m_prompt.messages.size(), 1);
        QCOMPARE(m_prompt.messages[0].title, title);
        QCOMPARE(m_prompt.messages[0].text, text);
        // Answering Yes leads to exactly one shell call, an OpenUrl. No program is started.
        QCOMPARE(m_shell->calls.size(), 1);
        QCOMPARE(m_shell->calls[0].kind, RecordingShell::Call::OpenUrl);
    }

    void startedWithQapp5TakesTheGroup()
    {
        for (const QString &entry : QStringList{QStringLiteral("■a"), QStringLiteral("■b")})
            writeMember(6, entry, QStringLiteral("会員") + entry);
        // Lines: mode 1, group 6, seven customer lines, "[TextEnd]", and "-" as the honorific,
        // which clears it.
        QVERIFY(WriteExchangeFile(exchange(ExchangeFiles::TransferHandOver()),
                                  {QStringLiteral("1"), QStringLiteral("6"), QStringLiteral("1"),
                                   QStringLiteral("2"), QStringLiteral("3"), QString(), QStringLiteral("4"),
                                   QString(), QStringLiteral("5"), QStringLiteral("[TextEnd]"),
                                   QStringLiteral("-")}));
        // The "qapp5" argument makes start-up take the group from the file: two members, the party
        // name and honorific empty, the slip unmodified, and nothing asked.
        MainWindow &form = startWindow({QStringLiteral("qapp5")});
        QVERIFY(m_prompt.messages.isEmpty()); // nothing asked about the slip at start-up
        QVERIFY(form.companions()->continuousPrintMode());
        QCOMPARE(form.groupLists()->members().size(), 2);
        QCOMPARE(form.editor().document().Party[3], QString());
        QCOMPARE(form.editor().document().Honorific, QString());
        QVERIFY(!form.editor().isModified());
    }

    void missingVersionMarkerEndsTheStart()
    {
        const QString marker = exchange(ExchangeFiles::AddressVersionMarker(0));
        // The marker is renamed rather than deleted, so it can be put back for later tests.
        QVERIFY(QFile::rename(marker, marker + QStringLiteral(".away")));
        m_prompt.answers = {PromptAnswer::No};
        // Built directly rather than through `startWindow`, whose qFatal would end the run when
        // `startUp` fails.
        MainWindow form({QStringLiteral("qapp5")});
        const bool loaded = form.startUp();
        // The marker is restored before the checks, so a failing check cannot leave it missing for
        // later tests.
        QVERIFY(QFile::rename(marker + QStringLiteral(".away"), marker));
        QVERIFY(!loaded);
        QCOMPARE(m_prompt.messages.size(), 1);
        QCOMPARE(m_prompt.messages[0].title, QStringLiteral("Qavo Works"));
        QVERIFY(m_prompt.messages[0].text.startsWith(
            QStringLiteral("Corvidのバージョンが違います\nCorvid Ver0 ")));
    }

    void groupOfThreePrintsThreeSheets_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QStringList>("printed");
        QTest::newRow("mode 1: folder order")
            << 1 << QStringList()
            << QStringList{QStringLiteral("■a"), QStringLiteral("■b"), QStringLiteral("■c")};
        // Mode 2 prints only the names in the order list that start with ■, in list order. "x" is
        // skipped, and "■b", which is not listed, is not printed.
        QTest::newRow("mode 2: order list, a name without ■ skipped")
            << 2 << QStringList{QStringLiteral("■c"), QStringLiteral("x"), QStringLiteral("■a")}
            << QStringList{QStringLiteral("■c"), QStringLiteral("■a")};
    }
    void groupOfThreePrintsThreeSheets()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, order);
        QFETCH(QStringList, printed);
        // Group 11 or 12, so the two rows use separate folders and PDF names.
        const int group = 10 + mode;
        for (const QString &entry :
             QStringList{QStringLiteral("■a"), QStringLiteral("■b"), QStringLiteral("■c")})
            writeMember(group, entry, QStringLiteral("会員") + entry.right(1));
        MainWindow &form = enterGroup(group, mode, order);
        form.editor().setSlipNumber(QStringLiteral("7"));
        form.editor().setProductName(0, QStringLiteral("年会費"));
        form.editor().setQuantity(0, QStringLiteral("1"));
        form.editor().setUnitPrice(0, QStringLiteral("5000"));

        whenModal([](QWidget *w) { static_cast<PrinterDialog *>(w)->startCancelButtons[0]->click(); });
        form.runCommand(Command::StartGroupPrint);

        const QString pdf = QDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
                                .filePath(QStringLiteral("Gro%1.pdf").arg(group));
        QCOMPARE(pdfPages(pdf), printed.size());
        const QString text = pdfText(pdf);
        for (int i = 0; i < printed.size(); ++i) {
            // Numbers count from 7 in print order. Mode 2 prints "000007" for 会員c and "000008" for
            // 会員a.
            const QString number = QStringLiteral("%1").arg(7 + i, 6, 10, QLatin1Char('0'));
            const QString name = QStringLiteral("会員") + printed[i].right(1);
            QVERIFY2(text.contains(name), qPrintable(text));
            QVERIFY(QFile::exists(SlipFilePath(SlipFolder(DataRoot()),
                                               SlipFileName(QStringLiteral("2024/05/01"), number, name))));
        }
        QCOMPARE(form.editor().document().SlipNumber,
                 QStringLiteral("%1").arg(7 + printed.size(), 6, 10, QLatin1Char('0')));
        QCOMPARE(form.editor().document().Party[3], QStringLiteral("会員") + printed.last().right(1));
        QVERIFY(m_prompt.messages.isEmpty());
    }

    // With a registration number, continuous printing asks once about what the members' slips miss, and
    // with keeping on each member's slip goes into the archive as a PDF of its own.
    void qualifiedRunIsCheckedOnceAndKeptPerSlip()
    {
        writeMember(50, QStringLiteral("■a"), QStringLiteral("組合員a"));
        writeMember(50, QStringLiteral("■b"), QStringLiteral("組合員b"));
        MainWindow &form = enterGroup(50, 1, {});
        SettingsPanel &panel = *form.settingsPanel();
        // Setting a registration number turns on the qualified check, as the next line asserts.
        form.settings().setRegistrationNumber(QStringLiteral("T7010705000725"));
        QVERIFY(panel.flagBox(SettingFlag::CheckQualified)->isChecked());
        // Keeping issued PDFs archives each member's slip on its own.
        panel.flagBox(SettingFlag::KeepIssuedPdfs)->setChecked(true);
        form.editor().setSlipNumber(QStringLiteral("7"));
        form.editor().setProductName(0, QStringLiteral("年会費"));
        form.editor().setQuantity(0, QStringLiteral("1"));
        form.editor().setUnitPrice(0, QStringLiteral("5000"));
        const QString pdf = QDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
                                .filePath(QStringLiteral("Gro50.pdf"));

        // No issuer name: one question for the run; 戻る prints and keeps nothing.
        m_prompt.answers = {PromptAnswer::No};
        // Presses start in the printer dialog. The question about the missing issuer name follows,
        // and No on it is 戻る.
        whenModal([](QWidget *w) { static_cast<PrinterDialog *>(w)->startCancelButtons[0]->click(); });
        form.runCommand(Command::StartGroupPrint);
        // One question comes with PrintOrBack buttons. Going back writes no PDF and leaves the
        // number at "7".
        QCOMPARE(m_prompt.messages.size(), 1);
        QCOMPARE(m_prompt.messages[0].buttons, PromptButtons::PrintOrBack);
        QVERIFY(m_prompt.messages[0].text.contains(QStringLiteral("発行者")));
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(form.editor().document().SlipNumber, QStringLiteral("7"));

        // 印刷する: two sheets, and two archived PDFs of one slip each.
        m_prompt.answers = {PromptAnswer::Yes};
        whenModal([](QWidget *w) { static_cast<PrinterDialog *>(w)->startCancelButtons[0]->click(); });
        form.runCommand(Command::StartGroupPrint);
        // The second run adds just one more question, asked once for both members.
        QCOMPARE(m_prompt.messages.size(), 2);
        QCOMPARE(pdfPages(pdf), 2);
        // The archive index lists the slips in print order, numbered "000007" and "000008".
        const QList<ArchiveEntry> kept = ReadArchiveIndex(DataRoot());
        QCOMPARE(kept.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const QString name = QStringLiteral("組合員") + QLatin1Char(char('a' + i));
            QCOMPARE(kept[i].party, name);
            QCOMPARE(kept[i].number, QStringLiteral("00000%1").arg(7 + i));
            QCOMPARE(kept[i].amount, ArchiveEntryOfSlip(form.editor().document()).amount); // same items
            const QString archived = ArchivedFilePath(DataRoot(), kept[i].fileName);
            QCOMPARE(pdfPages(archived), 1);
            const QString text = pdfText(archived);
            QVERIFY2(text.contains(name) && text.contains(QStringLiteral("T7010705000725")), qPrintable(text));
            // Each archived PDF holds only its own member: member a's file lacks 組合員b, and member
            // b's lacks 組合員a.
            QVERIFY(!text.contains(QStringLiteral("組合員") + QLatin1Char(char('b' - i))));
        }
        QVERIFY(TamperedArchiveFiles(DataRoot()).isEmpty());
    }

    void keyMessageDuringARunWaitsForItsEnd()
    {
        writeMember(40, QStringLiteral("■a"), QStringLiteral("会員a"));
        MainWindow &form = enterGroup(40, 1, {});
        QVERIFY(WriteExchangeFile(exchange(ExchangeFiles::PostalCodeResult()), {QStringLiteral("999-9999"), QString()}));
        // The key message arrives while the printer dialog is open, before the run starts
        // printing.
        whenModal([&form](QWidget *w) {
            form.companions()->ReceiveKeyMessage(QStringLiteral("120_1")); // arrives while the dialog is open
            static_cast<PrinterDialog *>(w)->startCancelButtons[0]->click();
        });
        form.runCommand(Command::StartGroupPrint);
        const QString pdf = QDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
                                .filePath(QStringLiteral("Gro40.pdf"));
        const QString printed = pdfText(pdf);
        // The printed member's postal code "100-000a" appears and the message's "999-9999" does
        // not. The message is handled only after the run.
        QVERIFY2(printed.contains(QStringLiteral("100-000a")) &&
                     !printed.contains(QStringLiteral("999-9999")),
                 qPrintable(printed));
        QTRY_COMPARE(form.editor().document().Party[0], QStringLiteral("999-9999"));
    }

    void memberWhoseSaveFailsStopsTheRun()
    {
        writeMember(20, QStringLiteral("■a"), QStringLiteral("会員a"));
        writeMember(20, QStringLiteral("■b"), QStringLiteral("会員b"));
        writeMember(20, QStringLiteral("■c"), QStringLiteral("会員c"));
        // Where the second member's slip file would go stands a folder: that save fails.
        QDir().mkpath(SlipFilePath(
            SlipFolder(DataRoot()),
            SlipFileName(QStringLiteral("2024/05/01"), QStringLiteral("000002"), QStringLiteral("会員b"))));
        MainWindow &form = enterGroup(20, 1, {});
        // Yes is the default answer, so any question about replacing that file gets Yes.
        m_prompt.defaultAnswer = PromptAnswer::Yes; // replace it
        form.editor().setSlipNumber(QStringLiteral("1"));
        whenModal([](QWidget *w) { static_cast<PrinterDialog *>(w)->startCancelButtons[0]->click(); });
        form.runCommand(Command::StartGroupPrint);

        const QString pdf = QDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
                                .filePath(QStringLiteral("Gro20.pdf"));
        // Only member a is printed. The notice names "■b", the number stays at "000002", and
        // member c gets no file.
        QCOMPARE(pdfPages(pdf), 1); // the first member only
        QVERIFY(!m_prompt.messages.isEmpty());
        QVERIFY2(m_prompt.messages.last().text.startsWith(
                     QStringLiteral("「■b」の伝票を保存できなかったため、連続印刷をここで中止しました。")),
                 qPrintable(m_prompt.messages.last().text));
        QCOMPARE(form.editor().document().SlipNumber, QStringLiteral("000002"));
        QVERIFY(!QFile::exists(SlipFilePath(
            SlipFolder(DataRoot()),
            SlipFileName(QStringLiteral("2024/05/01"), QStringLiteral("000003"), QStringLiteral("会員c")))));
    }

    void groupLineThatIsNotANumberNamesNoFolder()
    {
        // "/../Gro5" appended to ".../Gro" would lead into another group's folder.
        QDir().mkpath(DataRoot() + QStringLiteral("Corvid_Data/Gro"));
        writeMember(5, QStringLiteral("■a"), QStringLiteral("会員a"));
        QVERIFY(WriteExchangeFile(exchange(ExchangeFiles::TransferHandOver()),
                                  {QStringLiteral("1"), QStringLiteral("/../Gro5"), QString(), QString(),
                                   QString(), QString(), QString(), QString(), QString(),
                                   QStringLiteral("[TextEnd]")}));
        MainWindow &form = startWindow();
        // Taking the group line, the window enters continuous printing with no members instead of
        // reading group 5.
        form.companions()->KeyDown(123, 1);
        QVERIFY(form.companions()->continuousPrintMode());
        QCOMPARE(form.groupLists()->members().size(), 0);
    }

    void emptyGroupIsToldAfterTheDialog()
    {
        // The folder exists but holds no member files.
        QDir().mkpath(groupFolder(30));
        MainWindow &form = enterGroup(30, 1, {});
        form.editor().setSlipNumber(QStringLiteral("4"));
        whenModal([](QWidget *w) { static_cast<PrinterDialog *>(w)->startCancelButtons[0]->click(); });
        form.runCommand(Command::StartGroupPrint);
        // Only after the printer dialog is one Information notice raised. The slip number stays
        // "4".
        QCOMPARE(m_prompt.messages.size(), 1);
        QCOMPARE(m_prompt.messages[0].text, QStringLiteral("このグループには登録がありません"));
        QCOMPARE(m_prompt.messages[0].icon, PromptIcon::Information);
        QCOMPARE(form.editor().document().SlipNumber, QStringLiteral("4"));
    }

private:
    MainWindow &startWindow(const QStringList &arguments = {})
    {
        // The old window is destroyed before the new one is built, so two main windows never
        // coexist.
        m_form.reset();
        m_form = std::make_unique<MainWindow>(arguments);
        if (!m_form->startUp()) qFatal("the main window did not load");
        m_form->show();
        return *m_form;
    }

    // The address book's hand-over of a group, as Shift+F12 takes it.
    MainWindow &enterGroup(int group, int mode, const QStringList &order)
    {
        // Lines: mode, group number, seven blank customer lines, and "[TextEnd]", the same layout
        // that `startedWithQapp5TakesTheGroup` writes by hand.
        QStringList lines{QString::number(mode),
                          QString::number(group),
                          QString(),
                          QString(),
                          QString(),
                          QString(),
                          QString(),
                          QString(),
                          QString(),
                          QStringLiteral("[TextEnd]")};
        WriteExchangeFile(exchange(ExchangeFiles::TransferHandOver()), lines);
        // An empty order list writes an empty print-order file, which replaces any list left by an
        // earlier test.
        WriteExchangeFile(exchange(ExchangeFiles::AddressPrintOrder()), order);
        MainWindow &form = startWindow();
        // KeyDown(123, 1) makes the window read the two files just written.
        form.companions()->KeyDown(123, 1);
        return form;
    }

    // Replaced with a fresh prompt in each `init`, so the answers and messages belong to one test.
    ScriptedPrompt m_prompt;
    std::unique_ptr<PromptGuard> m_guard;
    std::unique_ptr<StartingShell> m_shell;
    std::unique_ptr<ShellGuard> m_shellGuard;
    // Reset in `cleanup` and by every `startWindow`.
    std::unique_ptr<MainWindow> m_form;
};

PELMO_TEST_MAIN(TestCompanions)
#include "tst_companions.moc"
