/*
 * Tests how a slip becomes a file name, a file and a document again. SlipFileName and
 * FileCustomerPart build names from date, number and customer; SaveSlip writes the slip and talks
 * to the user through the Prompt layer; ReadSlipFile and ReadSlipLines parse the line format back
 * into a SlipDocument, giving a stage and an error message when input stops short or holds bad
 * values. Tests that can prompt install a ScriptedPrompt with a PromptGuard, feed it answers and
 * check the messages it recorded. Fixtures pin the current format and two older ones byte for
 * byte. Reads go into busySlip, so fields a format does not carry are seen to be emptied, not left
 * over.
 */
#include "TestHome.h"

#include "core/Prompt.h"
#include "core/SlipDocument.h"
#include "core/SlipEditor.h"
#include "storage/Cp932.h"
#include "storage/SlipFile.h"
#include "storage/SlipHistory.h"
#include "storage/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Slip file names, the slip file format, saving and reading.
class TestSlipFile : public QObject
{
    Q_OBJECT

private:
    // A slip with every field set, used by the round-trip, cut and bad-number tests; the last
    // value of each row is the reduced-rate mark, as openIntoEditor's check of ReducedRate shows.
    static SlipDocument sampleSlip()
    {
        SlipDocument doc;
        doc.SlipKind = QStringLiteral("納品書");
        doc.SlipNumber = QStringLiteral("000012");
        doc.SlipDate = QStringLiteral("2019/10/01");
        doc.Honorific = QStringLiteral("御中");
        // Each party line gets its own text, so a swapped or dropped line shows up in any
        // comparison.
        for (int i = 0; i < PartyLineCount; ++i)
            doc.Party[i] = QStringLiteral("行") + QString::number(i);
        // The customer line is the one the file name is built from, giving names such as
        // 191001_000012_山田商店.
        doc.Party[PartyBlock::CustomerName] = QStringLiteral("山田商店");
        // The comma in the quantity and in the remark makes the file writer escape it, as
        // fieldLines shows.
        doc.row(0) = {QStringLiteral("りんご"), QStringLiteral("1,500"),       QStringLiteral("120"),
                      QStringLiteral("180000"), QStringLiteral("箱入り,特選"), 1};
        // A second row further down, so more than the first row has to survive a round trip.
        doc.row(6) = {QStringLiteral("みかん"), QStringLiteral("2"), QStringLiteral("300"),
                      QStringLiteral("600"),    QString(),           0};
        // Three totals rows of three amounts each; row 2 here is the sum of rows 0 and 1 (600 +
        // 180000 = 180600, 60 + 14400 = 14460).
        doc.totals(0) = {QStringLiteral("600"), QStringLiteral("60"), QStringLiteral("660")};
        doc.totals(1) = {QStringLiteral("180000"), QStringLiteral("14400"), QStringLiteral("194400")};
        doc.totals(2) = {QStringLiteral("180600"), QStringLiteral("14460"), QStringLiteral("195060")};
        // Holds both a CRLF and a comma, so both escapes of the message line are exercised.
        doc.Message = QStringLiteral("いつもありがとうございます。\r\n次回もよろしく,お願いします");
        doc.Layout = RowLayout::ThirdSheet7;
        doc.TaxMode = TaxMode::Exclusive;
        return doc;
    }

    // The slip that matches the current fixture: goldenCurrent saves it and compares bytes, and
    // reads the fixture back and compares fields.
    static SlipDocument goldenSlip()
    {
        SlipDocument doc;
        // Besides plain text the party block holds 髙, full-width digits, ① and half-width kana,
        // which must pass through CP932 unchanged, and an empty line at index 7.
        const QStringList party{QStringLiteral("100-0001"),
                                QStringLiteral("東京都千代田区1-2-3"),
                                QStringLiteral("髙橋ビル４Ｆ①"),
                                QStringLiteral("山田商店"),
                                QStringLiteral("03-1234-5678"),
                                QStringLiteral("〒530-0001"),
                                QStringLiteral("大阪府大阪市北区梅田9-9"),
                                QString(),
                                QStringLiteral("有限会社ｸｱﾎﾞ商会"),
                                QStringLiteral("TEL 06-0000-0000")};
        for (int i = 0; i < PartyLineCount; ++i)
            doc.Party[i] = party[i];
        // The amount is stored with its comma; ReadSlipFile keeps it, while openIntoEditor expects
        // the editor to drop it.
        doc.row(0) = {QStringLiteral("りんご（ふじ）"), QStringLiteral("1,500"),       QStringLiteral("120"),
                      QStringLiteral("180,000"),        QStringLiteral("箱入り,特選"), 1};
        doc.row(1) = {QStringLiteral("手数料"), QStringLiteral("1"), QStringLiteral("1000"),
                      QStringLiteral("1000"),   QString(),           0};
        // The remark is a full-width dash and the mark is set, so the last filled row is not row
        // 1.
        doc.row(5) = {QStringLiteral("みかん～"), QStringLiteral("2"),  QStringLiteral("300"),
                      QStringLiteral("600"),      QStringLiteral("－"), 1};
        doc.TaxMode = TaxMode::Exclusive;
        doc.SlipDate = QStringLiteral("2019/10/01");
        doc.SlipKind = QStringLiteral("納品書");
        doc.SlipNumber = QStringLiteral("000012");
        // The totals are taken as written, not worked out from the rows; openIntoEditor relies on
        // them staying exactly so.
        doc.totals(0) = {QStringLiteral("1000"), QStringLiteral("100"), QStringLiteral("1100")};
        doc.totals(1) = {QStringLiteral("180600"), QStringLiteral("14448"), QStringLiteral("195048")};
        doc.totals(2) = {QStringLiteral("181600"), QStringLiteral("14548"), QStringLiteral("196000")};
        doc.Message = QStringLiteral("いつもありがとうございます。\r\n次回も,よろしくお願いします");
        doc.Honorific = QStringLiteral("御中");
        doc.Layout = RowLayout::ThirdSheet7;
        return doc;
    }

