/*
 * Qt Test cases for a product catalogue kept as one file per slot, 000 to 999, each named by its
 * three-digit key and an optional product name. Each test builds a Fixture, whose temporary data
 * root is prepared into a full catalogue, then registers products, edits files behind the
 * catalogue's back, or feeds it CSV text or older pairs. The tests then compare what is on disk
 * with what the catalogue reports. Product files are written as CP932 lines ending in CRLF, so the
 * helpers below produce and read exactly those bytes. The picking, scrolling and list-printing
 * helpers are tested as pure functions or against a recording surface.
 */
#include "TestHome.h"

#include "catalogue/CatalogueCsv.h"
#include "catalogue/CsvRecords.h"
#include "catalogue/LegacyProducts.h"
#include "catalogue/ProductCatalogue.h"
#include "catalogue/ProductPicking.h"
#include "core/Clock.h"
#include "print/forms/CatalogueListPrinter.h"
#include "print/surfaces/RecordingSurface.h"
#include "storage/Cp932.h"
#include "storage/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace {

// Yields an empty array when the file cannot be opened, so a missing file fails any comparison
// with non-empty expected bytes.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY here returns only from this helper, but the failure is still recorded against the
// running test; Truncate makes a rewrite replace any longer earlier content.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Every line, including the last, gets its own CRLF. For example, five empty strings give the ten
// bytes of a fresh slot file.
QByteArray crLf(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += EncodeCp932(line) + "\r\n";
    return bytes;
}

// A fresh data root with a prepared catalogue.
struct Fixture
{
    // Declared before root because members initialise in declaration order and root reads
    // dir.path(); the folder is removed when the fixture is destroyed.
    QTemporaryDir dir;
    QString root = dir.path() + u'/';
    ProductCatalogue catalogue;

    // The catalogue is only usable after PrepareCatalogue has filled the folder, so each test
    // starts from 1000 placeholder files.
    Fixture() { PrepareCatalogue(root, catalogue); }
    QString folder() const { return CatalogueFolder(root); }
    QString file(const QString &name) const { return folder() + u'/' + name; }
};

// Argument order follows the aggregate's fields (slot, name, price, remarks, reduced rate);
// products are unmarked unless asked.
RegisteredProduct product(int slot, const QString &name, const QString &price, const QString &remarks,
                          bool reduced = false)
{
    return RegisteredProduct{slot, name, price, remarks, reduced};
}

} // namespace

