// The address book's files: the book itself, CSV import and export, customers taken from filed slips, the
// postal-code list, the files handed to and from the slip program, and the pelmo-batch commands over them.

#include "BatchRun.h"
#include "TestHome.h"

#include "addressbook/AddressBook.h"
#include "addressbook/AddressCsv.h"
#include "addressbook/CompanionFiles.h"
#include "addressbook/CsvText.h"
#include "addressbook/PostalCodes.h"
#include "addressbook/SlipCustomers.h"
#include "core/SlipDocument.h"
#include "export/CsvField.h"
#include "exchange/AddressHandOver.h"
#include "exchange/ExchangeFile.h"
#include "exchange/SlipExchangeBlock.h"
#include "storage/Cp932.h"
#include "storage/DataPaths.h"
#include "storage/GroupList.h"
#include "storage/SlipFileFormat.h"
#include "storage/TextFile.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a filled-in record with fixed values. The memo holds a comma, so CSV writing has to quote
// it. The honorific is not set here, so it keeps the default that AddressRecord starts with; some
// tests clear it.
AddressRecord sample(const QString &name, const QString &address1 = QStringLiteral("東京都千代田区千代田1-1"))
{
    AddressRecord r;
    r.postalCode = QStringLiteral("100-0001");
    r.address1 = address1;
    r.address2 = QStringLiteral("見本ビル3階");
    r.name = name;
    r.phone = QStringLiteral("03-1234-5678");
    r.reading = QStringLiteral("みほん");
    r.memo = QStringLiteral("月末締め, 翌月払い");
    return r;
}

// Returns an empty array when the file cannot be opened, so a missing file compares as empty.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the parent folders first. A failing QVERIFY here only returns from this helper; the
// calling test goes on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Gives the names in record order, so that order and content are checked in one QCOMPARE.
QStringList names(const QList<AddressRecord> &records)
{
    QStringList out;
    for (const AddressRecord &r : records) out << r.name;
    return out;
}

// Writes a slip file in the program's own format. The slip number is the second part of the file
// name when split at underscores: 191001_000001_A商店 gives 000001. Party 0, 1, 3 and 4 hold the
// postal code, address, name and phone, the fields these tests read back.
void writeSlip(const QString &folder, const QString &fileName, const QString &name, const QString &address,
               const QString &honorific)
{
    SlipDocument doc;
    doc.SlipKind = QStringLiteral("納品書");
    doc.SlipNumber = fileName.section(u'_', 1, 1);
    doc.SlipDate = QStringLiteral("2019/10/01");
    doc.Honorific = honorific;
    doc.Party[0] = QStringLiteral("530-0001");
    doc.Party[1] = address;
    doc.Party[3] = name;
    doc.Party[4] = QStringLiteral("06-0000-0000");
    QDir().mkpath(folder);
    QVERIFY(WriteTextLines(folder + u'/' + fileName, SlipFileLines(doc)));
}

} // namespace

// Every test runs in the TestHome folder, which init clears before each test.
class AddressBookTest : public QObject
{
    Q_OBJECT

    TestHome m_home;
    // Where AddressBookPath puts the book for the test home; the trailing slash is part of the
    // root it expects.
    QString bookPath() const { return AddressBookPath(m_home.home() + u'/'); }

private slots:
    // Runs before each test. It resets the shared DataPaths so that no resolved root carries over.
    // It also removes both data folders and the user postal-code list, so that the list written by
    // batchCommands cannot change lookups in other tests.
    void init()
    {
        dataPaths() = DataPaths();
        QDir(m_home.home() + QStringLiteral("/Corvid_Data")).removeRecursively();
        QDir(m_home.home() + QStringLiteral("/Pelmo_Data")).removeRecursively();
        QFile::remove(UserPostalCodePath(DefaultAppDataDir()));
    }

