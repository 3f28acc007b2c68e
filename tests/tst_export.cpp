/*
 * Checks the slip's text and CSV exports byte for byte against golden files, the CSV quoting of
 * single fields, and the export file names built from date, number and customer. It also checks
 * the ExportSlip command, which asks, writes to the desktop and opens the result. The command
 * tests put a ScriptedPrompt and a RecordingShell in place through guards and queue each answer
 * before each ExportSlip call. They then inspect the messages shown, the shell calls made and the
 * files left behind.
 */
#include "ExportFixture.h"
#include "TestHome.h"

#include "core/Prompt.h"
#include "export/CsvField.h"
#include "export/SlipExportCommand.h"
#include "platform/Shell.h"
#include "storage/Cp932.h"

// The slip's text and CSV exports: their bytes, their names and the command that writes them to the desktop.
class TestExport : public QObject
{
    Q_OBJECT

private slots:
    void goldenFiles_data()
    {
        // Rows cross the two-rate and single-rate fixtures with both kinds. The kind travels as an
        // int and is cast back to ExportKind in the test.
        QTest::addColumn<bool>("twoRate");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("golden");
        QTest::newRow("two-rate text") << true << int(ExportKind::Text) << QStringLiteral("export/two-rate/slip.txt");
        QTest::newRow("two-rate csv") << true << int(ExportKind::Csv) << QStringLiteral("export/two-rate/slip.csv");
        QTest::newRow("single-rate text") << false << int(ExportKind::Text) << QStringLiteral("export/single-rate/slip.txt");
        QTest::newRow("single-rate csv") << false << int(ExportKind::Csv) << QStringLiteral("export/single-rate/slip.csv");
    }
    void goldenFiles()
    {
        QFETCH(bool, twoRate);
        QFETCH(int, kind);
        QFETCH(QString, golden);
        const QString path = QDir::home().filePath(QStringLiteral("golden.out"));
        QVERIFY(WriteSlipExport(path, ExportSlipFixture(twoRate), DesignedExportCaptions(), ExportKind(kind)));
        const QByteArray expected = testData(golden);
        // An empty expected array fails the row at once, so an unreadable golden file cannot pass
        // by matching an empty output.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(readAll(path), expected);
    }