// QtTest runs each private slot as a test case; a slot named with the suffix _data supplies the
// rows its namesake fetches with QFETCH.
class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    // A prepared folder holds exactly the keys 000 to 999 in name order, and each placeholder is
    // five empty CRLF lines.
    void freshCatalogue()
    {
        Fixture f;
        const QStringList files = QDir(f.folder()).entryList(QDir::Files, QDir::Name);
        QCOMPARE(files.size(), 1000);
        QCOMPARE(files.first(), QStringLiteral("000"));
        QCOMPARE(files.last(), QStringLiteral("999"));
        QCOMPARE(fileBytes(f.file(QStringLiteral("345"))), QByteArray("\r\n\r\n\r\n\r\n\r\n"));
        QCOMPARE(f.catalogue.entryTexts().size(), 1000);
        // Even an empty slot yields a product, with an empty name and remarks and a price of "0".
        const std::optional<RegisteredProduct> empty = f.catalogue.product(345);
        QVERIFY(empty);
        QCOMPARE(*empty, product(345, QString(), QStringLiteral("0"), QString()));
    }

    // The check keeps the last file of a number in name order and recreates a missing slot; files whose
    // names do not begin with a number stay, and shift nothing.
    void checkRepairs_data()
    {
        // Files to create before the check, files to delete before it, and which names must then
        // be absent or present.
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QStringList>("expectedGone");
        QTest::addColumn<QStringList>("expectedKept");
        // "012" sorts before "012煎茶", so the named file is the last of number 12 and the
        // placeholder goes.
        QTest::newRow("placeholder vs name") << QStringList{QStringLiteral("012煎茶")} << QStringList{}
                                             << QStringList{QStringLiteral("012")}
                                             << QStringList{QStringLiteral("012煎茶")};
        // With the placeholder removed, three named files share number 12; by code-unit order う is
        // last, so only it survives.
        QTest::newRow("three names") << QStringList{QStringLiteral("012あ"), QStringLiteral("012い"), QStringLiteral("012う")}
                                     << QStringList{QStringLiteral("012")}
                                     << QStringList{QStringLiteral("012あ"), QStringLiteral("012い")}
                                     << QStringList{QStringLiteral("012う")};
        // Deleting a placeholder leaves slot 345 without a file; the check must recreate it.
        QTest::newRow("missing slot") << QStringList{} << QStringList{QStringLiteral("345")} << QStringList{}
                                      << QStringList{QStringLiteral("345")};
        // Neither "05緑茶" nor "memo.txt" starts with a three-digit key, so the check leaves both in
        // place.
        QTest::newRow("stray file") << QStringList{QStringLiteral("05緑茶"), QStringLiteral("memo.txt")}
                                    << QStringList{} << QStringList{}
                                    << QStringList{QStringLiteral("05緑茶"), QStringLiteral("memo.txt")};
    }
    void checkRepairs()
    {
        QFETCH(QStringList, added);
        QFETCH(QStringList, removed);
        QFETCH(QStringList, expectedGone);
        QFETCH(QStringList, expectedKept);
        Fixture f;
        // Each added file carries a price of 100 and four empty lines, the same five-line shape as
        // a slot file.
        for (const QString &name : added)
            writeFile(f.file(name), crLf({QStringLiteral("100"), QString(), QString(), QString(), QString()}));
        for (const QString &name : removed)
            QVERIFY(QFile::remove(f.file(name)));
        // Reload first so the catalogue sees the files written and deleted behind its back; the
        // check works on that listing.
        f.catalogue.reload();
        f.catalogue.check();
        for (const QString &name : expectedGone)
            QVERIFY2(!QFile::exists(f.file(name)), qPrintable(name));
        for (const QString &name : expectedKept)
            QVERIFY2(QFile::exists(f.file(name)), qPrintable(name));
        // One file per number, and the listing in memory agrees with the folder.
        QStringList onDisk = QDir(f.folder()).entryList(QDir::Files);
        // QDir::entryList defaults to no sorting, so the folder listing is sorted by code units
        // before it is compared with files().
        std::sort(onDisk.begin(), onDisk.end());
        QCOMPARE(f.catalogue.files(), onDisk);
        // Every slot must resolve to a file whose name starts with its own key, whatever strays
        // sit in the folder.
        for (int slot = 0; slot < ProductSlotCount; ++slot)
            QVERIFY(f.catalogue.slotFile(slot).startsWith(SlotKey(slot)));
        // Slot 13 is still slot 13 however many strays sort before it.
        QCOMPARE(f.catalogue.entryText(13), QStringLiteral("013"));
    }

    // A legacy folder with a two-digit name "05緑茶" is moved aside during preparation and its
    // product lands in slot 005 under the three-digit key.
    void prepareMigratesLegacyFolder()
    {
        QTemporaryDir dir;
        const QString root = dir.path() + u'/';
        QVERIFY(QDir().mkpath(LegacyCatalogueFolder(root)));
        // The legacy file has only two lines, price and remarks, not the five of a slot file.
        writeFile(LegacyCatalogueFolder(root) + QStringLiteral("/05緑茶"), crLf({QStringLiteral("150"), QStringLiteral("急須付")}));
        ProductCatalogue catalogue;
        PrepareCatalogue(root, catalogue);
        QVERIFY(!QFileInfo::exists(LegacyCatalogueFolder(root)));
        // The old folder is renamed to the retired path rather than deleted.
        QVERIFY(QFileInfo(RetiredLegacyCatalogueFolder(root)).isDir());
        QCOMPARE(catalogue.entryText(5), QStringLiteral("005緑茶"));
        // The migrated named file takes slot 5's place, so no separate "005" placeholder exists
        // and the total stays 1000.
        QVERIFY(!QFile::exists(CatalogueFolder(root) + QStringLiteral("/005")));
        QCOMPARE(catalogue.files().size(), 1000);
        QCOMPARE(catalogue.product(5)->unitPrice, QStringLiteral("150"));
    }

    // Each row gives a name, remarks and mark flag to register in slot 41, the file name that must
    // result, and the remarks as stored.
    void registerWidens_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("remarks");
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("storedRemarks");
        // The slash is widened to its full-width form, so the name stays one file inside the
        // catalogue folder.
        QTest::newRow("slash") << QStringLiteral("A/B") << QString() << false << QStringLiteral("041Ａ／Ｂ") << QString();
        QTest::newRow("drive path") << QStringLiteral("C:\\x") << QString() << false << QStringLiteral("041Ｃ：￥ｘ")
                                    << QString();
        // Dots and slashes are all widened, so "../../etc" becomes a single file name under the
        // slot key rather than a path out of the folder.
        QTest::newRow("dot dot up") << QStringLiteral("../../etc") << QString() << false
                                    << QStringLiteral("041．．／．．／ｅｔｃ") << QString();
        // The comma in the remarks is widened along with the other characters, and the
        // reduced-rate flag appends ※ to the stored name.
        QTest::newRow("comma in remarks") << QStringLiteral("煎茶") << QStringLiteral("1,2kg") << true
                                          << QStringLiteral("041煎茶※") << QStringLiteral("１，２ｋｇ");
        // A name that already ends in ※ keeps a single mark even with the flag off.
        QTest::newRow("typed mark") << QStringLiteral("煎茶※") << QString() << false << QStringLiteral("041煎茶※")
                                    << QString();
    }
    void registerWidens()
    {
        QFETCH(QString, name);
        QFETCH(QString, remarks);
        QFETCH(bool, reduced);
        QFETCH(QString, fileName);
        QFETCH(QString, storedRemarks);
        Fixture f;
        // Every row registers the price "1,200": its leading number stops at the comma, so the
        // file stores "1".
        const RegisterResult result = f.catalogue.registerProduct(product(41, name, QStringLiteral("1,200"), remarks, reduced));
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(f.catalogue.entryText(41), fileName);
        // Registration renames the placeholder rather than adding a file, so "041" is gone and the
        // count stays 1000.
        QVERIFY(!QFile::exists(f.file(QStringLiteral("041"))));
        QCOMPARE(QDir(f.folder()).entryList(QDir::Files).size(), 1000);
        // The price is stored as its leading number; lines 3 to 5 are empty.
        QCOMPARE(fileBytes(f.file(fileName)), crLf({QStringLiteral("1"), storedRemarks, QString(), QString(), QString()}));
        const RegisteredProduct back = *f.catalogue.product(41);
        QCOMPARE(back.remarks, storedRemarks);
        // The mark read back is set when the flag was given or the typed name ended in ※; "true
        // ==" only turns the expression into a bool.
        QCOMPARE(back.reducedRate, true == (reduced || name.endsWith(u'※')));
    }

    // A registration that cannot write its file reports the slot key in its message and leaves the
    // earlier name, remarks and file count unchanged.
    void failedWriteKeepsOldProduct()
    {
        Fixture f;
        QVERIFY(f.catalogue.registerProduct(product(7, QStringLiteral("緑茶"), QStringLiteral("150"), QStringLiteral("急須付"))).ok);
        // A name too long for a file name cannot be written.
        const RegisterResult result = f.catalogue.registerProduct(product(7, QString(120, u'茶'), QStringLiteral("1"), QString()));
        QVERIFY(!result.ok);
        QVERIFY(result.message.contains(QStringLiteral("007")));
        QCOMPARE(f.catalogue.entryText(7), QStringLiteral("007緑茶"));
        QCOMPARE(f.catalogue.product(7)->remarks, QStringLiteral("急須付"));
        QCOMPARE(QDir(f.folder()).entryList(QDir::Files).size(), 1000);
    }

    // A character with no CP932 encoding refuses the whole registration; the message quotes that
    // character and slot 3 keeps its placeholder.
    void unencodableRefused()
    {
        Fixture f;
        const RegisterResult result = f.catalogue.registerProduct(product(3, QStringLiteral("お茶😀"), QStringLiteral("1"), QString()));
        QVERIFY(!result.ok);
        QVERIFY2(result.message.contains(QStringLiteral("😀")), qPrintable(result.message));
        QCOMPARE(f.catalogue.entryText(3), QStringLiteral("003"));
    }

    // Export gives a header and one row per slot, so 1001 lines; slot n is at index n + 1, which
    // puts slot 13 at 14.
    void csvExportAndRoundTrip()
    {
        Fixture f;
        QVERIFY(f.catalogue.registerProduct(product(13, QStringLiteral("煎茶"), QStringLiteral("120"), QStringLiteral("急須付"), true)).ok);
        const CatalogueCsvLines csv = ExportCatalogueLines(f.catalogue);
        QVERIFY(csv.ok);
        QCOMPARE(csv.lines.size(), 1001);
        QCOMPARE(csv.lines.at(0), QStringLiteral("商品No,商品名,単価,備考"));
        // An empty slot exports as its key, an empty name, price 0 and empty remarks.
        QCOMPARE(csv.lines.at(1), QStringLiteral("000,,0,"));
        QCOMPARE(csv.lines.at(14), QStringLiteral("013,煎茶※,120,急須付"));

        // Imported back into the same catalogue, the marked product keeps one mark.
        const QString path = f.dir.filePath(QStringLiteral("list.csv"));
        QVERIFY(WriteCatalogueCsv(f.catalogue, path));
        // Import takes every row, empty slots included, hence 1000. Reading "煎茶※" back into a
        // marked slot must not add a second mark, and a second export must equal the first.
        const CatalogueImport import = ImportProductCsv(f.catalogue, path);
        QCOMPARE(import.status, CatalogueImport::Status::Done);
        QCOMPARE(import.taken, 1000);
        QCOMPARE(f.catalogue.entryText(13), QStringLiteral("013煎茶※"));
        QCOMPARE(ExportCatalogueLines(f.catalogue).lines, csv.lines);
    }

    void csvImportLines()
    {
        Fixture f;
        QVERIFY(f.catalogue.registerProduct(product(7, QStringLiteral("古い"), QStringLiteral("1"), QString(), true)).ok);
        const QString path = f.dir.filePath(QStringLiteral("in.csv"));
        writeFile(path, crLf({QStringLiteral("商品No,商品名,単価,備考"), QStringLiteral("7,緑茶,150,急須付"),
                              QStringLiteral("8,番茶"), QString(), QStringLiteral("1000,はみ出し,1,"),
                              QStringLiteral("-12,負,1,"), QStringLiteral("abc,名なし,5,")}));
        // Slot 0 is registered after the file is written; the header line must not overwrite it.
        QVERIFY(f.catalogue.registerProduct(product(0, QStringLiteral("あんこ"), QStringLiteral("5100"), QString())).ok);
        const CatalogueImport import = ImportProductCsv(f.catalogue, path);
        QCOMPARE(import.taken, 2);
        QCOMPARE(import.skipped.size(), 3);
        QCOMPARE(import.skipped.at(0).line, 5);
        QCOMPARE(import.skipped.at(1).line, 6);
        QCOMPARE(import.skipped.at(2).line, 7);
        QCOMPARE(import.skipped.at(2).reason, SkippedCsvLine::Reason::NotANumber);
        // Slot 7 keeps its mark; slot 8 gets price 0 and no remarks; a number-less line takes no slot.
        QCOMPARE(fileBytes(f.file(QStringLiteral("007緑茶※"))),
                 crLf({QStringLiteral("150"), QStringLiteral("急須付"), QString(), QString(), QString()}));
        QCOMPARE(*f.catalogue.product(8), product(8, QStringLiteral("番茶"), QStringLiteral("0"), QString()));
        QCOMPARE(f.catalogue.entryText(0), QStringLiteral("000あんこ"));
        // The summary reports the taken count and one reason per skipped line, each with its line
        // number and the offending value.
        const QString summary = ImportSummary(import);
        QVERIFY(summary.contains(QStringLiteral("2件")));
        QVERIFY2(summary.contains(QStringLiteral("5行目: 商品No「1000」は000～999の範囲外です")), qPrintable(summary));
        QVERIFY2(summary.contains(QStringLiteral("7行目: 商品Noの欄「abc」が番号ではありません")), qPrintable(summary));
    }

    // A list kept in a spreadsheet and saved as CSV: quoted names and grouped prices, a name over two
    // lines, an empty row and a footer. The footer and the empty row must not reach slot 000.
    void csvImportSpreadsheetFile()
    {
        // Slot 0 is set beforehand so the test can show that neither the footer nor the empty row
        // replaced it.
        Fixture f;
        QVERIFY(f.catalogue.registerProduct(product(0, QStringLiteral("あんこ"), QStringLiteral("5100"), QString())).ok);
        const CatalogueImport import =
            ImportProductCsv(f.catalogue, QStringLiteral(PELMO_TEST_DATA "/catalogue_csv/spreadsheet-footer.csv"));
        QCOMPARE(import.status, CatalogueImport::Status::Done);
        QCOMPARE(import.taken, 4);
        // registeredSlots lists the slots the import wrote, in order.
        QCOMPARE(import.registeredSlots, (QList<int>{1, 21, 22, 23}));
        QCOMPARE(import.skipped.size(), 2);
        QCOMPARE(import.skipped.at(0).line, 7); // the record over lines 5 and 6 counts both
        QCOMPARE(import.skipped.at(1).line, 8);
        // The detail of a skipped line holds the text of its number column, here the footer's
        // label.
        QCOMPARE(import.skipped.at(1).detail, QStringLiteral("合計"));
        QCOMPARE(*f.catalogue.product(0), product(0, QStringLiteral("あんこ"), QStringLiteral("5100"), QString()));
        // Names and remarks from the CSV are stored in widened form, so expectations go through
        // StoredProductText; the grouped price "1,200" arrives as 1200.
        QCOMPARE(*f.catalogue.product(21),
                 product(21, StoredProductText(QStringLiteral("名前,コンマ")), QStringLiteral("1200"), QStringLiteral("x")));
        QCOMPARE(f.catalogue.product(22)->name, StoredProductText(QStringLiteral("大吟醸 \"極\"")));
        QCOMPARE(f.catalogue.product(22)->unitPrice, QStringLiteral("3300"));
        QCOMPARE(*f.catalogue.product(23),
                 product(23, QStringLiteral("詰め合わせ（箱入り）"), QStringLiteral("2000"), QStringLiteral("熨斗付")));
        QCOMPARE(QDir(f.folder()).entryList(QDir::Files).size(), 1000);
    }

    // Each row gives raw text, the fields of each record it must split into, and the line on which
    // each record starts.
    void csvRecords_data()
    {
        using namespace Qt::StringLiterals;
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QStringList>>("records");
        QTest::addColumn<QList<int>>("lines");
        QTest::newRow("plain") << QStringLiteral("1,a,b\r\n2,c") << QList<QStringList>{{u"1"_s, u"a"_s, u"b"_s}, {u"2"_s, u"c"_s}}
                               << QList<int>{1, 2};
        QTest::newRow("quoted comma") << QStringLiteral("21,\"名前,コンマ\",\"1,200\",x")
                                      << QList<QStringList>{{u"21"_s, u"名前,コンマ"_s, u"1,200"_s, u"x"_s}} << QList<int>{1};
        QTest::newRow("doubled quote") << QStringLiteral("1,\"a\"\"b\",\"\"\"\"")
                                       << QList<QStringList>{{u"1"_s, u"a\"b"_s, u"\""_s}} << QList<int>{1};
        QTest::newRow("quoted line breaks") << QStringLiteral("1,\"上\r\n中\n下\",2\r\n3,x")
                                            << QList<QStringList>{{u"1"_s, u"上\r\n中\n下"_s, u"2"_s}, {u"3"_s, u"x"_s}}
                                            << QList<int>{1, 4};
        QTest::newRow("empty lines and lone CR") << QStringLiteral("\r\n1,a\r\n\n\r2,b\r")
                                                 << QList<QStringList>{{u"1"_s, u"a"_s}, {u"2"_s, u"b"_s}} << QList<int>{2, 5};
        // ",,," gives four empty fields, while a line holding only "" is a record with one empty
        // field, unlike a truly empty line.
        QTest::newRow("empty cells") << QStringLiteral(",,,\r\n\"\"") << QList<QStringList>{{u""_s, u""_s, u""_s, u""_s}, {u""_s}}
                                     << QList<int>{1, 2};
        // A quote that does not open a field is kept as text.
        QTest::newRow("quote inside a plain field") << QStringLiteral("1,a\"b,2")
                                                    << QList<QStringList>{{u"1"_s, u"a\"b"_s, u"2"_s}} << QList<int>{1};
        // Text after a closing quote is appended to the same field.
        QTest::newRow("text after the closing quote") << QStringLiteral("1,\"ab\"c,2")
                                                      << QList<QStringList>{{u"1"_s, u"abc"_s, u"2"_s}} << QList<int>{1};
        // An unclosed quote runs to the end of the text, taking the line break and the rest into
        // one field.
        QTest::newRow("unclosed quote") << QStringLiteral("1,\"ab,\r\n2") << QList<QStringList>{{u"1"_s, u"ab,\r\n2"_s}}
                                        << QList<int>{1};
    }
    // The records are flattened into their fields and start lines so that both lists compare in
    // one step.
    void csvRecords()
    {
        QFETCH(QString, text);
        QFETCH(QList<QStringList>, records);
        QFETCH(QList<int>, lines);
        const QList<CsvRecord> read = ReadCsvRecords(text);
        QList<QStringList> fields;
        QList<int> starts;
        for (const CsvRecord &record : read) {
            fields << record.fields;
            starts << record.line;
        }
        QCOMPARE(fields, records);
        QCOMPARE(starts, lines);
    }

    // Every registration fails (here a folder stands where each product file would go): nothing is taken,
    // every line is listed with the reason.
    void csvImportWhereNothingCanBeWritten()
    {
        Fixture f;
        const QString path = f.dir.filePath(QStringLiteral("in.csv"));
        writeFile(path, crLf({QStringLiteral("7,緑茶,150,"), QStringLiteral("8,番茶,120,")}));
        QVERIFY(QDir().mkpath(f.file(QStringLiteral("007緑茶"))));
        QVERIFY(QDir().mkpath(f.file(QStringLiteral("008番茶"))));
        const CatalogueImport import = ImportProductCsv(f.catalogue, path);
        QCOMPARE(import.taken, 0);
        QCOMPARE(import.skipped.size(), 2);
        // A refused registration is reported as Refused for its line, and the slot keeps its
        // placeholder.
        QCOMPARE(import.skipped.at(0).reason, SkippedCsvLine::Reason::Refused);
        QVERIFY2(ImportSummary(import).contains(QStringLiteral("1行目: 商品No007を登録できませんでした。")),
                 qPrintable(ImportSummary(import)));
        QCOMPARE(f.catalogue.entryText(7), QStringLiteral("007"));
    }

    // The expected status is stored as an int and cast back when compared.
    void csvImportRefusesWholeFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        // A multibyte sequence that is not valid CP932 makes the import refuse the whole file
        // before any row is used.
        QTest::newRow("utf-8") << QByteArray("7,\xe7\xb7\x91\xe8\x8c\xb6,150,\r\n")
                               << static_cast<int>(CatalogueImport::Status::NotCp932);
        // The explicit length keeps the embedded NUL byte, which a plain char-pointer constructor
        // would stop at.
        QTest::newRow("binary") << QByteArray("7,a\0b,1\r\n", 9) << static_cast<int>(CatalogueImport::Status::NotCp932);
        // One byte over CatalogueCsvSizeLimit is enough for TooLarge.
        QTest::newRow("huge") << QByteArray(CatalogueCsvSizeLimit + 1, 'a')
                              << static_cast<int>(CatalogueImport::Status::TooLarge);
    }
    // Whatever the refusal, nothing is taken, slot 7 keeps its placeholder and the summary still
    // explains the outcome.
    void csvImportRefusesWholeFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        Fixture f;
        const QString path = f.dir.filePath(QStringLiteral("bad.csv"));
        writeFile(path, bytes);
        const CatalogueImport import = ImportProductCsv(f.catalogue, path);
        QCOMPARE(static_cast<int>(import.status), status);
        QCOMPARE(import.taken, 0);
        QCOMPARE(f.catalogue.entryText(7), QStringLiteral("007"));
        QVERIFY(!ImportSummary(import).isEmpty());
    }

    // A readable date "2019/10/01" becomes the prefix yymmdd, "191001"; an unreadable date falls
    // back to today, fixed to 2024-03-09 and giving "240309".
    void csvFileName()
    {
        QCOMPARE(CatalogueCsvFileName(QStringLiteral("2019/10/01")), QStringLiteral("191001 登録商品リスト.csv"));
        SetToday(QDate(2024, 3, 9));
        QCOMPARE(CatalogueCsvFileName(QStringLiteral("a/b")), QStringLiteral("240309 登録商品リスト.csv"));
        SetToday(QDate());
    }

    // Each row gives a list entry, a sale date and the omit flag, then the name and reduced rate
    // the picked row must carry.
    void pickedRow_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("omit");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("reduced");
        // The mark is always stripped from the name. It sets the reduced rate only from 2019/10/01
        // onwards, so 2019/09/30 and an unreadable date give false.
        QTest::newRow("two rates") << QStringLiteral("013煎茶※") << QStringLiteral("2019/10/01") << false
                                   << QStringLiteral("013煎茶") << true;
        QTest::newRow("one rate") << QStringLiteral("013煎茶※") << QStringLiteral("2019/09/30") << false
                                  << QStringLiteral("013煎茶") << false;
        // Omitting the number drops the three-digit key; for an empty slot that leaves an empty
        // name.
        QTest::newRow("OmitProductNumber") << QStringLiteral("013煎茶※") << QStringLiteral("2019/10/01") << true
                                << QStringLiteral("煎茶") << true;
        QTest::newRow("empty slot") << QStringLiteral("000") << QStringLiteral("2024/01/01") << false
                                    << QStringLiteral("000") << false;
        QTest::newRow("empty slot OmitProductNumber") << QStringLiteral("000") << QStringLiteral("2024/01/01") << true
                                           << QString() << false;
        QTest::newRow("unreadable date") << QStringLiteral("013煎茶※") << QStringLiteral("abc") << false
                                         << QStringLiteral("013煎茶") << false;
    }
    void pickedRow()
    {
        QFETCH(QString, entry);
        QFETCH(QString, date);
        QFETCH(bool, omit);
        QFETCH(QString, name);
        QFETCH(bool, reduced);
        // The price " 120 " must come back trimmed as "120" in every row.
        const PickedRow row = PickedProductRow(entry, QStringLiteral(" 120 "), QStringLiteral("急須付"), date, omit);
        QCOMPARE(row.name, name);
        QCOMPARE(row.reducedRate, reduced);
        QCOMPARE(row.unitPrice, QStringLiteral("120"));
        QCOMPARE(row.remarks, QStringLiteral("急須付"));
    }

    // Per these rows, "0ab" still calls slot 0, while a single digit, four digits, letters or a
    // minus sign call nothing.
    void numberTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("slot"); // -1: nothing
        QTest::newRow("007") << QStringLiteral("007") << 7;
        QTest::newRow("000") << QStringLiteral("000") << 0;
        QTest::newRow("123") << QStringLiteral("123") << 123;
        QTest::newRow("0ab") << QStringLiteral("0ab") << 0;
        QTest::newRow("7") << QStringLiteral("7") << -1;
        QTest::newRow("1000") << QStringLiteral("1000") << -1;
        QTest::newRow("abc") << QStringLiteral("abc") << -1;
        QTest::newRow("-12") << QStringLiteral("-12") << -1;
    }
    void numberTyped()
    {
        QFETCH(QString, text);
        QFETCH(int, slot);
        const std::optional<int> called = SlotCalledByName(text);
        QCOMPARE(called.value_or(-1), slot);
    }

    // A name without a key preselects slot 0; a leading minus sign gives no slot.
    void preselectionAndPlacement()
    {
        QCOMPARE(PreselectedSlot(QStringLiteral("012煎茶")).value_or(-1), 12);
        QCOMPARE(PreselectedSlot(QStringLiteral("煎茶")).value_or(-1), 0);
        QVERIFY(!PreselectedSlot(QStringLiteral("-12煎茶")));
        // Below the row when the list fits on the page, above it otherwise.
        QCOMPARE(PickerTop(40.0, 6.0, 51.33, 297.0), 46.0);
        QCOMPARE(PickerTop(260.0, 6.0, 51.33, 297.0), 260.0 - 51.33);
    }

    void scrollKeepsRowVisible_data()
    {
        QTest::addColumn<bool>("last");
        QTest::addColumn<int>("value");
        QTest::addColumn<double>("rowTop");
        QTest::addColumn<int>("expected");
        // Band 20..120 mm, rows 6 mm high, scroll range 0..150.
        QTest::newRow("inside") << false << 30 << 60.0 << 30;
        // The row bottom 136 overshoots 120 by 16, so 30 + 16 = 46.
        QTest::newRow("below") << false << 30 << 130.0 << 46;
        // Row top 12 is 8 above 20, so 30 − 8 = 22.
        QTest::newRow("above") << false << 30 << 12.0 << 22;
        // Row top 2 is 18 above the band; 3 − 18 goes below zero and is held at 0.
        QTest::newRow("above past zero") << false << 3 << 2.0 << 0;
        // The last row always scrolls to the maximum of 150, whatever its position.
        QTest::newRow("last row") << true << 30 << 60.0 << 150;
    }
    void scrollKeepsRowVisible()
    {
        QFETCH(bool, last);
        QFETCH(int, value);
        QFETCH(double, rowTop);
        QFETCH(int, expected);
        QCOMPARE(ScrollValueForRow(last, value, 150, rowTop, 6.0, 20.0, 120.0), expected);
    }

    void listPages()
    {
        Fixture f;
        // A long name in slot 21 forces the shrinking path; slot 22 carries a mark.
        QVERIFY(f.catalogue.registerProduct(product(21, QStringLiteral("とても長い名前の高級玉露ギフトセット詰め合わせ"),
                                                    QStringLiteral("12000"), QStringLiteral("箱入り"))).ok);
        QVERIFY(f.catalogue.registerProduct(product(22, QStringLiteral("煎茶"), QStringLiteral("120"), QString(), true)).ok);
        RecordingSurface all;
        // Printing everything from entry 0 gives 1000 slots at 20 per page, so 50 pages, and the
        // surface must be ended.
        PrintCatalogueList(all, f.catalogue, true, 0, QStringLiteral("ＭＳ ゴシック"));
        QCOMPARE(all.pageCount(), 50);
        QVERIFY(all.ended());

        // Entry 1 of page 2 is slot 021: number, shrunk name, right-aligned price, remarks.
        const RecordingSurface::Item *number = all.findText(QStringLiteral("021"));
        QVERIFY(number);
        // Pages count from zero, so page 1 holds slots 020 to 039.
        QCOMPARE(number->page, 1);
        QCOMPARE(number->x, 10.0);
        QCOMPARE(number->y, 23.0);
        QCOMPARE(number->fontSize, 12.0);
        const RecordingSurface::Item *name = all.findText(QStringLiteral("とても長い名前の高級玉露ギフトセット詰め合わせ"));
        QVERIFY(name);
        QCOMPARE(name->x, 17.0);
        QVERIFY(name->fontSize < 12.0);
        QVERIFY(name->y > 23.0);
        // The shrunk name must fit a 45 mm column; the extra 0.01 allows for rounding.
        QVERIFY(name->x2 - name->x <= 45.01);
        // The price is padded with spaces to nine characters, so its right edge lines up.
        const RecordingSurface::Item *price = all.findText(QStringLiteral("    12000"));
        QVERIFY(price);
        QCOMPARE(price->x, 75.0);
        const RecordingSurface::Item *marked = all.findText(QStringLiteral("煎茶※"));
        QVERIFY(marked);
        QCOMPARE(marked->fontSize, 12.0);
        // The next entry sits 13 mm lower than slot 21 and prints its name with the mark at full
        // size.
        QCOMPARE(marked->y, 36.0);

        // One page from a visible entry: 20 entries from there.
        RecordingSurface one;
        // With the flag off, one page starts at the given entry, so 990 to 999 appear and 989 does
        // not.
        PrintCatalogueList(one, f.catalogue, false, 990, QStringLiteral("ＭＳ ゴシック"));
        QCOMPARE(one.pageCount(), 1);
        QVERIFY(one.findText(QStringLiteral("999")));
        QVERIFY(!one.findText(QStringLiteral("989")));
    }

    // Pairs of an older settings file become registered products and never replace or remove one.
    void legacyProductsMigrate()
    {
        // Slots 0, 1, 6 and 51 are taken first. Slot 1 holds only a mark, which still counts as
        // taken.
        Fixture f;
        QVERIFY(f.catalogue.registerProduct(product(51, QStringLiteral("あんこ"), QStringLiteral("5100"), QString())).ok);
        QVERIFY(f.catalogue.registerProduct(product(0, QStringLiteral("見本"), QStringLiteral("1"), QString())).ok);
        QVERIFY(f.catalogue.registerProduct(product(6, QStringLiteral("煎茶"), QStringLiteral("120"), QString())).ok);
        QVERIFY(f.catalogue.registerProduct(product(1, QString(), QStringLiteral("0"), QString(), true)).ok);
        // A stray file named "03" sits in the folder; migration must remove it.
        writeFile(f.file(QStringLiteral("03")), crLf({QStringLiteral("old")}));
        const QList<LegacyProduct> legacy{
            {3, QStringLiteral("緑#$%&茶"), QStringLiteral("150")},   // its number is free: 003
            {5, QStringLiteral("1号品"), QStringLiteral("500")},      // a name starting with digits: 005, not 051
            {6, QStringLiteral("番茶"), QStringLiteral("90")},        // 006 is taken: the lowest free slot
            {4, QStringLiteral("../../escape"), QStringLiteral("1")}, // made safe, stays in the folder
            {2, QStringLiteral("#$%&"), QStringLiteral("7")},         // no name left: nothing to show
            {45, QStringLiteral("範囲外"), QStringLiteral("1")}};
        const LegacyMigration migration = MigrateLegacyProducts(f.catalogue, legacy);
        // Four pairs are placed (3, 5, 6 and 4). Pair 2 has no name left after stripping and pair
        // 45 is not placed, yet neither counts as failed.
        QCOMPARE(migration.placed.size(), 4);
        QVERIFY(migration.failed.isEmpty());
        QVERIFY(!QFile::exists(f.file(QStringLiteral("03"))));

        QCOMPARE(*f.catalogue.product(3), product(3, QStringLiteral("緑茶"), QStringLiteral("150"), QString()));
        QCOMPARE(*f.catalogue.product(5), product(5, QStringLiteral("1号品"), QStringLiteral("500"), QString()));
        QCOMPARE(*f.catalogue.product(51), product(51, QStringLiteral("あんこ"), QStringLiteral("5100"), QString()));
        QCOMPARE(*f.catalogue.product(6), product(6, QStringLiteral("煎茶"), QStringLiteral("120"), QString()));
        // 000 holds a product and 001 a mark; 002 is free (pair 2 had nothing to register).
        QCOMPARE(*f.catalogue.product(2), product(2, QStringLiteral("番茶"), QStringLiteral("90"), QString()));
        QCOMPARE(f.catalogue.entryText(4), QStringLiteral("004．．／．．／ｅｓｃａｐｅ"));
        // The widened name keeps pair 4 inside the catalogue folder, so nothing appears at the
        // data root.
        QVERIFY(!QFile::exists(f.root + QStringLiteral("Pelmo_Data/escape")));
        QCOMPARE(f.catalogue.entryText(1), QStringLiteral("001※"));
        QCOMPARE(QDir(f.folder()).entryList(QDir::Files).size(), 1000);
        // Only the moved product is worth a word.
        QCOMPARE(migration.notice(),
                 QStringLiteral("以前のバージョンの登録商品を移しました。次の商品は同じ番号がすでに使われているため、"
                                "空いている商品Noに登録しました：\n06 番茶 → 商品No 002"));

        // The check of the next start finds one file per number and deletes nothing.
        QCOMPARE(f.catalogue.check(), 0);
        QCOMPARE(f.catalogue.entryText(51), QStringLiteral("051あんこ"));

        // The same pairs again (a settings file that could not be rewritten) add nothing.
        const LegacyMigration again = MigrateLegacyProducts(f.catalogue, legacy);
        QVERIFY(again.placed.isEmpty());
        // The second run counts the four already-registered pairs instead of registering them
        // again, and has nothing to report.
        QCOMPARE(again.alreadyThere, 4);
        QVERIFY(again.notice().isEmpty());
    }

    void legacyProductsWithoutRoom()
    {
        Fixture f;
        // Appending a character to every placeholder turns all 1000 slots into named products,
        // leaving no free slot.
        for (int slot = 0; slot < ProductSlotCount; ++slot) {
            QVERIFY(QFile::rename(f.file(SlotKey(slot)), f.file(SlotKey(slot) + QStringLiteral("品"))));
        }
        f.catalogue.reload();
        const LegacyMigration migration =
            MigrateLegacyProducts(f.catalogue, {{7, QStringLiteral("緑茶"), QStringLiteral("150")}});
        QVERIFY(migration.placed.isEmpty());
        QCOMPARE(migration.failed.size(), 1);
        QCOMPARE(f.catalogue.entryText(7), QStringLiteral("007品"));
        QVERIFY2(migration.notice().contains(QStringLiteral("07 緑茶（空いている商品Noがありません）")),
                 qPrintable(migration.notice()));
    }
};

PELMO_TEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
