/*
 * Drives the pelmo-batch command-line tool end to end as a separate process and checks its exit
 * status, its output streams and the files it writes or leaves alone. Each test builds a slip in
 * memory with sampleSlip, saves it with writeSlip into the shared slips folder, then starts the
 * tool with runTool. PDF results are inspected through the poppler utilities, and CSV output is
 * read back after decoding from CP932. initTestCase must run first, since it creates the folder
 * that every later test writes into.
 */
#include "BatchRun.h"
#include "TestHome.h"

#include "core/SlipDocument.h"
#include "storage/Cp932.h"
#include "storage/DataPaths.h"
#include "storage/SettingsFile.h"
#include "storage/SlipFileFormat.h"
#include "storage/TextFile.h"

#include <QProcess>

#include <csignal>
#include <functional>
#include <sys/resource.h>

// Runs the built pelmo-batch tool as a user would, in the test's temporary home.
class TestBatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Fails at once, with the expected path in the message, when the tool was not built,
        // instead of letting every later test fail on a missing program.
        QVERIFY2(QFileInfo(tool()).isExecutable(), qPrintable(tool()));
        // Under the test's temporary home, so the slips never land in a real user's folder.
        m_dir = QDir::home().filePath(QStringLiteral("slips"));
        QVERIFY(QDir().mkpath(m_dir));
    }

    void helpAndUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        // Usage errors are expected to exit with 2 and help with 0, which lets each row check the
        // status as well as the text.
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0 << QStringLiteral("pelmo-batch pdf SLIPFILE");
        QTest::newRow("nothing") << QStringList{} << 2 << QStringLiteral("no command");
        QTest::newRow("unknown") << QStringList{QStringLiteral("print")} << 2 << QStringLiteral("unknown command print");
        QTest::newRow("pdf without -o") << QStringList{QStringLiteral("pdf"), QStringLiteral("a")} << 2
                                        << QStringLiteral("-o OUT.pdf");
        QTest::newRow("pdf without slips") << QStringList{QStringLiteral("pdf"), QStringLiteral("-o"), QStringLiteral("x.pdf")}
                                           << 2 << QStringLiteral("at least one slip");
        QTest::newRow("recalc two files") << QStringList{QStringLiteral("recalc"), QStringLiteral("a"), QStringLiteral("b")}
                                          << 2 << QStringLiteral("exactly one");
    }
    void helpAndUsage()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, says);
        const Run run = runTool(args);
        QCOMPARE(run.status, status);
        // Stdout and stderr are joined, so a row passes whichever stream the tool uses for help or
        // for a usage message.
        const QString all = run.out + run.err;
        QVERIFY2(all.contains(says), qPrintable(all));
    }

    void recalcPrintsTotalsWithoutChangingFile()
    {
        SlipDocument doc = sampleSlip(RowLayout::HalfSheet7);
        // Deliberately wrong totals: the expected output below can only appear if recalc
        // recomputes them from the rows.
        doc.totals(0) = {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")}; // stale totals
        const QString path = writeSlip(QStringLiteral("recalc"), doc);
        const QByteArray before = bytes(path);

        const Run run = runTool({QStringLiteral("recalc"), path});
        QCOMPARE(run.status, 0);
        // Worked values: row 0 is 2×1000=2000 at 10% giving 200 and 2200, row 1 is 3×100=300 at 8%
        // giving 24 and 324, and the last line is their sum 2300, 224, 2524.
        QCOMPARE(run.out, QStringLiteral("2000\t200\t2200\n300\t24\t324\n2300\t224\t2524\n"));
        // The file must be byte-for-byte unchanged, so recalc only prints and never writes back.
        QCOMPARE(bytes(path), before);
    }

    // The tax regime follows the slip date in every form the program reads as a date: recalc and the
    // exports give a slip of ¥10,000 at each rate its two rates, and a date before 2019/10/01 (or no date)
    // the one rate of the time.
    void recalcAndExportFollowTheDate_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("twoRates");
        for (const char *date : {"2024/7/1", "2019/10/1", "2024-07-01", "2024.07.01", "令和6年7月1日", "R6/07/01",
                                 "2024年7月1日", "令和元年10月1日", "２０２４／７／１"})
            QTest::newRow(date) << QString::fromUtf8(date) << true;
        // A date before the switch, or text that is not a date at all, should fall back to the
        // single rate.
        for (const char *date : {"2019/9/30", "平成31年4月30日", "いつか"})
            QTest::newRow(date) << QString::fromUtf8(date) << false;
    }
    void recalcAndExportFollowTheDate()
    {
        QFETCH(QString, date);
        QFETCH(bool, twoRates);
        SlipDocument doc = sampleSlip(RowLayout::HalfSheet7);
        doc.SlipDate = date;
        // One row of 10000 for each rate class, given by the last field, so every rate's total can
        // be read off directly.
        doc.row(0) = {QStringLiteral("りんご箱"), QStringLiteral("1"), QStringLiteral("10000"), QStringLiteral("10000"), {}, 0};
        doc.row(1) = {QStringLiteral("お茶"), QStringLiteral("1"), QStringLiteral("10000"), QStringLiteral("10000"), {}, 1};
        doc.totals(0) = {QStringLiteral("10000"), QStringLiteral("1000"), QStringLiteral("11000")};
        doc.totals(1) = {QStringLiteral("10000"), QStringLiteral("800"), QStringLiteral("10800")};
        doc.totals(2) = {QStringLiteral("20000"), QStringLiteral("1800"), QStringLiteral("21800")};
        const QString path = writeSlip(QStringLiteral("dated"), doc);

        const Run recalc = runTool({QStringLiteral("recalc"), path});
        QCOMPARE(recalc.status, 0);
        // Two rates give 10% of 10000 = 1000 and 8% of 10000 = 800, 1800 in all. One rate taxes
        // all 20000 at 8% = 1600, and the first line drops to zero.
        QCOMPARE(recalc.out, twoRates ? QStringLiteral("10000\t1000\t11000\n10000\t800\t10800\n20000\t1800\t21800\n")
                                      : QStringLiteral("0\t0\t0\n20000\t1600\t21600\n20000\t1600\t21600\n"));

        const QString out = QDir::home().filePath(QStringLiteral("dated.csv"));
        const Run exported = runTool({QStringLiteral("export"), QStringLiteral("csv"), path, QStringLiteral("-o"), out});
        QCOMPARE(exported.status, 0);
        // The export is expected in CP932, so it is decoded before any text is compared.
        const QString csv = DecodeCp932(bytes(out)).text;
        // Two rates: the reduced-rate mark and a totals line per rate; one rate: the one tax line at 8 %.
        QCOMPARE(csv.contains(QStringLiteral("お茶※")), twoRates);
        QCOMPARE(csv.contains(QStringLiteral(",10000,800,10800\r\n")), twoRates);
        QCOMPARE(csv.contains(QStringLiteral("(税率8%)")), !twoRates);
    }

    void badSlipFiles_data()
    {
        QTest::addColumn<QString>("command");
        // The two markers are not file contents: they tell badSlipFiles to leave no file at all or
        // to make a folder in its place.
        QTest::addColumn<QString>("content"); // "-" missing, "/" a folder
        QTest::addColumn<QString>("says");
        for (const QString &command : {QStringLiteral("recalc"), QStringLiteral("pdf")}) {
            QTest::addRow("%s missing", qPrintable(command)) << command << QStringLiteral("-") << QStringLiteral("no such slip file");
            QTest::addRow("%s folder", qPrintable(command)) << command << QStringLiteral("/") << QStringLiteral("cannot be read");
            QTest::addRow("%s short", qPrintable(command)) << command << QStringLiteral("[Ver.20191001]\r\n>x\r\n")
                                                           << QStringLiteral("ファイル読込エラー");
        }
    }
    void badSlipFiles()
    {
        QFETCH(QString, command);
        QFETCH(QString, content);
        QFETCH(QString, says);
        // The data tag names the path, so each row gets its own file, and the error text can be
        // matched against that exact path.
        const QString path = QDir(m_dir).filePath(QStringLiteral("bad_") + QString::fromLatin1(QTest::currentDataTag()));
        // Both a folder and a file are removed first, so an earlier run or row cannot leave
        // something behind that turns a missing case into an existing one.
        QDir(path).removeRecursively();
        QFile::remove(path);
        if (content == QStringLiteral("/"))
            QVERIFY(QDir().mkpath(path));
        else if (content != QStringLiteral("-"))
            QVERIFY(WriteFileSafely(path, content.toLatin1()));
        const QString good = writeSlip(QStringLiteral("good"), sampleSlip(RowLayout::HalfSheet7));
        const QString out = QDir::home().filePath(QStringLiteral("bad.pdf"));
        QStringList args{command};
        if (command == QStringLiteral("pdf"))
            args << good << path << QStringLiteral("-o") << out;
        else
            args << path;
        const Run run = runTool(args);
        // Exit 1, not 2, separates a bad input file from a usage error.
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(path) && run.err.contains(says), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        QVERIFY(!QFileInfo::exists(out));
    }

    void pdfPrintsSlipsWithSettingsAndSeal()
    {
        // Settings: 控1 and 控2 with a name for 控2, line numbers, eco printing.
        SettingsFile settings;
        // Copy switches in slot order. The name below replaces the default title of the second
        // slot.
        settings.PrintCopies = {1, 1, 0};
        settings.CopyNames[1] = QStringLiteral("受領書");
        settings.PrintLineNumbers = 1;
        QVERIFY(QDir().mkpath(QFileInfo(SettingsPath()).path()));
        QVERIFY(WriteSettings(SettingsPath(), settings));
        const QByteArray settingsBefore = bytes(SettingsPath());
        // The default seal in the data folder.
        QVERIFY(QDir().mkpath(DataRoot() + QStringLiteral("Pelmo_Data")));
        QImage seal(60, 60, QImage::Format_RGB32);
        seal.fill(Qt::red);
        // A 60×60 red BMP stands in as the default seal, and pdfimages later counts it on each
        // page.
        QVERIFY(seal.save(DataRoot() + QStringLiteral("Pelmo_Data/!.bmp"), "BMP"));

        const QString half = writeSlip(QStringLiteral("half"), sampleSlip(RowLayout::HalfSheet7));
        const QString full = writeSlip(QStringLiteral("full"), sampleSlip(RowLayout::FullSheet28));
        const QString out = QDir::home().filePath(QStringLiteral("out/slips.pdf"));
        QVERIFY(QDir().mkpath(QFileInfo(out).path()));
        const Run run = runTool({QStringLiteral("pdf"), half, full, QStringLiteral("-o"), out});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));

        // Half sheets: the slip and 控1 on sheet 1, 控2 on sheet 2; full sheets: one sheet per copy.
        const QString info = runProgram(QStringLiteral("pdfinfo"), {out});
        // Five pages: the half-sheet slip takes two sheets and the full-sheet slip takes one per
        // copy, three more.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+5\\n"))), qPrintable(info));
        const QString text = runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), out, QStringLiteral("-")});
        const QStringList pages = text.split(QLatin1Char('\f'));
        QVERIFY(pages.size() >= 5);
        QVERIFY(pages[0].contains(QStringLiteral("納品書（控）")));
        QVERIFY(pages[0].contains(QStringLiteral("山田商店")));
        QVERIFY(pages[1].contains(QStringLiteral("受領書")));
        // The custom copy name replaces the default second-copy title instead of appearing next to
        // it.
        QVERIFY(!pages[1].contains(QStringLiteral("納品書（控2）")));
        QVERIFY(pages[4].contains(QStringLiteral("受領書")));
        QVERIFY(pages[4].contains(QStringLiteral("28"))); // line numbers of the full sheet
        // The seal is printed on every copy.
        const QString images = runProgram(QStringLiteral("pdfimages"), {QStringLiteral("-list"), out});
        // Two copies for each of the two slips, each with a seal, give 6 images. The 2 subtracted
        // are the header lines of pdfimages -list.
        QCOMPARE(images.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size() - 2, 6);
        // Fonts are the IPA fonts.
        QVERIFY(runProgram(QStringLiteral("pdffonts"), {out}).contains(QStringLiteral("IPA")));

        // Printing reads the settings file but must not rewrite it.
        QCOMPARE(bytes(SettingsPath()), settingsBefore);
    }

    // A PDF whose writing fails (here the file size limit, as a full disk does) is an error: exit 1 with the
    // reason, and the PDF that was there before is left as it was. The tool is started with the default
    // action of SIGXFSZ (ending the process without a word), which it must not leave in place.
    void pdfWriteFailureIsAnError()
    {
        const QString slip = writeSlip(QStringLiteral("limit"), sampleSlip(RowLayout::HalfSheet7));
        const QString out = QDir::home().filePath(QStringLiteral("limit/limited.pdf"));
        QVERIFY(QDir().mkpath(QFileInfo(out).path()));
        {
            QFile old(out);
            QVERIFY(old.open(QIODevice::WriteOnly));
            // Known old content, so the checks below can prove a failed write left the previous
            // PDF untouched.
            old.write("old pdf");
        }
        // Runs inside the tool's process before it starts: SIGXFSZ is reset to its default action
        // and the file size limit is set to zero, so any write past zero bytes fails.
        const Run run = runTool({QStringLiteral("pdf"), slip, QStringLiteral("-o"), out}, [] {
            ::signal(SIGXFSZ, SIG_DFL);
            const struct rlimit none = {0, 0};
            ::setrlimit(RLIMIT_FSIZE, &none);
        });
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("ファイルが大きすぎます")), qPrintable(run.err));
        QCOMPARE(bytes(out), QByteArray("old pdf"));
        // Only the old PDF remains in the folder, so no partial or temporary file is left behind
        // by the failed write.
        QCOMPARE(QDir(QFileInfo(out).path()).entryList(QDir::Files), QStringList{QStringLiteral("limited.pdf")});
    }