    // Each row gives CSV text, the rows ParseCsv must yield, and whether the text ends inside a
    // quote. Empty lines give no row. A line holding only "" is one row with one empty field. An
    // unterminated quote keeps the rest of the text, line break included, as its field.
    void csvParsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<bool>("unterminated");
        QTest::newRow("plain, CR LF") << QStringLiteral("a,b\r\nc,d\r\n")
                                      << QList<QStringList>{{u"a"_s, u"b"_s}, {u"c"_s, u"d"_s}} << false;
        QTest::newRow("LF, no last line end") << QStringLiteral("a,b\nc,d")
                                              << QList<QStringList>{{u"a"_s, u"b"_s}, {u"c"_s, u"d"_s}} << false;
        QTest::newRow("quoted comma, quote and line break")
            << QStringLiteral("\"x,y\",\"say \"\"hi\"\"\",\"one\r\ntwo\"\r\n")
            << QList<QStringList>{{u"x,y"_s, u"say \"hi\""_s, u"one\r\ntwo"_s}} << false;
        QTest::newRow("empty lines and empty fields")
            << QStringLiteral("\r\na,,\r\n\r\n,\r\n") << QList<QStringList>{{u"a"_s, u""_s, u""_s}, {u""_s, u""_s}} << false;
        QTest::newRow("quoted empty field is a row") << QStringLiteral("\"\"\n") << QList<QStringList>{{u""_s}}
                                                     << false;
        QTest::newRow("unterminated quote") << QStringLiteral("a,\"b\nc") << QList<QStringList>{{u"a"_s, u"b\nc"_s}}
                                            << true;
    }
    // Only the fields of each row and the unterminated flag are compared.
    void csvParsing()
    {
        QFETCH(QString, text);
        QFETCH(QList<QStringList>, rows);
        QFETCH(bool, unterminated);
        const CsvParse parsed = ParseCsv(text);
        QList<QStringList> got;
        for (const CsvRow &r : parsed.rows) got << r.fields;
        QCOMPARE(got, rows);
        QCOMPARE(parsed.unterminated, unterminated);
    }

    // Fields with a comma, a quote, spaces at either end, nothing at all, or a CR LF inside must
    // all come back unchanged from ParseCsv after CsvLine writes them.
    void csvFieldsComeBackAsWritten()
    {
        const QStringList fields{u"plain"_s, u"a,b"_s, u"q\"q"_s, u" lead"_s, u"trail "_s, u""_s, u"改行\r\nあり"_s};
        const CsvParse parsed = ParseCsv(CsvLine(fields) + QStringLiteral("\r\n"));
        QCOMPARE(parsed.rows.size(), 1);
        QCOMPARE(parsed.rows.first().fields, fields);
    }

    // The same text in three encodings. DecodeCsvBytes must name each encoding and give identical
    // text, so the BOM is not kept in the decoded text.
    void csvEncodingIsRecognised_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        const QString text = QStringLiteral("名前,住所\r\n見本商事,大阪府\r\n");
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF" + text.toUtf8())
                                        << int(CsvEncoding::Utf8WithBom);
        QTest::newRow("UTF-8") << text.toUtf8() << int(CsvEncoding::Utf8);
        QTest::newRow("CP932") << EncodeCp932(text) << int(CsvEncoding::Cp932);
    }
    // The encoding, the decoded text and the clean flag are all checked for each form.
    void csvEncodingIsRecognised()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        const DecodedCsv decoded = DecodeCsvBytes(bytes);
        QCOMPARE(int(decoded.encoding), encoding);
        QCOMPARE(decoded.text, QStringLiteral("名前,住所\r\n見本商事,大阪府\r\n"));
        QVERIFY(decoded.clean);
    }

    // Two records are added, one with no honorific, and read back equal with distinct ids. Then an
    // update and a remove are committed through a second book, and a third book sees only the
    // changed record.
    void bookIsWrittenAndReadBack()
    {
        AddressBook book(bookPath());
        QVERIFY(book.load());
        QVERIFY(book.records().isEmpty());
        AddressRecord none = sample(QStringLiteral("敬称なし商店"));
        none.honorific.clear();
        QCOMPARE(book.commit({AddressEdit::Kind::Add, {sample(QStringLiteral("見本商事")), none}}),
                 AddressBook::Outcome::Saved);
        // The file must begin with the header line in CP932 with CR LF.
        const QByteArray bytes = readAll(bookPath());
        QVERIFY(bytes.startsWith(EncodeCp932(AddressBook::header() + QStringLiteral("\r\n"))));
        AddressBook again(bookPath());
        QVERIFY(again.load());
        QCOMPARE(again.records(), book.records());
        // An empty honorific stays empty when read back; reading does not fill in a default.
        QCOMPARE(again.records().at(1).honorific, QString());
        QVERIFY(!again.records().at(0).id.isEmpty());
        // Ids are given when a record is added, and no two records share one.
        QVERIFY(again.records().at(0).id != again.records().at(1).id);

        AddressRecord changed = again.records().at(0);
        changed.phone = QStringLiteral("03-9999-9999");
        QCOMPARE(again.commit({AddressEdit::Kind::Update, {changed}}), AddressBook::Outcome::Saved);
        QCOMPARE(again.commit({AddressEdit::Kind::Remove, {again.records().at(1)}}), AddressBook::Outcome::Saved);
        AddressBook third(bookPath());
        QVERIFY(third.load());
        QCOMPARE(third.records(), QList<AddressRecord>{changed});
    }

    // The sushi emoji has no CP932 form. With Stop, the commit is refused, the error names the
    // character in 「」 and the field 名前, and no file is written.
    void characterTheFileCannotHoldIsRefusedByName()
    {
        AddressBook book(bookPath());
        QVERIFY(book.load());
        QString error;
        QCOMPARE(book.commit({AddressEdit::Kind::Add, {sample(QStringLiteral("🍣商店"))}},
                             AddressBook::WhenChanged::Stop, &error),
                 AddressBook::Outcome::Refused);
        QVERIFY2(error.contains(QStringLiteral("「🍣」")) && error.contains(QStringLiteral("名前")), qPrintable(error));
        QVERIFY(!QFile::exists(bookPath()));
        // The lookalikes that input methods type are taken as CP932's own.
        QCOMPARE(book.commit({AddressEdit::Kind::Add, {sample(QStringLiteral("波〜ダッシュ"))}}),
                 AddressBook::Outcome::Saved);
    }

    void damagedEntriesAreNamedAndTheRestIsRead()
    {
        QByteArray bytes = EncodeCp932(AddressBook::header() + QStringLiteral("\r\n"));
        bytes += EncodeCp932(QStringLiteral("a1,100-0001,東京都,,見本商事,03,様,みほん,\r\n"));
        bytes += QByteArray("a2,100-0002,\x82\xA0\xFF\xFF,,") + EncodeCp932(QStringLiteral("壊れ商店,,様,,\r\n"));
        bytes += EncodeCp932(QStringLiteral("a3,530-0001,大阪府,,項目不足\r\n"));
        bytes += EncodeCp932(QStringLiteral("a1,530-0001,大阪府,,重複,,様,,\r\n"));
        bytes += EncodeCp932(QStringLiteral("a4,530-0001,大阪府,,大阪商会,06,御中,おおさか,\r\n"));
        writeBytes(bookPath(), bytes);
        AddressBook book(bookPath());
        QVERIFY(book.load());
        QCOMPARE(names(book.records()), (QStringList{u"見本商事"_s, u"大阪商会"_s}));
        const QStringList problems = book.problems();
        QCOMPARE(problems.size(), 3);
        QVERIFY2(problems.at(0).startsWith(QStringLiteral("3行目")), qPrintable(problems.at(0)));
        QVERIFY(problems.at(1).startsWith(QStringLiteral("4行目")));
        QVERIFY(problems.at(2).contains(QStringLiteral("重複")));

        // The first save keeps the damaged file whole beside the book.
        QCOMPARE(book.commit({AddressEdit::Kind::Add, {sample(QStringLiteral("新規"))}}),
                 AddressBook::Outcome::Saved);
        // The first save after a damaged load keeps the file as it was, byte for byte, in
        // damagedCopy.
        QVERIFY(!book.damagedCopy().isEmpty());
        QCOMPARE(readAll(book.damagedCopy()), bytes);
        AddressBook again(bookPath());
        QVERIFY(again.load());
        // The rewritten book holds only the records that were read, so reading it again finds no
        // problems.
        QVERIFY(again.problems().isEmpty());
        QCOMPARE(names(again.records()), (QStringList{u"見本商事"_s, u"大阪商会"_s, u"新規"_s}));
    }

    // Two books load the same file and commit in turn, to check each choice of WhenChanged: none,
    // Merge and Overwrite.
    void changeMadeMeanwhileIsNotLost()
    {
        AddressBook first(bookPath());
        AddressBook second(bookPath());
        QVERIFY(first.load());
        QVERIFY(second.load());
        QCOMPARE(first.commit({AddressEdit::Kind::Add, {sample(QStringLiteral("一台目"))}}),
                 AddressBook::Outcome::Saved);
        // Only the book that did not write sees the file as changed.
        QVERIFY(second.changedOnDisk());
        QVERIFY(!first.changedOnDisk());
        const AddressEdit mine{AddressEdit::Kind::Add, {sample(QStringLiteral("二台目"))}};
        // With no choice given, the commit stops, and the file keeps only 一台目, as the check book
        // confirms.
        QCOMPARE(second.commit(mine), AddressBook::Outcome::ChangedMeanwhile);
        AddressBook check(bookPath());
        QVERIFY(check.load());
        QCOMPARE(names(check.records()), QStringList{u"一台目"_s});

        // Merge adds second's entry to what is now on disk rather than to what second loaded.
        QCOMPARE(second.commit(mine, AddressBook::WhenChanged::Merge), AddressBook::Outcome::Saved);
        QVERIFY(check.load());
        QCOMPARE(names(check.records()), (QStringList{u"一台目"_s, u"二台目"_s}));

        // An edit of an entry that the other PC deleted meanwhile brings it back with the edit.
        AddressRecord edited = first.records().at(0);
        // second removes the entry that first still holds. first's update then meets
        // ChangedMeanwhile, and Merge puts the entry back after 二台目, so the order becomes 二台目,
        // 一台目.
        QCOMPARE(second.commit({AddressEdit::Kind::Remove, {edited}}), AddressBook::Outcome::Saved);
        edited.memo = QStringLiteral("直した");
        QCOMPARE(first.commit({AddressEdit::Kind::Update, {edited}}), AddressBook::Outcome::ChangedMeanwhile);
        QCOMPARE(first.commit({AddressEdit::Kind::Update, {edited}}, AddressBook::WhenChanged::Merge),
                 AddressBook::Outcome::Saved);
        QVERIFY(check.load());
        QCOMPARE(names(check.records()), (QStringList{u"二台目"_s, u"一台目"_s}));

        // Overwriting is what the user may choose instead.
        QVERIFY(second.load());
        // second was reloaded before first added 三件目, so Overwrite writes second's view plus 上書き,
        // and 三件目 is gone.
        QCOMPARE(first.commit({AddressEdit::Kind::Add, {sample(QStringLiteral("三件目"))}}),
                 AddressBook::Outcome::Saved);
        QCOMPARE(second.commit({AddressEdit::Kind::Add, {sample(QStringLiteral("上書き"))}},
                               AddressBook::WhenChanged::Overwrite),
                 AddressBook::Outcome::Saved);
        QVERIFY(check.load());
        QCOMPARE(names(check.records()), (QStringList{u"二台目"_s, u"一台目"_s, u"上書き"_s}));
    }

    // Search texts tried against the sample 見本商事. They cover parts of the name, katakana for the
    // hiragana reading, phone and postal code with hyphens left out, and full-width digits. The
    // memo is not searched.
    void searchFindsByNameReadingPhoneAndCode_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("found");
        QTest::newRow("part of the name") << QStringLiteral("本商") << true;
        QTest::newRow("reading in katakana") << QStringLiteral("ミホ") << true;
        QTest::newRow("phone without hyphens") << QStringLiteral("0312345678") << true;
        QTest::newRow("phone part") << QStringLiteral("1234-5") << true;
        QTest::newRow("postal code digits") << QStringLiteral("1000001") << true;
        QTest::newRow("full-width digits") << QStringLiteral("１００") << true;
        QTest::newRow("memo is not searched") << QStringLiteral("月末") << false;
        QTest::newRow("other name") << QStringLiteral("大阪") << false;
        QTest::newRow("digits not in it") << QStringLiteral("999") << false;
    }
    void searchFindsByNameReadingPhoneAndCode()
    {
        QFETCH(QString, search);
        QFETCH(bool, found);
        QCOMPARE(AddressMatches(sample(QStringLiteral("見本商事")), search), found);
    }

    void csvExportIsReadBackIdentically_data()
    {
        QTest::addColumn<bool>("utf8");
        QTest::newRow("CP932") << false;
        QTest::newRow("UTF-8") << true;
    }
    // A quoted name, an address2 with spaces at both ends, a 御中 entry with no memo, and an entry
    // with no honorific must come back equal after export and import. Only the UTF-8 export starts
    // with a BOM.
    void csvExportIsReadBackIdentically()
    {
        QFETCH(bool, utf8);
        AddressRecord quoted = sample(QStringLiteral("\"引用\"商店"));
        quoted.address2 = QStringLiteral(" 前後に空白 ");
        AddressRecord bare = sample(QStringLiteral("御中商会"));
        bare.honorific = QStringLiteral("御中");
        bare.memo.clear();
        AddressRecord none = sample(QStringLiteral("敬称なし"));
        none.honorific.clear();
        const QList<AddressRecord> records{quoted, bare, none};
        const QByteArray bytes = ExportAddressCsv(records, utf8);
        QCOMPARE(bytes.startsWith("\xEF\xBB\xBF"), utf8);
        const AddressCsvImport import = ReadAddressCsv(bytes, {});
        QCOMPARE(int(import.status), int(AddressCsvImport::Status::Done));
        QVERIFY(import.skipped.isEmpty());
        QCOMPARE(import.taken, records);
    }

    void csvImportFindsColumnsAndSaysWhatItSkipped()
    {
        const QString text = QStringLiteral(
            "フリガナ,氏名,〒,住所,TEL,備考\r\n"
            "ﾐﾎﾝ,見本商事,100-0001,東京都千代田区,03-1,常連\r\n"
            ",,,,,\r\n"
            "ｶﾅﾀﾞｹ,,,,03-2,\r\n"
            "ｽｼ,🍣屋,,大阪府,,\r\n"
            "ﾐﾎﾝ,見本商事,100-0001,東京都千代田区,03-1,別のメモ\r\n"
            ",登録済,,京都府,,\r\n");
        AddressRecord known;
        known.name = QStringLiteral("登録済");
        known.address1 = QStringLiteral("京都府");
        const AddressCsvImport import = ReadAddressCsv(text.toUtf8(), {known});
        QCOMPARE(import.taken.size(), 1);
        const AddressRecord &r = import.taken.first();
        QCOMPARE(r.name, QStringLiteral("見本商事"));
        QCOMPARE(r.reading, QStringLiteral("ﾐﾎﾝ"));
        QCOMPARE(r.postalCode, QStringLiteral("100-0001"));
        QCOMPARE(r.phone, QStringLiteral("03-1"));
        QCOMPARE(r.memo, QStringLiteral("常連"));
        QCOMPARE(r.honorific, QStringLiteral("様")); // no honorific column
        QList<int> lines;
        for (const SkippedAddressLine &s : import.skipped) lines << s.line;
        QCOMPARE(lines, (QList<int>{4, 5, 6, 7}));
        QVERIFY(import.skipped.at(1).reason.contains(QStringLiteral("「🍣」")));
        const QString summary = AddressImportSummary(import);
        QVERIFY(summary.startsWith(QStringLiteral("1件を取り込みました。")));
        QVERIFY(summary.contains(QStringLiteral("6行目: 同じ住所が登録済みです")));

        // Text whose header has no recognised column names, and empty input, both end with
        // NoHeader.
        QCOMPARE(int(ReadAddressCsv(QByteArray("a,b\r\n1,2\r\n"), {}).status),
                 int(AddressCsvImport::Status::NoHeader));
        QCOMPARE(int(ReadAddressCsv(QByteArray(), {}).status), int(AddressCsvImport::Status::NoHeader));
    }

    // Slips filed in date order: A商店 twice, one with no name, C商店 which the book already holds,
    // and a file that is not a slip. A商店 is found once, with the later slip's 御中. The broken file
    // is the only problem and is named by its file name.
    void customersComeFromFiledSlipsNewestWinning()
    {
        const QString folder = m_home.home() + QStringLiteral("/Pelmo_Data/ファイル_Data");
        writeSlip(folder, QStringLiteral("191001_000001_A商店"), QStringLiteral("A商店"), QStringLiteral("大阪府"),
                  QStringLiteral("様"));
        writeSlip(folder, QStringLiteral("191002_000002_B商店"), QStringLiteral("B商店"), QStringLiteral("京都府"),
                  QStringLiteral("様"));
        writeSlip(folder, QStringLiteral("191003_000003_A商店"), QStringLiteral("A商店"), QStringLiteral("大阪府"),
                  QStringLiteral("御中"));
        writeSlip(folder, QStringLiteral("191004_000004_-"), QString(), QStringLiteral("名前なし"), QString());
        writeSlip(folder, QStringLiteral("191005_000005_C商店"), QStringLiteral("C商店"), QStringLiteral("奈良県"),
                  QStringLiteral("様"));
        writeBytes(folder + QStringLiteral("/191006_000006_壊れ"), QByteArray("garbage\r\n"));
        AddressRecord known;
        known.name = QStringLiteral("C商店");
        known.address1 = QStringLiteral("奈良県");
        QStringList problems;
        // Customers already in the book are left out of what is found, so C商店 does not appear.
        const QList<AddressRecord> found = CustomersFromSlips(folder, {known}, &problems);
        QCOMPARE(names(found), (QStringList{u"A商店"_s, u"B商店"_s}));
        QCOMPARE(found.at(0).honorific, QStringLiteral("御中"));
        QCOMPARE(found.at(0).postalCode, QStringLiteral("530-0001"));
        QCOMPARE(found.at(0).phone, QStringLiteral("06-0000-0000"));
        QCOMPARE(problems.size(), 1);
        QVERIFY(problems.first().startsWith(QStringLiteral("191006_000006_壊れ")));
    }

    // The KEN_ALL sample is parsed, built into the table's own file format and loaded. Lookups
    // accept a hyphen, full-width digits and a leading 〒.
    void kenAllIsReadAndLookedUp()
    {
        QList<PostalRow> rows;
        QString error;
        QVERIFY2(ParseKenAll(readAll(QStringLiteral(PELMO_TEST_DATA "/postal/KEN_ALL-sample.csv")), &rows, &error),
                 qPrintable(error));
        PostalCodeTable table;
        QVERIFY(table.loadBytes(BuildPostalCodeFile(rows), &error));
        QCOMPARE(table.size(), std::size_t(8)); // the two lines of 6511101 are one town
        auto towns = [&](const QString &code) {
            QStringList out;
            for (const PostalEntry &e : table.lookupCode(code)) out << e.code + u' ' + e.address();
            return out;
        };
        QCOMPARE(towns(QStringLiteral("0600000")), QStringList{u"0600000 北海道札幌市中央区"_s});
        QCOMPARE(towns(QStringLiteral("060-0042")), QStringList{u"0600042 北海道札幌市中央区大通西"_s});
        QCOMPARE(towns(QStringLiteral("6511101")), QStringList{u"6511101 兵庫県神戸市北区山田町小部"_s});
        QCOMPARE(towns(QStringLiteral("7660002")), QStringList{u"7660002 香川県仲多度郡琴平町"_s});
        QCOMPARE(towns(QStringLiteral("〒１００－６００１")), QStringList{u"1006001 東京都千代田区霞が関霞が関ビル"_s});
        // A code prefix matches every code that starts with it; 651 has two in the sample.
        QCOMPARE(towns(QStringLiteral("651")).size(), 2);
        QCOMPARE(towns(QStringLiteral("9999999")), QStringList());

        QStringList byAddress;
        // Both words, split at the space, must match; only 大通西 holds both 中央区 and 大通.
        for (const PostalEntry &e : table.searchAddress(QStringLiteral("中央区 大通"))) byAddress << e.code;
        QCOMPARE(byAddress, QStringList{u"0600042"_s});
        byAddress.clear();
        for (const PostalEntry &e : table.search(QStringLiteral("札幌市"))) byAddress << e.code;
        QCOMPARE(byAddress, (QStringList{u"0600000"_s, u"0600042"_s, u"0640941"_s}));

        // A quoted field may hold a tab or a line break, which the file uses between its fields.
        PostalCodeTable odd;
        QVERIFY(odd.loadBytes(BuildPostalCodeFile({PostalRow{u"1234567"_s, u"県"_s, u"市\t区"_s, u"町\n丁目"_s}})));
        // The tab and the line break come back as spaces in the joined address.
        QCOMPARE(odd.lookupCode(u"1234567"_s).value(0).address(), u"県市 区町 丁目"_s);

        QVERIFY(!ParseKenAll(EncodeCp932(QStringLiteral("名前,住所\r\n")), &rows, &error));
        QVERIFY(error.startsWith(QStringLiteral("1行目")));
    }

    // Loads the list placed in the build folder, which must hold more than 110000 entries and the
    // usual Tokyo codes.
    void shippedListKnowsTheWholeCountry()
    {
        PostalCodeTable table;
        QString error;
        QVERIFY2(table.load(QStringLiteral(PELMO_BUILD_DIR "/share/pelmo/postal-codes.dat"), &error),
                 qPrintable(error));
        QVERIFY(table.size() > 110000);
        const QList<PostalEntry> tokyo = table.lookupCode(QStringLiteral("100-0001"));
        QCOMPARE(tokyo.size(), 1);
        QCOMPARE(tokyo.first().address(), QStringLiteral("東京都千代田区千代田"));
        // A floor of a large building that the list keeps only as the building's code.
        const QList<PostalEntry> floor = table.lookupCode(QStringLiteral("1006012"));
        QCOMPARE(floor.size(), 1);
        QCOMPARE(floor.first().code, QStringLiteral("1006012"));
        QVERIFY(floor.first().town.contains(QStringLiteral("霞が関ビル")));
        bool found = false;
        for (const PostalEntry &e : table.searchAddress(QStringLiteral("千代田区千代田")))
            found = found || e.code == QStringLiteral("1000001");
        QVERIFY(found);
        // Bytes that start like the list but break after the first line are refused.
        QVERIFY(!table.loadBytes(QByteArray("PELMO-POSTAL 1\nbroken"), &error));
    }

    void handOverIsReadByTheSlipProgram_data()
    {
        QTest::addColumn<QString>("honorific");
        QTest::addColumn<QString>("read");
        QTest::newRow("様") << QStringLiteral("様") << QStringLiteral("様");
        QTest::newRow("御中") << QStringLiteral("御中") << QStringLiteral("御中");
        QTest::newRow("none") << QString() << QString();
    }
    // The address companion's hand-over, written with mode 0, must give the slip program the five
    // customer fields in Party order and the honorific as written, including none.
    void handOverIsReadByTheSlipProgram()
    {
        QFETCH(QString, honorific);
        QFETCH(QString, read);
        // The comma in the name checks that the exchange file keeps the field whole.
        AddressRecord r = sample(QStringLiteral("見本,商事"));
        r.honorific = honorific;
        const QString path = DefaultAppDataDir() + QStringLiteral("/add5.sys");
        QDir().mkpath(DefaultAppDataDir());
        QVERIFY(WriteExchangeFile(path, AddressHandOverLines(r, 0, QString())));
        const AddressHandOver handOver = ReadAddressHandOver(path);
        QVERIFY2(handOver.problem.isEmpty(), qPrintable(handOver.problem));
        QCOMPARE(handOver.mode, 0);
        const std::array<QString, 5> expected{r.postalCode, r.address1, r.address2, r.name, r.phone};
        QCOMPARE(handOver.customer, expected);
        QVERIFY(handOver.honorificRead);
        QCOMPARE(handOver.honorific, read);
    }

    // The other direction: a slip's customer, written by AddressSendLines, is read as one record.
    // The honorific comes back as 様 though the slip set none.
    void slipHandOverBecomesAnEntry()
    {
        SlipDocument doc;
        doc.Party[0] = QStringLiteral("530-0001");
        doc.Party[1] = QStringLiteral("大阪府大阪市北区梅田1-1");
        doc.Party[2] = QStringLiteral("梅田ビル,2階");
        doc.Party[3] = QStringLiteral("梅田商店");
        doc.Party[4] = QStringLiteral("06-1111-2222");
        const QString path = DefaultAppDataDir() + QStringLiteral("/add5r.sys");
        QDir().mkpath(DefaultAppDataDir());
        QVERIFY(WriteExchangeFile(path, AddressSendLines(doc, true)));
        QString problem;
        const AddressRecord r = ReadSlipHandOver(path, &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(r.postalCode, doc.Party[0]);
        QCOMPARE(r.address1, doc.Party[1]);
        QCOMPARE(r.address2, doc.Party[2]);
        QCOMPARE(r.name, doc.Party[3]);
        QCOMPARE(r.phone, doc.Party[4]);
        QCOMPARE(r.honorific, QStringLiteral("様"));

        // Two lines of zeros are not a hand-over, and the problem says so.
        QVERIFY(WriteExchangeFile(path, {QStringLiteral("0"), QStringLiteral("0")}));
        ReadSlipHandOver(path, &problem);
        QVERIFY(problem.contains(QStringLiteral("受け渡しファイルではありません")));
        QFile::remove(path);
        // With the file gone, the problem names the missing file, not bad contents.
        ReadSlipHandOver(path, &problem);
        QVERIFY(problem.contains(QStringLiteral("ないため")));
    }

    // Groups are numbered in order of creation. Their members are written in a given order and
    // read back by both the slip program and the address book, then rewritten, renamed and
    // deleted.
    void groupMembersAreReadByTheSlipProgramInOrder()
    {
        const QString root = m_home.home() + u'/';
        AddressGroup group;
        QVERIFY(CreateAddressGroup(root, QStringLiteral("お歳暮"), &group));
        QCOMPARE(group.number, QStringLiteral("1"));
        AddressGroup second;
        QVERIFY(CreateAddressGroup(root, QStringLiteral("年賀"), &second));
        QCOMPARE(second.number, QStringLiteral("2"));
        // A slash in the name and a comma in the address must survive the member file and its
        // name.
        AddressRecord slash = sample(QStringLiteral("A/B商会"), QStringLiteral("京都府,下京区"));
        slash.id = QStringLiteral("id-1");
        AddressRecord plain = sample(QStringLiteral("見本商事"));
        plain.id = QStringLiteral("id-2");
        plain.honorific = QStringLiteral("御中");
        QVERIFY(WriteGroupMembers(group, {plain, slash}));
        QCOMPARE(GroupEntries(group.folder).size(), 2);
        // The slip program reads the members in folder order.
        PartyBlock party;
        QVERIFY(FillCustomerFromGroup(party, group.folder, GroupEntries(group.folder).at(1)));
        QCOMPARE(party[3], slash.name);
        QCOMPARE(party[1], slash.address1);
        QCOMPARE(party[4], slash.phone);
        const QList<GroupMember> members = ReadGroupMembers(group);
        QCOMPARE(members.size(), 2);
        // Members read back keep neither reading nor memo, so both are cleared before comparing.
        AddressRecord slashRead = slash;
        slashRead.reading.clear();
        slashRead.memo.clear();
        AddressRecord plainRead = plain;
        plainRead.reading.clear();
        plainRead.memo.clear();
        QCOMPARE(members.at(0).record, plainRead);
        QCOMPARE(members.at(1).record, slashRead);

        // A new order rewrites the names; a member taken out is gone.
        QVERIFY(WriteGroupMembers(group, {slash}));
        // After a rewrite with one member, the folder holds only that member's file, named for
        // position 0.
        QCOMPARE(GroupEntries(group.folder), QStringList{GroupMemberFileName(0, slash)});
        QVERIFY(RenameAddressGroup(group, QStringLiteral("お中元")));
        const QList<AddressGroup> groups = ListAddressGroups(root);
        QCOMPARE(groups.size(), 2);
        // The renamed group stays first in the list.
        QCOMPARE(groups.at(0).name, QStringLiteral("お中元"));
        QVERIFY(DeleteAddressGroup(second));
        QCOMPARE(ListAddressGroups(root).size(), 1);
    }

    // Runs the pelmo-batch commands from filed slips through the book, a CSV file and back, then
    // tries postal-code lookup and update, checking exit status and output each time.
    void batchCommands()
    {
        const QString folder = m_home.home() + QStringLiteral("/Pelmo_Data/ファイル_Data");
        writeSlip(folder, QStringLiteral("191001_000001_A商店"), QStringLiteral("A商店"), QStringLiteral("大阪府"),
                  QStringLiteral("様"));
        writeSlip(folder, QStringLiteral("191002_000002_B商店"), QStringLiteral("B商店"), QStringLiteral("京都府"),
                  QStringLiteral("御中"));
        Run run = runTool({QStringLiteral("addresses"), QStringLiteral("import-slips")});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.contains(QStringLiteral("2件を住所録に追加しました。")), qPrintable(run.out));
        // A second import from the same slips adds nothing, since both customers are now in the
        // book.
        run = runTool({QStringLiteral("addresses"), QStringLiteral("import-slips")});
        QVERIFY(run.out.contains(QStringLiteral("0件")));

        // slips → addresses → CSV → addresses: the same entries.
        const QString csv = m_home.path() + QStringLiteral("/out.csv");
        run = runTool({QStringLiteral("addresses"), QStringLiteral("export"), csv});
        QCOMPARE(run.status, 0);
        // The export is CP932 unless --utf8 is given.
        QVERIFY(DecodeCsvBytes(readAll(csv)).encoding == CsvEncoding::Cp932);
        AddressBook book(bookPath());
        QVERIFY(book.load());
        const QList<AddressRecord> before = book.records();
        QFile::remove(bookPath());
        run = runTool({QStringLiteral("addresses"), QStringLiteral("import"), csv});
        QCOMPARE(run.status, 0);
        QVERIFY(run.out.contains(QStringLiteral("2件を取り込みました。")));
        QVERIFY(book.load());
        QCOMPARE(book.records().size(), before.size());
        for (int i = 0; i < before.size(); ++i) {
            AddressRecord a = before.at(i), b = book.records().at(i);
            // Import gives new ids, so ids are cleared before records are compared.
            a.id.clear();
            b.id.clear();
            QCOMPARE(b, a);
        }
        // Nothing new: exit 1 with the reasons.
        run = runTool({QStringLiteral("addresses"), QStringLiteral("import"), csv});
        // Importing the same CSV again adds nothing; the exit status is 1 and the reasons go to
        // standard error.
        QCOMPARE(run.status, 1);
        QVERIFY(run.err.contains(QStringLiteral("同じ住所が登録済みです")));
        run = runTool({QStringLiteral("addresses"), QStringLiteral("export"), csv, QStringLiteral("--utf8")});
        QCOMPARE(run.status, 0);
        QVERIFY(readAll(csv).startsWith("\xEF\xBB\xBF"));
        // An unknown subcommand exits with 2. A missing input file exits with 1.
        QCOMPARE(runTool({QStringLiteral("addresses"), QStringLiteral("frobnicate")}).status, 2);
        QCOMPARE(runTool({QStringLiteral("addresses"), QStringLiteral("import"), m_home.path() + QStringLiteral("/none.csv")}).status, 1);

        run = runTool({QStringLiteral("postal-codes"), QStringLiteral("lookup"), QStringLiteral("100-0001")});
        QCOMPARE(run.status, 0);
        // Lookup prints the code with its hyphen, a tab and the joined address.
        QCOMPARE(run.out, QStringLiteral("100-0001\t東京都千代田区千代田\n"));
        run = runTool({QStringLiteral("postal-codes"), QStringLiteral("update"),
                       QStringLiteral(PELMO_TEST_DATA "/postal/KEN_ALL-sample.csv")});
        QCOMPARE(run.status, 0);
        QVERIFY(QFile::exists(UserPostalCodePath(DefaultAppDataDir())));
        // The updated list is the one used from now on.
        run = runTool({QStringLiteral("postal-codes"), QStringLiteral("lookup"), QStringLiteral("100-0001")});
        QCOMPARE(run.out, QStringLiteral("100-0001\t東京都千代田区千代田\n"));
        // 100-0002 is not in the sample list, so the lookup fails with status 1.
        run = runTool({QStringLiteral("postal-codes"), QStringLiteral("lookup"), QStringLiteral("100-0002")});
        QCOMPARE(run.status, 1);
        // The exported address CSV is not a KEN_ALL list, so update fails.
        run = runTool({QStringLiteral("postal-codes"), QStringLiteral("update"), csv});
        QCOMPARE(run.status, 1);
    }
};

// Runs the tests with a non-GUI application object.
QTEST_GUILESS_MAIN(AddressBookTest)
#include "tst_addressbook.moc"