    void csvFieldQuoting_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("written");
        // Only a comma, a double quote or a line break brings quotes, and a quote inside is
        // doubled, so "特選"茶 becomes """特選""茶". A leading blank stays unquoted and an empty field
        // stays empty.
        QTest::newRow("plain") << QStringLiteral("りんご") << QStringLiteral("りんご");
        QTest::newRow("leading blank") << QStringLiteral(" 様") << QStringLiteral(" 様");
        QTest::newRow("comma") << QStringLiteral("箱,大") << QStringLiteral("\"箱,大\"");
        QTest::newRow("quote") << QStringLiteral("\"特選\"茶") << QStringLiteral("\"\"\"特選\"\"茶\"");
        QTest::newRow("line break") << QStringLiteral("上\n下") << QStringLiteral("\"上\n下\"");
        QTest::newRow("empty") << QString() << QString();
    }
    void csvFieldQuoting()
    {
        QFETCH(QString, field);
        QFETCH(QString, written);
        QCOMPARE(CsvField(field), written);
    }

    // A comma or a quote in a product name or a message line keeps the CSV's columns; the text file
    // writes them as they are.
    void commaAndQuoteKeepColumns()
    {
        SlipDocument slip = ExportSlipFixture(true);
        slip.row(0).ProductName = QStringLiteral("箱,大");
        slip.row(1).ProductName = QStringLiteral("\"特選\"茶");
        slip.Message = QStringLiteral("振込先,みどり銀行\r\n以上");
        const QStringList csv = SlipCsvLines(slip, DesignedExportCaptions());
        QVERIFY(csv.contains(QStringLiteral("\"箱,大\",2,500,1000,青森産")));
        // Row 1's name gains ※ before it is quoted, so the mark sits inside the quotes.
        QVERIFY(csv.contains(QStringLiteral("\"\"\"特選\"\"茶※\",3,100,300,")));
        // The message's CR LF splits it into the last two CSV lines, each quoted on its own, so
        // only the part holding the comma gets quotes.
        QCOMPARE(csv.mid(csv.size() - 2), (QStringList{QStringLiteral("\"振込先,みどり銀行\""), QStringLiteral("以上")}));
        const QStringList text = SlipTextLines(slip, DesignedExportCaptions());
        // The text line labels each column in parentheses, so the comma needs no escaping there.
        QVERIFY(text.contains(QStringLiteral("箱,大 (数量)2 (単価)500 (金額)1000 (備考)青森産")));
        QCOMPARE(text.constLast(), QStringLiteral("以上"));
    }

    void honorificAndCaptions()
    {
        SlipDocument slip = ExportSlipFixture(true);
        // 殿 replaces the honorific. The text joins it to the name with a space; the CSV writes it
        // as a second field " 殿", whose leading blank stays unquoted as in csvFieldQuoting.
        slip.Honorific = QStringLiteral("殿");
        ExportCaptions captions = DesignedExportCaptions();
        // Caption 8 labels the subtotal line, here 1350. Clearing exclusiveTaxCaption leaves an
        // empty line fourth from the end, where the tax mode would otherwise be written.
        captions.label[8] = QStringLiteral("小計");
        captions.exclusiveTaxCaption.clear();
        const QStringList text = SlipTextLines(slip, captions);
        QCOMPARE(text[6], QStringLiteral("山田商店 殿"));
        QVERIFY(text.contains(QStringLiteral("小計 1350")));
        QCOMPARE(text[text.size() - 4], QString()); // no tax-mode line without the option's caption
        QCOMPARE(SlipCsvLines(slip, captions)[6], QStringLiteral("山田商店, 殿"));
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("field"); // the customer field afterwards
        // A name is the date as yymmdd, the number padded to six digits and the customer,
        // separated by blanks: 2019/10/01 and 12 give 191001 000012.
        QTest::newRow("plain") << QStringLiteral("2019/10/01") << QStringLiteral("12") << QStringLiteral("山田商店")
                               << QStringLiteral("191001 000012 山田商店.txt") << QStringLiteral("山田商店");
        // An empty slip still yields a name: an empty date, 000000, and - for the customer.
        QTest::newRow("empty") << QString() << QString() << QString() << QStringLiteral(" 000000 -.txt") << QString();
        // Characters that could break a path become full-width. A/B becomes Ａ／Ｂ, and a date that
        // is not one, ../.., is used as ．．／．．, so no folder separator or parent step reaches the
        // file name.
        QTest::newRow("slash") << QStringLiteral("2024/05/01") << QStringLiteral("7") << QStringLiteral("A/B")
                               << QStringLiteral("240501 000007 Ａ／Ｂ.txt") << QStringLiteral("A/B");
        // A full-width comma becomes 、 in the name. ExportFileName also rewrites the slip's
        // customer field, here to an ASCII comma; the other rows leave the field as it was.
        QTest::newRow("full-width comma") << QStringLiteral("2024/05/01") << QStringLiteral("7") << QStringLiteral("山田，本店")
                                          << QStringLiteral("240501 000007 山田、本店.txt") << QStringLiteral("山田,本店");
        QTest::newRow("date not a date") << QStringLiteral("../..") << QStringLiteral("1") << QStringLiteral("X")
                                         << QStringLiteral("．．／．． 000001 X.txt") << QStringLiteral("X");
    }
    void fileNames()
    {
        QFETCH(QString, date);
        QFETCH(QString, number);
        QFETCH(QString, customer);
        QFETCH(QString, name);
        QFETCH(QString, field);
        SlipDocument slip;
        slip.SlipDate = date;
        slip.SlipNumber = number;
        slip.Party[PartyBlock::CustomerName] = customer;
        QCOMPARE(ExportFileName(slip, ExportKind::Text), name);
        // This check is what catches a change made to the slip's own customer field.
        QCOMPARE(slip.Party[PartyBlock::CustomerName], field);
    }

    // Asked, written, opened; asked again before overwriting; No leaves the file; a failed write is told.
    void exportToDesktop()
    {
        ScriptedPrompt prompt;
        PromptGuard promptGuard(&prompt);
        RecordingShell recorder;
        ShellGuard shellGuard(&recorder);
        SlipDocument slip = ExportSlipFixture(true);
        const QString name = QStringLiteral("191001 000012 山田商店.csv");
        const QString path = QDir(DesktopFolder()).filePath(name);

        // One Yes answers the question. The file is then written and opened through the shell
        // exactly once.
        prompt.answers = {PromptAnswer::Yes};
        ExportOutcome outcome = ExportSlip(slip, DesignedExportCaptions(), ExportKind::Csv);
        QCOMPARE(int(outcome.status), int(ExportOutcome::Status::Written));
        QCOMPARE(outcome.path, path);
        QCOMPARE(prompt.messages.size(), 1);
        QCOMPARE(prompt.messages[0].title, QStringLiteral("CSV出力"));
        QCOMPARE(prompt.messages[0].text, QStringLiteral("デスクトップにファイル名を ") + name + QStringLiteral(" として出力します"));
        QCOMPARE(int(prompt.messages[0].buttons), int(PromptButtons::YesNo));
        QCOMPARE(recorder.calls.size(), 1);
        QCOMPARE(int(recorder.calls[0].kind), int(RecordingShell::Call::OpenFile));
        QCOMPARE(recorder.calls[0].target, path);
        // The CSV file is its lines joined by CR LF, with a final CR LF, encoded as CP932.
        QCOMPARE(readAll(path), EncodeCp932(SlipCsvLines(slip, DesignedExportCaptions()).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));

        // Again: the question names the file twice; No leaves it untouched.
        prompt.messages.clear();
        prompt.answers = {PromptAnswer::No};
        // Shrinking the file to 5 bytes makes any rewrite visible: after No, its size must still
        // be 5.
        QFile(path).resize(5);
        outcome = ExportSlip(slip, DesignedExportCaptions(), ExportKind::Csv);
        QCOMPARE(int(outcome.status), int(ExportOutcome::Status::Declined));
        QCOMPARE(prompt.messages[0].text.count(name), 2);
        QVERIFY(prompt.messages[0].text.endsWith(QStringLiteral("は出力されています。上書きしますか？")));
        QCOMPARE(QFileInfo(path).size(), 5);

        // The desktop cannot open it: the user is told where it went.
        prompt.messages.clear();
        prompt.answers = {PromptAnswer::Yes};
        // The recording shell now reports that opening failed. The export still counts as written,
        // and the second of the two messages names where the file went.
        recorder.result = false;
        outcome = ExportSlip(slip, DesignedExportCaptions(), ExportKind::Text);
        QCOMPARE(int(outcome.status), int(ExportOutcome::Status::Written));
        QCOMPARE(prompt.messages.size(), 2);
        QVERIFY(prompt.messages[1].text.contains(outcome.path));
    }

    void failedWriteIsToldAndLeavesNoFile()
    {
        ScriptedPrompt prompt;
        PromptGuard promptGuard(&prompt);
        RecordingShell recorder;
        ShellGuard shellGuard(&recorder);
        SlipDocument slip = ExportSlipFixture(false);
        slip.SlipNumber = QStringLiteral("99");
        // A folder stands where the file would go, so nothing can be written there.
        const QString path = QDir(DesktopFolder()).filePath(QStringLiteral("190930 000099 山田商店.txt"));
        QVERIFY(QDir().mkpath(path));
        // The desktop listing is taken beforehand, so the comparison at the end shows the failed
        // export left no stray or temporary entry behind.
        const QStringList before = QDir(DesktopFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        const ExportOutcome outcome = ExportSlip(slip, DesignedExportCaptions(), ExportKind::Text);
        QCOMPARE(int(outcome.status), int(ExportOutcome::Status::Failed));
        // Refused before the question, with the true reason.
        QCOMPARE(prompt.messages.size(), 1);
        // The single message names the blocked path and the reason ファイルではない, and the shell is
        // never asked to open anything.
        QVERIFY(prompt.messages[0].text.contains(path));
        QVERIFY(prompt.messages[0].text.contains(QStringLiteral("ファイルではない")));
        QVERIFY(recorder.calls.isEmpty());
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(QDir(DesktopFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    }

private:
    // Like fileBytes in tst_exchange.cpp, this returns empty bytes when the file cannot be opened.
    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

PELMO_TEST_MAIN(TestExport)
#include "tst_export.moc"