private:
    // The row and totals values match each other, so the slip is consistent at the 10% and 8%
    // rates. Tests that need stale or other values overwrite fields after calling this.
    static SlipDocument sampleSlip(RowLayout layout)
    {
        SlipDocument doc;
        doc.SlipKind = QStringLiteral("納品書");
        doc.SlipNumber = QStringLiteral("12");
        doc.SlipDate = QStringLiteral("2024/05/01");
        doc.Honorific = QStringLiteral("様");
        doc.Party[PartyBlock::CustomerName] = QStringLiteral("山田商店");
        doc.Party[PartyBlock::IssuerName] = QStringLiteral("Qavo商会");
        doc.TaxMode = TaxMode::Exclusive;
        doc.Layout = layout;
        doc.row(0) = {QStringLiteral("りんご箱"), QStringLiteral("2"), QStringLiteral("1000"), QStringLiteral("2000"), {}, 0};
        doc.row(1) = {QStringLiteral("お茶"), QStringLiteral("3"), QStringLiteral("100"), QStringLiteral("300"), {}, 1};
        doc.totals(0) = {QStringLiteral("2000"), QStringLiteral("200"), QStringLiteral("2200")};
        doc.totals(1) = {QStringLiteral("300"), QStringLiteral("24"), QStringLiteral("324")};
        doc.totals(2) = {QStringLiteral("2300"), QStringLiteral("224"), QStringLiteral("2524")};
        return doc;
    }

    QString writeSlip(const QString &name, const SlipDocument &doc)
    {
        const QString path = QDir(m_dir).filePath(name);
        // QVERIFY returns from the function it sits in, which must return void, so it is wrapped
        // in a lambda here because writeSlip returns the path. On failure the test is marked
        // failed, but the path is still returned.
        [&] { QVERIFY(WriteTextLines(path, SlipFileLines(doc))); }();
        return path;
    }

    // Folder shared by all tests, created in initTestCase. writeSlip overwrites any earlier file
    // with the same name.
    QString m_dir;
};

PELMO_TEST_MAIN(TestBatch)
#include "tst_batch.moc"
