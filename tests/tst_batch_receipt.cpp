/*
 * Runs the built pelmo-batch tool as a separate process against one slip file in the test's
 * temporary home, checking its usage errors, its text and CSV export, and its receipt PDF.
 * initTestCase writes that slip and makes the application data folder before any test runs, and
 * every later test reads the slip through m_slip. Exports are compared byte for byte with
 * WriteSlipExport's output for the same fixture and captions. Receipts are checked through the
 * text, page size and image list that pdftotext, pdfinfo and pdfimages report for the written PDF.
 */
#include "ExportFixture.h"
#include "BatchRun.h"
#include "TestHome.h"

#include "export/SlipExportCommand.h"
#include "receipt/ReceiptSettings.h"
#include "storage/Cp932.h"
#include "storage/DataPaths.h"
#include "storage/SettingsFile.h"
#include "storage/SlipFileFormat.h"
#include "storage/TextFile.h"

#include <QImage>
#include <QProcess>

// pelmo-batch receipt and export, run as a user would, in the test's temporary home.
class TestBatchReceipt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Fails at once with the tool's path if the build left no executable, so later failures
        // are not taken for command errors.
        QVERIFY2(QFileInfo(tool()).isExecutable(), qPrintable(tool()));
        m_slip = QDir::home().filePath(QStringLiteral("slip"));
        QVERIFY(WriteTextLines(m_slip, SlipFileLines(ExportSlipFixture(true))));
        QVERIFY(QDir().mkpath(AppDataDir()));
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("says");
        QTest::newRow("receipt without -o") << QStringList{QStringLiteral("receipt"), QStringLiteral("a")} << QStringLiteral("-o");
        QTest::newRow("receipt two slips") << QStringList{QStringLiteral("receipt"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("-o"), QStringLiteral("x.pdf")}
                                           << QStringLiteral("exactly one slip file");
        QTest::newRow("export without kind") << QStringList{QStringLiteral("export"), QStringLiteral("a")} << QStringLiteral("text or csv");
        QTest::newRow("export unknown option") << QStringList{QStringLiteral("export"), QStringLiteral("csv"), QStringLiteral("a"), QStringLiteral("--reduced"), QStringLiteral("-o"), QStringLiteral("x")}
                                               << QStringLiteral("unknown option --reduced");
    }
    void usage()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, says);
        const Run run = runTool(args);
        // Every usage error must exit with 2, apart from the 1 given when an output cannot be
        // written.
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(says), qPrintable(run.err));
    }

    // The same bytes as the window's export, with the captions of the user's label file.
    void exportsWithLabelFile()
    {
        // Only the first and ninth lines hold text, and the expected captions change only label[0]
        // and label[8], so an empty line must leave the designed caption in place.
        QVERIFY(WriteTextLines(ProgramDriveRoot() + QStringLiteral("pelmlbl.txt"),
                               {QStringLiteral("商品名"), QString(), QString(), QString(), QString(), QString(), QString(),
                                QString(), QStringLiteral("小計")}));
        ExportCaptions captions = DesignedExportCaptions();
        captions.label[0] = QStringLiteral("商品名");
        captions.label[8] = QStringLiteral("小計");
        for (const QString &kind : {QStringLiteral("text"), QStringLiteral("csv")}) {
            const QString out = QDir::home().filePath(QStringLiteral("out.") + kind);
            const Run run = runTool({QStringLiteral("export"), kind, m_slip, QStringLiteral("-o"), out});
            QCOMPARE(run.status, 0);
            // A clean export writes nothing to standard error, so any warning fails the test.
            QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
            const QString expected = QDir::home().filePath(QStringLiteral("expected.") + kind);
            QVERIFY(WriteSlipExport(expected, ExportSlipFixture(true), captions,
                                    kind == QStringLiteral("text") ? ExportKind::Text : ExportKind::Csv));
            // Byte equality also requires the same encoding and line ends as the window's own
            // writer.
            QCOMPARE(bytes(out), bytes(expected));
            // Proves that the label file was read, since two writers that both ignored it would
            // still produce matching bytes.
            QVERIFY(bytes(out).contains(EncodeCp932(QStringLiteral("小計"))));
        }
        // Removed so the designed captions hold for the tests that follow.
        QFile::remove(ProgramDriveRoot() + QStringLiteral("pelmlbl.txt"));
        // An output that cannot be written is reported and leaves nothing.
        const QString bad = QDir::home().filePath(QStringLiteral("missing/out.csv"));
        const Run run = runTool({QStringLiteral("export"), QStringLiteral("csv"), m_slip, QStringLiteral("-o"), bad});
        // The folder "missing" does not exist, so the write fails with status 1, and the folder
        // must not be created.
        QCOMPARE(run.status, 1);
        QVERIFY(!QFileInfo::exists(bad));
    }

    void receiptPdf()
    {
        // Proviso "伝票No.＋日付" from the settings; the seal of the issuer; 控1 as the settings have it.
        SettingsFile settings;
        settings.ReceiptProvisoSource = 3;
        QVERIFY(WriteSettings(SettingsPath(), settings));
        // Expected below as the amount wrapped in these two marks: "金1,479也".
        QVERIFY(WriteReceiptSettings(ReceiptSettingsPath(AppDataDir()), {QStringLiteral("金"), QStringLiteral("也"), false}));
        QVERIFY(QDir().mkpath(DataRoot() + QStringLiteral("Corvid_Data/Pelmo_納品元/はんこ")));
        QImage seal(50, 50, QImage::Format_RGB32);
        seal.fill(Qt::red);
        // Saved under the seal folder by issuer name; the image count below only reaches two if
        // the receipt finds it.
        QVERIFY(seal.save(DataRoot() + QStringLiteral("Corvid_Data/Pelmo_納品元/はんこ/Qavo商会.bmp"), "BMP"));

        const QString plain = QDir::home().filePath(QStringLiteral("receipt.pdf"));
        Run run = runTool({QStringLiteral("receipt"), m_slip, QStringLiteral("-o"), plain});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        const QString text = runProgram(QStringLiteral("pdftotext"), {plain, QStringLiteral("-")});
        for (const QString &expected : {QStringLiteral("（控）"), QStringLiteral("金1,479也"),
                                        QStringLiteral("000012 2019/10/01"), QStringLiteral("山田商店 御中")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
        const QString info = runProgram(QStringLiteral("pdfinfo"), {plain});
        // 595 x 842 points is A4 portrait; the reduced receipt below must come out as 842 x 595,
        // A4 landscape.
        QVERIFY2(info.contains(QStringLiteral("595 x 842")), qPrintable(info));
        // pdfimages -list prints two heading lines, so subtracting 2 leaves the number of images,
        // which must be 2.
        QCOMPARE(runProgram(QStringLiteral("pdfimages"), {QStringLiteral("-list"), plain}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size() - 2, 2);

        const QString reduced = QDir::home().filePath(QStringLiteral("reduced.pdf"));
        run = runTool({QStringLiteral("receipt"), m_slip, QStringLiteral("--reduced"), QStringLiteral("-o"), reduced});
        QCOMPARE(run.status, 0);
        const QString reducedInfo = runProgram(QStringLiteral("pdfinfo"), {reduced});
        QVERIFY2(reducedInfo.contains(QStringLiteral("842 x 595")), qPrintable(reducedInfo));
    }

private:
    // Path of the slip written once in initTestCase and shared by every test.
    QString m_slip;
};

PELMO_TEST_MAIN(TestBatchReceipt)
#include "tst_batch_receipt.moc"