    // The party lines the older fixture must yield, including a comma inside the customer name and
    // empty lines at indexes 5 and 7.
    static QStringList olderParty()
    {
        return {QStringLiteral("530-0001"),       QStringLiteral("大阪府大阪市北区"),
                QStringLiteral("梅田1-1"),        QStringLiteral("鈴木,工務店"),
                QStringLiteral("06-1111-2222"),   QString(),
                QStringLiteral("東京都港区"),     QString(),
                QStringLiteral("発行元株式会社"), QStringLiteral("03-9999-0000")};
    }

    // A slip with every field in use, opened over by the older files.
    static SlipDocument busySlip()
    {
        // Starts from sampleSlip, so every non-row field is also already set.
        SlipDocument doc = sampleSlip();
        // Every row, even past the rows of the layout, is filled with a marked row, so a read that
        // does not clear a row leaves 古い behind.
        for (int i = 0; i < SlipRowCount; ++i)
            doc.row(i) = {QStringLiteral("古い"), QStringLiteral("1"),    QStringLiteral("1"),
                          QStringLiteral("1"),    QStringLiteral("古い"), 1};
        return doc;
    }

    // Builds the fixture path for one of the folders current, older or older-ex under the test
    // data folder.
    static QString fixturePath(const char *name)
    {
        return QStringLiteral(PELMO_TEST_DATA "/slip/") + QLatin1String(name) + QStringLiteral("/slip.txt");
    }

private slots:
    // The rows set out the naming rules: the date becomes six characters, the number six digits,
    // and the customer is widened, cleaned or replaced by a dash.
    void fileName_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("expected");
        // 2019/10/01 becomes 191001 and 12 is padded to 000012.
        QTest::newRow("plain") << "2019/10/01"
                               << "12"
                               << "山田商店"
                               << "191001_000012_山田商店";
        // An empty customer is written as a single dash.
        QTest::newRow("empty customer") << "2019/10/01"
                                        << "3"
                                        << ""
                                        << "191001_000003_-";
        QTest::newRow("slash widens all") << "2024/05/01"
                                          << "1"
                                          << "A/B Co"
                                          << "240501_000001_Ａ／Ｂ　Ｃｏ";
        // A full-width comma becomes 、 without widening the rest of the name.
        QTest::newRow("full-width comma") << "2024/05/01"
                                          << "1"
                                          << "佐藤，鈴木"
                                          << "240501_000001_佐藤、鈴木";
        // A half-width comma counts like the slash: the name is widened and the comma becomes 、.
        QTest::newRow("half-width comma") << "2024/05/01"
                                          << "1"
                                          << "a,b"
                                          << "240501_000001_ａ、ｂ";
        // A backslash widens to ￥.
        QTest::newRow("backslash") << "2024/05/01"
                                   << "1"
                                   << "x\\y"
                                   << "240501_000001_ｘ￥ｙ";
        // Double quotes widen to ”.
        QTest::newRow("quote") << "2024/05/01"
                               << "1"
                               << "\"Q\""
                               << "240501_000001_”Ｑ”";
        // Once widening starts, half-width kana turn full-width too, and ｶﾞ with its separate
        // voiced mark becomes the single ガ.
        QTest::newRow("kana widened") << "2024/05/01"
                                      << "1"
                                      << "ｶﾞｽ?ﾊﾟﾝ"
                                      << "240501_000001_ガス？パン";
        // With nothing to widen, half-width kana are kept as typed.
        QTest::newRow("no unsafe, kana kept") << "2024/05/01"
                                              << "1"
                                              << "ｶﾞｽ"
                                              << "240501_000001_ｶﾞｽ";
        // Dots are kept; the name still starts with date and number, so .. never stands alone as a
        // path part.
        QTest::newRow("dots stay") << "2024/05/01"
                                   << "1"
                                   << ".."
                                   << "240501_000001_..";
        // Tab and newline are dropped, not replaced.
        QTest::newRow("control removed") << "2024/05/01"
                                         << "1"
                                         << "a\tb\nc"
                                         << "240501_000001_abc";
        // An unpaired high surrogate is dropped.
        QTest::newRow("lone surrogate")
            << "2024/05/01"
            << "1" << QString(QChar(0xD800)) + QStringLiteral("x") << "240501_000001_x";
        // A customer that is all control characters ends empty and so gets the dash, as an empty
        // one does.
        QTest::newRow("only controls") << "2024/05/01"
                                       << "1"
                                       << "\t"
                                       << "240501_000001_-";
        // An empty date becomes six dashes.
        QTest::newRow("empty date") << ""
                                    << "1"
                                    << "A"
                                    << "------_000001_A";
        // Text that is not a date is kept and padded with dashes to six characters: abc gives
        // abc---.
        QTest::newRow("not a date") << "abc"
                                    << "1"
                                    << "A"
                                    << "abc---_000001_A";
        // Longer text is cut to its first six characters.
        QTest::newRow("long non-date cut") << "abcdefgh"
                                           << "1"
                                           << "A"
                                           << "abcdef_000001_A";
        // In the date a slash is removed rather than widened: ab/cd gives abcd, padded to abcd-.
        QTest::newRow("unsafe in date removed") << "ab/cd"
                                                << "1"
                                                << "A"
                                                << "abcd-_000001_A";
        // Month and day get leading zeros: 2019/1/5 gives 190105.
        QTest::newRow("unpadded date") << "2019/1/5"
                                       << "1"
                                       << "A"
                                       << "190105_000001_A";
        // A number that does not parse gives 000000.
        QTest::newRow("no number") << "2019/10/01"
                                   << "abc"
                                   << "A"
                                   << "191001_000000_A";
        // A fraction is rounded: 12.5 gives 13, so 000013.
        QTest::newRow("rounded number") << "2019/10/01"
                                        << "12.5"
                                        << "A"
                                        << "191001_000013_A";
        // Numbers past six digits are kept whole, not cut.
        QTest::newRow("large number") << "2019/10/01"
                                      << "1234567"
                                      << "A"
                                      << "191001_1234567_A";
    }

    void fileName()
    {
        QFETCH(QString, date);
        QFETCH(QString, number);
        QFETCH(QString, customer);
        QFETCH(QString, expected);
        QCOMPARE(SlipFileName(date, number, customer), expected);
    }

    // Whatever the customer types, the file lands in the slip folder itself.
    void anyCustomerStaysInFolder_data()
    {
        // Customers holding parent references, absolute paths, backslashes, a NUL or 400
        // characters.
        QTest::addColumn<QString>("customer");
        QTest::newRow("parent") << "../../etc/passwd";
        QTest::newRow("absolute") << "/tmp/x";
        QTest::newRow("backslashes") << "..\\..\\x";
        QTest::newRow("nul") << QString(QChar(0)) + QStringLiteral("x");
        QTest::newRow("very long") << QString(400, QChar(u'長'));
    }

    void anyCustomerStaysInFolder()
    {
        QFETCH(QString, customer);
        // Each row gets a fresh empty folder, so the entry count below sees only this save.
        QTemporaryDir dir;
        SlipDocument doc = sampleSlip();
        doc.Party[PartyBlock::CustomerName] = customer;
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);
        const SlipSaveResult result = SaveSlip(doc, dir.path(), false);
        QVERIFY2(result.saved, qPrintable(result.error));
        // Hidden files are listed too, so a name that began with a dot would still be counted; the
        // folder must hold exactly the one file reported.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{result.fileName});
        QVERIFY(!result.fileName.contains(u'/'));
    }

    // Up to 71 characters (213 bytes) a name is kept whole; longer names that share their start still get
    // names and number sequences of their own, each within the file system's 255 bytes.
    void longCustomersStayApart()
    {
        // 71 characters of three UTF-8 bytes each make 213 bytes, which is still kept whole.
        const QString fits(71, QChar(u'長'));
        QCOMPARE(FileCustomerPart(fits), fits);
        // Two 83-character names that differ only after their 80th character.
        const QString first = QString(80, QChar(u'長')) + QStringLiteral("一号店");
        const QString second = QString(80, QChar(u'長')) + QStringLiteral("二号店");
        const QString a = FileCustomerPart(first);
        const QString b = FileCustomerPart(second);
        // Although both are shortened, they must not collapse into one part.
        QVERIFY(a != b);
        // The shortened part keeps at least the first 60 characters as typed.
        QVERIFY(a.startsWith(QString(60, QChar(u'長'))));
        QCOMPARE(FileCustomerPart(first), a); // the same name always gives the same part
        // Even with a six-digit number the full name stays within 255 UTF-8 bytes.
        QVERIFY(SlipFileName(QStringLiteral("2024/05/01"), QStringLiteral("999999"), first).toUtf8().size() <= 255);
        const QStringList filed = {SlipFileName(QStringLiteral("2024/05/01"), QStringLiteral("7"), first)};
        // Numbering follows the shortened part: the first customer's filed 7 gives 000008, while
        // the second, with nothing filed, starts at 000001.
        QCOMPARE(NextSlipNumber(filed, first, 0), QStringLiteral("000008"));
        QCOMPARE(NextSlipNumber(filed, second, 0), QStringLiteral("000001"));
        // A customer line of 65,536 characters (from a file or a companion) is shortened in one pass.
        const QString huge = QString(65536, QChar(u'長'));
        // A 65,536-character line shortens to at most 215 bytes.
        QVERIFY(FileCustomerPart(huge).toUtf8().size() <= 215);
    }

    // Naming a document also rewrites its customer line: the file name gets 、 while the document
    // keeps a half-width comma.
    void customerCommaRewritten()
    {
        SlipDocument doc = sampleSlip();
        doc.Party[PartyBlock::CustomerName] = QStringLiteral("佐藤，鈴木");
        QCOMPARE(SlipFileName(doc), QStringLiteral("191001_000012_佐藤、鈴木"));
        QCOMPARE(doc.Party[PartyBlock::CustomerName], QStringLiteral("佐藤,鈴木"));
    }

    // Saving the known slip writes its fixture byte for byte, and opening the fixture gives the slip back.
    void goldenCurrent()
    {
        // Saving the golden slip must give the fixture's exact bytes and its expected name.
        QTemporaryDir dir;
        SlipDocument doc = goldenSlip();
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);
        const SlipSaveResult result = SaveSlip(doc, dir.path(), false);
        QVERIFY(result.saved);
        QCOMPARE(result.fileName, QStringLiteral("191001_000012_山田商店"));
        QFile written(SlipFilePath(dir.path(), result.fileName));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), testData(QStringLiteral("slip/current/slip.txt")));

        // Read into busySlip so that rows and fields the fixture leaves empty must be cleared to
        // match goldenSlip.
        SlipDocument back = busySlip();
        const SlipReadResult read = ReadSlipFile(fixturePath("current"), back);
        QVERIFY(read.ok);
        // current marks the present format; clean means every byte decoded.
        QVERIFY(read.current);
        QVERIFY(read.clean);
        QCOMPARE(back, goldenSlip());
    }

    void goldenOlder()
    {
        SlipDocument doc = busySlip();
        const SlipReadResult read = ReadSlipFile(fixturePath("older"), doc);
        QVERIFY(read.ok);
        QVERIFY(!read.current);
        // Reading an older file stops at stage 6 and is still ok.
        QCOMPARE(read.stage, 6);
        const QStringList party = olderParty();
        for (int i = 0; i < PartyLineCount; ++i)
            QCOMPARE(doc.Party[i], party[i]);
        // The mark is 0 although busySlip had 1 in every row, so the reader resets it.
        QCOMPARE(doc.row(0),
                 (SlipRow{QStringLiteral("工事一式"), QStringLiteral("1"), QStringLiteral("50000"),
                          QStringLiteral("50000"), QStringLiteral("前払い"), 0}));
        QCOMPARE(doc.row(1), (SlipRow{QStringLiteral("材料費"), QStringLiteral("3"), QStringLiteral("1,000"),
                                      QStringLiteral("3000"), QString(), 0}));
        // Rows 2-6 come empty from the file; rows 8-28, the marks and the standard-rate totals are emptied.
        for (int i = 2; i < SlipRowCount; ++i)
            QCOMPARE(doc.row(i), SlipRow());
        // The older file has one totals row; it fills rows 1 and 2, and row 0 is emptied.
        QCOMPARE(doc.totals(0), TotalsRow());
        const TotalsRow one{QStringLiteral("53000"), QStringLiteral("4000"), QStringLiteral("53000")};
        QCOMPARE(doc.totals(1), one);
        QCOMPARE(doc.totals(2), one);
        // The older file's tax mode comes out as Inclusive.
        QCOMPARE(doc.TaxMode, TaxMode::Inclusive);
        QCOMPARE(doc.SlipDate, QStringLiteral("2019/09/30"));
        QCOMPARE(doc.SlipKind, QStringLiteral("請求書"));
        QCOMPARE(doc.SlipNumber, QStringLiteral("000345"));
        QCOMPARE(doc.Message, QStringLiteral("前回分を含みます\r\n以上"));
        QCOMPARE(doc.Honorific, QStringLiteral("様"));
        QCOMPARE(doc.Layout, RowLayout::HalfSheet7);
    }

    void goldenOlderExtended()
    {
        SlipDocument doc = busySlip();
        const SlipReadResult read = ReadSlipFile(fixturePath("older-ex"), doc);
        QVERIFY(read.ok);
        // The --ex-- line decides the layout even though the file's layout code says -2.
        QCOMPARE(doc.Layout, RowLayout::FullSheet28); // "--ex--" wins over the layout code -2
        QCOMPARE(doc.row(7), (SlipRow{QStringLiteral("八行目"), QStringLiteral("1"), QStringLiteral("100"),
                                      QStringLiteral("100"), QStringLiteral("8"), 0}));
        QCOMPARE(doc.row(27),
                 (SlipRow{QStringLiteral("二十八行目"), QStringLiteral("2"), QStringLiteral("50"),
                          QStringLiteral("100"), QStringLiteral("末"), 0}));
        // Rows between the eighth and the last are empty in the file and must be cleared of
        // busySlip's rows.
        for (int i = 8; i < 27; ++i)
            QCOMPARE(doc.row(i), SlipRow());
        QCOMPARE(doc.TaxMode, TaxMode::Exclusive);
        QCOMPARE(doc.SlipDate, QStringLiteral("2018/04/01"));
        QCOMPARE(doc.Message, QString());
        QCOMPARE(doc.Honorific, QStringLiteral("殿"));
        const TotalsRow one{QStringLiteral("10000"), QStringLiteral("800"), QStringLiteral("10800")};
        QCOMPARE(doc.totals(2), one);
        // Only totals row 2 comes from this file; row 0 is emptied.
        QCOMPARE(doc.totals(0), TotalsRow());
    }

    // Every cut of every fixture opens without a crash and stops at a stage or reads whole.
    void everyCutOpens()
    {
        // Every prefix of every fixture, from no bytes to the whole file, is decoded and read.
        for (const char *name : {"current", "older", "older-ex"}) {
            const QByteArray bytes =
                testData(QStringLiteral("slip/") + QLatin1String(name) + QStringLiteral("/slip.txt"));
            QVERIFY(!bytes.isEmpty());
            for (qsizetype n = 0; n <= bytes.size(); ++n) {
                SlipDocument doc = busySlip();
                const SlipReadResult result = ReadSlipLines(SplitCrLf(DecodeCp932(bytes.left(n)).text), doc);
                // A failed read must give an error of the 62- kind.
                if (!result.ok)
                    QVERIFY(result.message().startsWith(QStringLiteral("ファイル読込エラー62-")));
                else // a cut inside the last line, or one that leaves "--ex--" unfinished, reads whole
                    QVERIFY2(n > bytes.lastIndexOf("\r\n", bytes.size() - 3) ||
                                 (n > bytes.indexOf("--ex--") && n <= bytes.indexOf("--ex--") + 7),
                             qPrintable(QLatin1String(name) + u' ' + QString::number(n)));
            }
        }
    }

    void garbageOpens()
    {
        // Two hundred files of pseudo-random bytes from a fixed seed, so each run reads the same
        // files.
        QTemporaryDir dir;
        quint32 seed = 12345;
        for (int k = 0; k < 200; ++k) {
            QByteArray bytes;
            // Lengths step by 37 and wrap below 5000; file 0 is empty.
            const int length = k * 37 % 5000;
            for (int i = 0; i < length; ++i) {
                // A linear congruential step; the top byte of the seed is the next character.
                seed = seed * 1103515245u + 12345u;
                const char c = static_cast<char>(seed >> 24);
                // In every third file about one byte in eight is a newline, so the reader sees
                // many short lines.
                bytes.append(k % 3 == 0 && (seed & 0x700) == 0 ? '\n' : c);
            }
            // Odd files start with a version line, so reading gets past the first check.
            if (k % 2) bytes.prepend("[Ver.20191001]\r\n");
            const QString path = dir.filePath(QString::number(k));
            QVERIFY(WriteFileSafely(path, bytes));
            SlipDocument doc;
            const SlipReadResult result = ReadSlipFile(path, doc);
            // Each file must read or fail with the read error prefix, never crash.
            QVERIFY(result.ok || result.message().startsWith(QStringLiteral("ファイル読込エラー")));
        }
    }

    // Bytes that are not CP932 read as replacement characters; the rest of the slip loads.
    void badBytesLoadWhatDecodes()
    {
        // The two bytes after > on the customer line, the encoding of 山, are overwritten with 0xFF
        // 0xFF, which do not decode.
        QByteArray bytes = testData(QStringLiteral("slip/current/slip.txt"));
        const QByteArray name = EncodeCp932(QStringLiteral(">山田商店"));
        const qsizetype at = bytes.indexOf(name);
        QVERIFY(at > 0);
        bytes.replace(at + 1, 2, QByteArray("\xFF\xFF"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad"));
        QVERIFY(WriteFileSafely(path, bytes));
        SlipDocument doc;
        const SlipReadResult result = ReadSlipFile(path, doc);
        QVERIFY(result.ok);
        // The read succeeds but is flagged as not clean.
        QVERIFY(!result.clean);
        // Only the spoiled character is lost; the rest of the line, rows and totals load.
        QVERIFY(doc.Party[3].endsWith(QStringLiteral("田商店")));
        QCOMPARE(doc.row(0), goldenSlip().row(0));
        QCOMPARE(doc.Totals, goldenSlip().Totals);
    }

    // Opened into the window, the fields that held bad bytes are named, and the slip saves again.
    void badBytesAreNamedOnOpening()
    {
        QByteArray bytes = testData(QStringLiteral("slip/current/slip.txt"));
        // The customer line and the first product name are both spoiled the same way.
        for (const QString &text : {QStringLiteral(">山田商店"), QStringLiteral(">りんご（ふじ）")}) {
            const qsizetype at = bytes.indexOf(EncodeCp932(text));
            QVERIFY(at > 0);
            bytes.replace(at + 1, 2, QByteArray("\xFF\xFF"));
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad"));
        QVERIFY(WriteFileSafely(path, bytes));
        SlipEditor editor;
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);
        QVERIFY(OpenSlip(editor, path).ok);
        // One message names every spoiled field, in file order, with its line.
        QCOMPARE(prompt.messages.size(), 1);
        QVERIFY(prompt.messages[0].text.endsWith(QStringLiteral("納品先(4行目)、品名(1行目)")));
        // The spoiled character shows as a full-width question mark in the field.
        QVERIFY(editor.document().Party[3].startsWith(QStringLiteral("？")));
        // After opening, every line of the slip encodes again, so it can be saved.
        QVERIFY(FirstUnencodable(SlipFileLines(editor.document()).join(QString())).isEmpty());
    }

    // A folder path fails with the read error prefix instead of reading as an empty slip.
    void folderIsNotASlip()
    {
        QTemporaryDir dir;
        SlipDocument doc;
        const SlipReadResult result = ReadSlipFile(dir.path(), doc);
        QVERIFY(!result.ok);
        QVERIFY(result.message().startsWith(QStringLiteral("ファイル読込エラー")));
    }

    // Opening through the editor is one bulk load: the totals edited by hand stay, nothing recalculates.
    void openIntoEditor()
    {
        // The editor starts with a date, a 28-row layout and row 20 filled, all of which the open
        // must replace.
        SlipEditor editor;
        editor.setRecalcGate(Gate::Running);
        editor.setSlipDate(QStringLiteral("2024/01/01"));
        editor.setLayout(RowLayout::FullSheet28);
        editor.setProductName(20, QStringLiteral("古い行"));
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);
        QVERIFY(OpenSlip(editor, fixturePath("current")).ok);
        // A clean open shows no message.
        QVERIFY(prompt.messages.isEmpty());
        // The recalc gate is the same after the open as before it.
        QCOMPARE(editor.RecalcGate(), Gate::Running);
        // The totals match the file, so opening did not recalculate them from the rows.
        QCOMPARE(editor.document().Totals, goldenSlip().Totals);
        QCOMPARE(editor.document().Layout, RowLayout::ThirdSheet7);
        // With the seven-row layout, row 7 is hidden.
        QVERIFY(!editor.rowShown(7));
        // The numeric fields lose their commas as they are filled, as typing would; texts keep them.
        QCOMPARE(editor.document().row(0),
                 (SlipRow{QStringLiteral("りんご（ふじ）"), QStringLiteral("1500"), QStringLiteral("120"),
                          QStringLiteral("180000"), QStringLiteral("箱入り,特選"), 1}));
        QCOMPARE(editor.document().row(5).ReducedRate, 1);
        // Row 20 is cleared although the file's layout does not show it.
        QCOMPARE(editor.document().row(20), SlipRow());
        QCOMPARE(editor.document().Message, goldenSlip().Message);
    }

    void failedOpenKeepsWhatWasRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cut"));
        const QByteArray bytes = testData(QStringLiteral("slip/current/slip.txt"));
        // Keeps the file up to the CRLF that ends the line before the first line reading  0, so
        // the read breaks off at that line.
        QVERIFY(WriteFileSafely(path, bytes.left(bytes.indexOf("\r\n 0\r\n") + 2)));
        SlipEditor editor;
        editor.setRecalcGate(Gate::Running);
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);
        QVERIFY(!OpenSlip(editor, path).ok);
        QCOMPARE(prompt.messages.size(), 1);
        // The cut gives the same 62-13 error as cutFile's 263-line row, titled with the
        // application name.
        QCOMPARE(prompt.messages[0].text, QStringLiteral("ファイル読込エラー62-13"));
        QCOMPARE(prompt.messages[0].title, AppTitle());
        QCOMPARE(editor.RecalcGate(), Gate::Running);
        // What was read before the cut stays in the editor.
        QCOMPARE(editor.document().Party[PartyBlock::CustomerName], QStringLiteral("山田商店"));
        QCOMPARE(editor.document().row(0).ProductName, goldenSlip().row(0).ProductName);
    }

    void saveFromEditorUpdatesHistory()
    {
        QTemporaryDir dir;
        SlipHistory history;
        // The history watches the temporary folder, so numbering starts with nothing filed.
        history.setFolder(dir.path());
        SlipEditor editor;
        editor.setRecalcGate(Gate::Running);
        editor.setSlipDate(QStringLiteral("2024/05/01"));
        editor.setPartyLine(PartyBlock::CustomerName, QStringLiteral("佐藤，鈴木"));
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);
        // Assigning a number also rewrites the customer's full-width comma to a half-width one.
        AssignSlipNumber(editor, history, 0);
        QCOMPARE(editor.document().SlipNumber, QStringLiteral("000001"));
        QCOMPARE(editor.document().Party[PartyBlock::CustomerName], QStringLiteral("佐藤,鈴木"));
        const SlipSaveResult result = SaveSlip(editor, history, false);
        QVERIFY(result.saved);
        // After the save the history selects the new file by name.
        QCOMPARE(history.selectedName(), QStringLiteral("240501_000001_佐藤、鈴木"));
        // The saved file now counts, so the next number is 000002.
        AssignSlipNumber(editor, history, 0);
        QCOMPARE(editor.document().SlipNumber, QStringLiteral("000002"));
    }

    void fieldLines()
    {
        // Every field line starts with >; a comma is written as #$%&.
        QCOMPARE(EncodeFieldLine(QStringLiteral("1,500")), QStringLiteral(">1#$%&500"));
        QCOMPARE(DecodeFieldLine(QStringLiteral(">1#$%&500")), QStringLiteral("1,500"));
        // An empty field is a bare >.
        QCOMPARE(EncodeFieldLine(QString()), QStringLiteral(">"));
        // Both CRLF and a lone LF become <CRLF>, so a lone LF reads back as CRLF.
        QCOMPARE(EncodeMessageLine(QStringLiteral("a,b\r\nc\nd")), QStringLiteral(">a#$%&b<CRLF>c<CRLF>d"));
        QCOMPARE(DecodeMessageLine(QStringLiteral(">a#$%&b<CRLF>c")), QStringLiteral("a,b\r\nc"));
    }

    void roundTrip()
    {
        const SlipDocument doc = sampleSlip();
        // The writer gives exactly CurrentFormatLines lines.
        const QStringList lines = SlipFileLines(doc);
        QCOMPARE(lines.size(), CurrentFormatLines);
        SlipDocument back;
        const SlipReadResult result = ReadSlipLines(lines, back);
        QVERIFY(result.ok);
        // A whole current file reaches stage 16.
        QCOMPARE(result.stage, 16);
        QCOMPARE(back, doc);
    }

    // A file cut anywhere stops at the stage it reached and keeps what was read.
    void cutFile_data()
    {
        // keep is how many leading lines of sampleSlip's file stay; message is the error the read
        // must give.
        QTest::addColumn<int>("keep");
        QTest::addColumn<QString>("message");
        // No lines or only the first give the same 62-1 error.
        QTest::newRow("empty") << 0 << "ファイル読込エラー62-1";
        QTest::newRow("version only") << 1 << "ファイル読込エラー62-1";
        QTest::newRow("in the rows") << 100 << "ファイル読込エラー62-12";
        QTest::newRow("after the rows") << 263 << "ファイル読込エラー62-13";
        QTest::newRow("after tax mode") << 264 << "ファイル読込エラー62-14";
        // Keeping 280 lines, through the layout line, still gives 62-14.
        QTest::newRow("before last line") << 280 << "ファイル読込エラー62-14";
    }

    void cutFile()
    {
        QFETCH(int, keep);
        QFETCH(QString, message);
        const QStringList lines = SlipFileLines(sampleSlip()).mid(0, keep);
        SlipDocument back;
        const SlipReadResult result = ReadSlipLines(lines, back);
        QVERIFY(!result.ok);
        QCOMPARE(result.message(), message);
        // From 100 lines on the party block was read, and it stays in the document after the
        // failure.
        if (keep >= 100) QCOMPARE(back.Party, sampleSlip().Party);
    }

    void badNumbers_data()
    {
        // line is 1-based, hence line - 1 below.
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // The tax mode line takes neither 2 nor -1.
        QTest::newRow("tax mode 2") << 264 << " 2"
                                    << "ファイル読込エラー340-13";
        QTest::newRow("tax mode -1") << 264 << "-1"
                                     << "ファイル読込エラー340-13";
        // The layout line rejects -3 and the fraction 1.5.
        QTest::newRow("layout -3") << 280 << "-3"
                                   << "ファイル読込エラー340-15";
        QTest::newRow("layout 1.5") << 280 << " 1.5"
                                    << "ファイル読込エラー340-15";
        QTest::newRow("mark 2") << 17 << ">2"
                                << "ファイル読込エラー380-12";
    }

    void badNumbers()
    {
        QFETCH(int, line);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QStringList lines = SlipFileLines(sampleSlip());
        lines[line - 1] = text;
        SlipDocument back;
        QCOMPARE(ReadSlipLines(lines, back).message(), message);
    }

    void emptyLayoutAndHonorific()
    {
        QStringList lines = SlipFileLines(sampleSlip());
        // The honorific and layout lines are both emptied.
        lines[279 - 1] = QString();
        lines[280 - 1] = QString();
        SlipDocument back;
        QVERIFY(ReadSlipLines(lines, back).ok);
        // Empty, they default to 様 and HalfSheet7 instead of failing.
        QCOMPARE(back.Honorific, QStringLiteral("様"));
        QCOMPARE(back.Layout, RowLayout::HalfSheet7);
    }

    void missingFile()
    {
        QTemporaryDir dir;
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);
        SlipDocument doc = sampleSlip();
        // A missing file gives one plain message with no icon.
        const SlipReadResult result = OpenSlipFile(dir.filePath(QStringLiteral("nothing")), doc);
        QVERIFY(!result.ok);
        QCOMPARE(prompt.messages.size(), 1);
        QCOMPARE(prompt.messages[0].text, QStringLiteral("ファイル読込エラー53-"));
        QCOMPARE(prompt.messages[0].icon, PromptIcon::None);
        // Unlike a cut file, a missing one leaves the document exactly as it was.
        QCOMPARE(doc, sampleSlip());
    }

    void saveAsksForNameAndOverwrite()
    {
        QTemporaryDir dir;
        SlipDocument doc = sampleSlip();
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);
        // With the name question on, the first save asks once, Yes/No, showing the name to be
        // used.
        prompt.answers = {PromptAnswer::Yes};
        SlipSaveResult result = SaveSlip(doc, dir.path(), true);
        QVERIFY(result.saved);
        QCOMPARE(prompt.messages.size(), 1);
        QCOMPARE(prompt.messages[0].text,
                 QStringLiteral("ファイル名 191001_000012_山田商店\n          として保存します"));
        QCOMPARE(prompt.messages[0].buttons, PromptButtons::YesNo);
        QCOMPARE(prompt.messages[0].icon, PromptIcon::None);

        // The second save asks before overwriting; No leaves the old file.
        const QString path = SlipFilePath(dir.path(), result.fileName);
        // Reads the saved file's bytes so the declined overwrite can be checked against them.
        const QByteArray before = [&] {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        doc.row(0).ProductName = QStringLiteral("なし");
        prompt.messages.clear();
        // Yes to the name, then No to the overwrite.
        prompt.answers = {PromptAnswer::Yes, PromptAnswer::No};
        result = SaveSlip(doc, dir.path(), true);
        // Declining is not a failure: saved is false and declined is true.
        QVERIFY(!result.saved);
        QVERIFY(result.declined);
        QCOMPARE(prompt.messages.size(), 2);
        QCOMPARE(prompt.messages[1].text,
                 QStringLiteral("ファイルは一度作成されています。上書き保存しますか？"));
        QCOMPARE(prompt.messages[1].icon, PromptIcon::Exclamation);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file on disk still holds the first save's bytes.
        QCOMPARE(f.readAll(), before);

        // Saving before printing asks only about the overwrite.
        prompt.messages.clear();
        // With the name question off, the only question is the overwrite.
        prompt.answers = {PromptAnswer::Yes};
        QVERIFY(SaveSlip(doc, dir.path(), false).saved);
        QCOMPARE(prompt.messages.size(), 1);
    }

    // A save that did not happen is told, and the old file (here a folder in the way) stays.
    void saveFailureIsTold_data()
    {
        // Either the slip folder is never made, or a folder stands where the file must go.
        QTest::addColumn<bool>("folderMissing");
        QTest::newRow("folder missing") << true;
        QTest::newRow("cannot be written") << false;
    }

    void saveFailureIsTold()
    {
        QFETCH(bool, folderMissing);
        QTemporaryDir dir;
        // The slips folder is not created, so it exists only when mkpath makes it for the blocking
        // folder.
        const QString folder = dir.filePath(QStringLiteral("slips"));
        SlipDocument doc = sampleSlip();
        const QString path = SlipFilePath(folder, SlipFileName(doc));
        if (!folderMissing)
            QVERIFY(QDir().mkpath(path)); // a folder of the slip's name cannot be replaced by the file
        ScriptedPrompt prompt;
        // Any question asked on the way is answered Yes, so the save is tried.
        prompt.defaultAnswer = PromptAnswer::Yes;
        PromptGuard guard(&prompt);
        const SlipSaveResult result = SaveSlip(doc, folder, false);
        QVERIFY(!result.saved);
        QVERIFY(!result.declined);
        // The last message is an Ok-only notice starting with the not-saved text.
        QCOMPARE(prompt.messages.constLast().buttons, PromptButtons::Ok);
        QVERIFY(
            prompt.messages.constLast().text.startsWith(QStringLiteral("伝票は保存されませんでした。\n")));
        // A blocking folder is still there afterwards; a missing folder stays missing.
        QCOMPARE(QFileInfo(path).isDir(), !folderMissing);
    }

    void unencodableCharacterRefused()
    {
        QTemporaryDir dir;
        SlipDocument doc = sampleSlip();
        // An emoji that CP932 cannot encode.
        doc.row(3).Remarks = QStringLiteral("😀");
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);
        QVERIFY(!SaveSlip(doc, dir.path(), false).saved);
        QCOMPARE(prompt.messages.size(), 1);
        // The refusal message quotes the character, so the user can find it.
        QVERIFY(prompt.messages[0].text.contains(QStringLiteral("😀")));
    }
};

PELMO_TEST_GUILESS_MAIN(TestSlipFile)
#include "tst_slipfile.moc"
