/*
 * Runs the batch tool's catalogue export, import and pdf commands in the test's temporary home.
 * Each test checks the exit status, the messages, and the catalogue left on disk, read back
 * through ProductCatalogue. Most tests first remove the Pelmo_Data folder under DataRoot and build
 * the catalogue they need; pdfPrintsFiftyPages uses whatever the earlier tests left. writeFile
 * writes the CSV input. Imports report lines taken and skipped on standard output. A file from
 * which nothing could be taken ends with status 1, and a bad command line with status 2.
 */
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
    // Fails the whole run early, showing the path, when the tool is missing or not executable.
    void initTestCase() { QVERIFY2(QFileInfo(tool()).isExecutable(), qPrintable(tool())); }

    void exportImportRoundTrip()
    {
        // Starting with no catalogue checks that import creates one.
        QDir(DataRoot() + QStringLiteral("Pelmo_Data")).removeRecursively();
        // Import prepares a missing catalogue first, registers, and tells what it took and skipped.
        const QString in = QDir::home().filePath(QStringLiteral("in.csv"));
        writeFile(in, QStringList{QStringLiteral("商品No,商品名,単価,備考"), QStringLiteral("13,煎茶※,120,急須付"),
                                  QStringLiteral("8,番茶"), QStringLiteral("1000,はみ出し,1,")});
        const Run imported = runTool({QStringLiteral("catalogue"), QStringLiteral("import"), in});
        QCOMPARE(imported.status, 0);
        QCOMPARE(imported.out.section(u'\n', 0, 0), QStringLiteral("imported 2 lines"));
        QVERIFY2(imported.out.contains(QStringLiteral("skipped line 4:")), qPrintable(imported.out));
        // Product files are named by the three-digit number and the name, so 13 becomes 013煎茶※.
        QVERIFY(QFile::exists(CatalogueFolder(DataRoot()) + QStringLiteral("/013煎茶※")));
        // The prepared catalogue has a file for each of the 1000 numbers, not just the two
        // imported.
        QCOMPARE(QDir(CatalogueFolder(DataRoot())).entryList(QDir::Files).size(), 1000);

        // Export writes what the window's export writes.
        const QString out = QDir::home().filePath(QStringLiteral("out.csv"));
        const Run exported = runTool({QStringLiteral("catalogue"), QStringLiteral("export"), out});
        QCOMPARE(exported.status, 0);
        // The expected bytes come from the same catalogue through ExportCatalogueLines. Each line
        // is encoded in CP932 and ended with CRLF, then compared byte for byte.
        ProductCatalogue catalogue(CatalogueFolder(DataRoot()));
        const CatalogueCsvLines lines = ExportCatalogueLines(catalogue);
        QByteArray expected;
        for (const QString &line : lines.lines)
            expected += EncodeCp932(line) + "\r\n";
        QCOMPARE(bytes(out), expected);
        // The imported line comes back with its number padded to three digits and its note field
        // kept.
        QVERIFY(bytes(out).contains(EncodeCp932(QStringLiteral("\r\n013,煎茶※,120,急須付\r\n"))));
    }

    // A list saved by a spreadsheet (quoted fields, grouped prices, an empty row, a footer): the footer and
    // the empty row are listed and erase nothing; a file of which no line could be registered fails.
    void importSpreadsheetFile()
    {
        QDir(DataRoot() + QStringLiteral("Pelmo_Data")).removeRecursively();
        const QString folder = CatalogueFolder(DataRoot());
        {
            ProductCatalogue catalogue;
            PrepareCatalogue(DataRoot(), catalogue);
            // Slot 000 is registered first, so the test can show that the empty row and the footer
            // leave it alone.
            QVERIFY(catalogue.registerProduct({0, QStringLiteral("あんこ"), QStringLiteral("5100"), {}, false}).ok);
        }
        const Run imported = runTool({QStringLiteral("catalogue"), QStringLiteral("import"),
                                      QStringLiteral(PELMO_TEST_DATA "/catalogue_csv/spreadsheet-footer.csv")});
        QCOMPARE(imported.status, 0);
        QCOMPARE(imported.out, QStringLiteral("imported 4 lines\n"
                                              "skipped line 7: first field \"\" is not a product number\n"
                                              "skipped line 8: first field \"合計\" is not a product number\n"));
        ProductCatalogue catalogue(folder);
        QCOMPARE(catalogue.entryText(0), QStringLiteral("000あんこ"));
        // Product 21's quoted name keeps its comma, and its grouped price is stored as 1200;
        // StoredProductText gives the name in its stored form.
        QCOMPARE(catalogue.product(21)->name, StoredProductText(QStringLiteral("名前,コンマ")));
        QCOMPARE(catalogue.product(21)->unitPrice, QStringLiteral("1200"));

        // Only a footer and an empty row: nothing registered, exit 1.
        const QString footer = QDir::home().filePath(QStringLiteral("footer.csv"));
        // A header, an all-empty row and a footer with a quoted grouped amount: no line is a
        // product.
        writeFile(footer, QStringList{QStringLiteral("商品No,商品名,単価,備考"), QStringLiteral(",,,"),
                                      QStringLiteral("合計,,\"6,650\",")});
        const Run nothing = runTool({QStringLiteral("catalogue"), QStringLiteral("import"), footer});
        QCOMPARE(nothing.status, 1);
        QVERIFY2(nothing.err.contains(QStringLiteral("no line could be registered")), qPrintable(nothing.err));
        QVERIFY2(nothing.out.contains(QStringLiteral("skipped line 3:")), qPrintable(nothing.out));
        // Slot 000 is still as registered.
        QCOMPARE(ProductCatalogue(folder).entryText(0), QStringLiteral("000あんこ"));

        // Every write refused (a folder stands where the product file would go): exit 1.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/007緑茶")));
        const QString one = QDir::home().filePath(QStringLiteral("one.csv"));
        writeFile(one, QStringList{QStringLiteral("7,緑茶,150,")});
        const Run refused = runTool({QStringLiteral("catalogue"), QStringLiteral("import"), one});
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.out.contains(QStringLiteral("skipped line 1: not registered")), qPrintable(refused.out));
        // The blocking folder is removed afterwards.
        QVERIFY(QDir(folder + QStringLiteral("/007緑茶")).removeRecursively());
    }

    void importRefusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        // A file that cannot be read gives status 1; the three command-line mistakes give status
        // 2. The phrase may appear in either output stream.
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

    // What spreadsheets write, and files that are not what they seem: each line is read for what it is, or
    // the whole file is refused with the reason and nothing changes.
    void importEdgeLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        QTest::addColumn<QString>("slot001");  // the catalogue's slot 001 afterwards
        QTest::addColumn<QString>("price025"); // slot 025's price afterwards
        // Before each row the catalogue holds 001 煎茶 at 1200 and 025 新茶 at 300; kept means slot
        // 001 is unchanged.
        const QString kept = QStringLiteral("001煎茶");
        // The file holds a backslash before 1,200. It is read as a yen sign, and the price is
        // stored as 1200.
        QTest::newRow("yen sign saved as a backslash") << QStringList{QStringLiteral("25,新茶,\"\\1,200\",")} << 0
                                                       << QStringLiteral("imported 1 line") << kept << QStringLiteral("1200");
        QTest::newRow("full-width yen sign") << QStringList{QStringLiteral("25,新茶,\"￥1,200\",")} << 0
                                             << QStringLiteral("imported 1 line") << kept << QStringLiteral("1200");
        // "1,000" as a product number is read as 1000 and refused as out of range, not cut to 1;
        // the next line still imports.
        QTest::newRow("grouped number is 1000") << QStringList{QStringLiteral("\"1,000\",番号試験,777,"),
                                                               QStringLiteral("25,新茶,5,")}
                                                << 0 << QStringLiteral("product number \"1,000\" is outside 000-999")
                                                << kept << QStringLiteral("5");
        // A single semicolon line among comma lines is skipped on its own.
        QTest::newRow("semicolon line among commas") << QStringList{QStringLiteral("1;煎茶;1200;x"), QStringLiteral("25,新茶,5,")}
                                                     << 0 << QStringLiteral("first field \"1;煎茶;1200;x\" is not") << kept
                                                     << QStringLiteral("5");
        // When every line uses semicolons, the whole file is refused with status 1 and product 025
        // keeps 300.
        QTest::newRow("semicolon file") << QStringList{QStringLiteral("1;煎茶;1200;x"), QStringLiteral("25;新茶;5;")} << 1
                                        << QStringLiteral("it seems to use セミコロン") << kept << QStringLiteral("300");
        QTest::newRow("unterminated quote") << QStringList{QStringLiteral("1,\"特選,1200,x"), QStringLiteral("25,新茶,5,")} << 1
                                            << QStringLiteral("opened on line 1 is never closed") << kept << QStringLiteral("300");
        // A lone number erases its product, leaving entry 001 with no name. Product 25 given twice
        // takes the later price, 6, and is reported.
        QTest::newRow("erasing line and a number twice") << QStringList{QStringLiteral("1"), QStringLiteral("25,新茶,5,"),
                                                                        QStringLiteral("25,新茶,6,")}
                                                         << 0 << QStringLiteral("erased product 001") << QStringLiteral("001")
                                                         << QStringLiteral("6");
    }
    void importEdgeLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, status);
        QFETCH(QString, says);
        QFETCH(QString, slot001);
        QFETCH(QString, price025);
        QDir(DataRoot() + QStringLiteral("Pelmo_Data")).removeRecursively();
        const QString folder = CatalogueFolder(DataRoot());
        {
            ProductCatalogue catalogue;
            PrepareCatalogue(DataRoot(), catalogue);
            QVERIFY(catalogue.registerProduct({1, QStringLiteral("煎茶"), QStringLiteral("1200"), {}, false}).ok);
            QVERIFY(catalogue.registerProduct({25, QStringLiteral("新茶"), QStringLiteral("300"), {}, false}).ok);
        }
        const QString csv = QDir::home().filePath(QStringLiteral("edge.csv"));
        writeFile(csv, lines);
        const Run run = runTool({QStringLiteral("catalogue"), QStringLiteral("import"), csv});
        QCOMPARE(run.status, status);
        const QString all = run.out + run.err;
        QVERIFY2(all.contains(says), qPrintable(all));
        // Only the last row has three lines, the one that gives product 025 twice.
        if (lines.size() == 3)
            QVERIFY2(run.out.contains(QStringLiteral("product 025 is given on more than one line")), qPrintable(run.out));
        // Reopened from disk, so the checks see what the tool wrote.
        ProductCatalogue catalogue(folder);
        QCOMPARE(catalogue.entryText(1), slot001);
        QCOMPARE(catalogue.product(25)->unitPrice, price025);
    }

    void pdfPrintsFiftyPages()
    {
        const QString pdf = QDir::home().filePath(QStringLiteral("list.pdf"));
        // The PDF lists the catalogue the earlier tests left, with its 1000 numbered slots; 50
        // pages are expected.
        const Run run = runTool({QStringLiteral("catalogue"), QStringLiteral("pdf"), QStringLiteral("-o"), pdf});
        QCOMPARE(run.status, 0);
        QProcess info;
        // pdfinfo prints a Pages: line; the test fails if it has not finished within 30 seconds.
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished(30000));
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Pages:\\s+50\\n"))), qPrintable(text));
    }

private:
    // Writes in CP932 with CRLF line ends, the same encoding and line end the export produces. A
    // failed open is recorded as a test failure but returns from this helper only, so the calling
    // test carries on.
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
