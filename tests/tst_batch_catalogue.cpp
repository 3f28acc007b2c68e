#include "BatchRun.h"
#include "TestHome.h"

#include "catalogue/CatalogueCsv.h"
#include "catalogue/ProductCatalogue.h"
#include "storage/Cp932.h"
#include "storage/DataPaths.h"

#include <QProcess>
#include <QRegularExpression>

// Runs pelmo-batch's catalogue commands as a user would, in the test's temporary home.
class TestBatchCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(QFileInfo(tool()).isExecutable(), qPrintable(tool())); }

    void exportImportRoundTrip()
    {
        QDir(DataRoot() + QStringLiteral("Pelmo_Data")).removeRecursively();
        // Import prepares a missing catalogue first, registers, and tells what it took and skipped.
        const QString in = QDir::home().filePath(QStringLiteral("in.csv"));
        writeFile(in, QStringList{QStringLiteral("商品No,商品名,単価,備考"), QStringLiteral("13,煎茶※,120,急須付"),
                                  QStringLiteral("8,番茶"), QStringLiteral("1000,はみ出し,1,")});
        const Run imported = runTool({QStringLiteral("catalogue"), QStringLiteral("import"), in});
        QCOMPARE(imported.status, 0);
        QCOMPARE(imported.out.section(u'\n', 0, 0), QStringLiteral("imported 2 lines"));
        QVERIFY2(imported.out.contains(QStringLiteral("skipped line 4:")), qPrintable(imported.out));
        QVERIFY(QFile::exists(CatalogueFolder(DataRoot()) + QStringLiteral("/013煎茶※")));
        QCOMPARE(QDir(CatalogueFolder(DataRoot())).entryList(QDir::Files).size(), 1000);

        // Export writes what the window's export writes.
        const QString out = QDir::home().filePath(QStringLiteral("out.csv"));
        const Run exported = runTool({QStringLiteral("catalogue"), QStringLiteral("export"), out});
        QCOMPARE(exported.status, 0);
        ProductCatalogue catalogue(CatalogueFolder(DataRoot()));
        const CatalogueCsvLines lines = ExportCatalogueLines(catalogue);
        QByteArray expected;
        for (const QString &line : lines.lines)
            expected += EncodeCp932(line) + "\r\n";
        QCOMPARE(bytes(out), expected);
        QVERIFY(bytes(out).contains(EncodeCp932(QStringLiteral("\r\n013,煎茶※,120,急須付\r\n"))));
    }

    void importRefusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        QTest::newRow("missing file") << QStringList{QStringLiteral("catalogue"), QStringLiteral("import"), QStringLiteral("/nonexistent/x.csv")}
                                      << 1 << QStringLiteral("cannot be read");
        QTest::newRow("no subcommand") << QStringList{QStringLiteral("catalogue")} << 2 << QStringLiteral("export, import or pdf");
        QTest::newRow("pdf without -o") << QStringList{QStringLiteral("catalogue"), QStringLiteral("pdf")} << 2
                                        << QStringLiteral("-o OUT.pdf");
        QTest::newRow("export two files") << QStringList{QStringLiteral("catalogue"), QStringLiteral("export"), QStringLiteral("a"), QStringLiteral("b")}
                                          << 2 << QStringLiteral("exactly one");
    }
    void importRefusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, says);
        const Run run = runTool(args);
        QCOMPARE(run.status, status);
        const QString all = run.out + run.err;
        QVERIFY2(all.contains(says), qPrintable(all));
    }

    void pdfPrintsFiftyPages()
    {
        const QString pdf = QDir::home().filePath(QStringLiteral("list.pdf"));
        const Run run = runTool({QStringLiteral("catalogue"), QStringLiteral("pdf"), QStringLiteral("-o"), pdf});
        QCOMPARE(run.status, 0);
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished(30000));
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Pages:\\s+50\\n"))), qPrintable(text));
    }

private:
    static void writeFile(const QString &path, const QStringList &lines)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString &line : lines)
            file.write(EncodeCp932(line) + "\r\n");
    }

};

PELMO_TEST_MAIN(TestBatchCatalogue)
#include "tst_batch_catalogue.moc"
