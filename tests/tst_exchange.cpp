// The exchange files of the companions: every layout byte for byte, the readers on short, long and
// undecodable files, and what each hand-over does to the slip.
#include "TestHome.h"

#include "core/Prompt.h"
#include "core/SlipEditor.h"
#include "exchange/AddressHandOver.h"
#include "exchange/CompanionHandOvers.h"
#include "exchange/ExchangeFile.h"
#include "exchange/ParcelData.h"
#include "exchange/SlipExchangeBlock.h"
#include "exchange/ZipfinResult.h"

#include <QFile>

namespace {

// Joins a path under the exchange folder of the test data. PELMO_TEST_DATA must expand to a string
// literal, since it is pasted next to "/exchange/" inside QStringLiteral.
QString fixture(const QString &relative)
{
    return QStringLiteral(PELMO_TEST_DATA "/exchange/") + relative;
}

// The slip the outgoing golden files were written for.
SlipDocument sampleSlip()
{
    SlipDocument doc;
    doc.SlipKind = QStringLiteral("納品書");
    doc.SlipNumber = QStringLiteral("000012");
    doc.SlipDate = QStringLiteral("2024/05/01");
    // Five party lines are copied into Party[0..4]. The address line holds an ASCII comma, so the
    // golden files also pin down how a comma inside a field is written.
    const QString customer[5] = {QStringLiteral("100-0001"), QStringLiteral("東京都港区芝1,2"),
                                 QStringLiteral("芝ビル"), QStringLiteral("山田商店"),
                                 QStringLiteral("03-1111-2222")};
    for (int i = 0; i < 5; ++i)
        doc.Party[i] = customer[i];
    doc.row(0) = {
        QStringLiteral("りんご"), QStringLiteral("3"), QStringLiteral("1200"), QStringLiteral("3600"), {}, 0};
    doc.row(1) = {
        QStringLiteral("みかん"), QString(), QStringLiteral("100"), QString(), {}, 0}; // no quantity
    // Row 1 also leaves its amount empty and row 2 carries a fractional unit price. The golden
    // layouts therefore cover blank and decimal fields as well as whole numbers.
    doc.row(2) = {
        QStringLiteral("ぶどう"), QStringLiteral("2"), QStringLiteral("12.5"), QStringLiteral("25"), {}, 0};
    // Only totals slot 2 is filled, and its three values add up: 3295 + 330 = 3625.
    doc.totals(2) = {QStringLiteral("3295"), QStringLiteral("330"), QStringLiteral("3625")};
    return doc;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array rather than failing the test here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString writeBytes(const QString &name, const QByteArray &bytes)
{
    // Files land directly in the home folder. Truncate lets several rows reuse one name such as
    // add5.sys without leftovers from a longer earlier file. The path is returned even when
    // opening fails, so the reader under test then meets the missing file itself.
    const QString path = QDir::homePath() + QLatin1Char('/') + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
    return path;
}

} // namespace

class TestExchange : public QObject
{
    Q_OBJECT

private slots:
    void writtenFilesMatchTheirLayout_data()
    {
        // Each row pairs a golden file with the lines a hand-over builder produces for sampleSlip.
        // The bool given to TransferHandOverLines and AddressSendLines chooses whether slip data
        // is included, as the row names say.
        QTest::addColumn<QString>("golden");
        QTest::addColumn<QStringList>("lines");
        const SlipDocument doc = sampleSlip();
        QTest::newRow("add5.sys to the transfer companion, with slip data")
            << "transfer/add5.sys" << TransferHandOverLines(doc, true);
        QTest::newRow("add5r.sys to the address book, without slip data")
            << "address-send/add5r.sys" << AddressSendLines(doc, false);
        QTest::newRow("ntok.sys to the accounting companion")
            << "accounting/ntok.sys" << AccountingEntryLines(doc);
    }
    void writtenFilesMatchTheirLayout()
    {
        QFETCH(QString, golden);
        QFETCH(QStringList, lines);
        const QString path = QDir::homePath() + QStringLiteral("/out.sys");
        // Every row writes the same out.sys and compares it byte for byte, so line endings and
        // text encoding are checked along with content.
        QVERIFY(WriteExchangeFile(path, lines));
        QCOMPARE(fileBytes(path), fileBytes(fixture(golden)));
    }

    void productNameBeingTypedStaysOnOneLine()
    {
        // A CR LF typed inside a product name must not split the block's line. The block for
        // "り\r\nんご" has to equal the one for "りんご", so both characters are dropped rather than
        // replaced.
        SlipDocument doc = sampleSlip();
        doc.row(0).ProductName = QStringLiteral("り\r\nんご");
        QCOMPARE(WriteSlipExchangeBlock(doc, true), WriteSlipExchangeBlock(sampleSlip(), true));
    }

    void accountingEntryKindCode()
    {
        SlipDocument doc = sampleSlip();
        doc.SlipKind = QStringLiteral("領収書");
        // The entry's second line (index 1) carries the kind code: 領収書 gives "00" and 請求書 gives
        // "08".
        QCOMPARE(AccountingEntryLines(doc).at(1), QStringLiteral("00"));
        doc.SlipKind = QStringLiteral("請求書");
        QCOMPARE(AccountingEntryLines(doc).at(1), QStringLiteral("08"));
    }

    void addressHandOverReadsTheCompanionsFile()
    {
        // The companion's fixture must be read in full: mode 2, group "3", all five customer lines
        // and the honorific 御中, with no problem recorded.
        const AddressHandOver h = ReadAddressHandOver(fixture(QStringLiteral("address-handover/add5.sys")));
        QVERIFY(h.present);
        QCOMPARE(h.mode, 2);
        QCOMPARE(h.groupNumber, QStringLiteral("3"));
        QCOMPARE(h.customerLinesRead, 5);
        QCOMPARE(h.customer[1], QStringLiteral("東京都千代田区千代田1,2"));
        QCOMPARE(h.customer[3], QStringLiteral("見本商事"));
        QCOMPARE(h.customer[4], QStringLiteral("03-0000-0000"));
        QVERIFY(h.honorificRead);
        QCOMPARE(h.honorific, QStringLiteral("御中"));
        QVERIFY(h.problem.isEmpty());
        // The comparison is against a QStringList, so the order of the returned names matters: ■c
        // must come before ■a.
        QCOMPARE(ReadPrintingOrder(fixture(QStringLiteral("address-handover/qvAddNList.sys")), 2),
                 (QStringList{QStringLiteral("■c"), QStringLiteral("■a")}));
    }

    void addressHandOverEdges_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("linesRead");
        QTest::addColumn<bool>("honorificRead");
        QTest::addColumn<QString>("honorific");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("problemMentions");
        const QByteArray head = "1\r\n7\r\na\r\nb\r\nc\r\n\r\nd\r\n\r\ne\r\n";
        // An honorific line of "-" means no honorific: it counts as read, but stays empty. An
        // empty line, or a file that stops right after [TextEnd], both fall back to 様.
        QTest::newRow("honorific -") << head + "[TextEnd]\r\n-\r\n"
                                     << 5 << true << QString() << "7" << QString();
        QTest::newRow("honorific empty") << head + "[TextEnd]\r\n\r\n"
                                         << 5 << true << "様"
                                         << "7" << QString();
        QTest::newRow("file ends after [TextEnd]") << head + "[TextEnd]\r\n"
                                                   << 5 << true << "様"
                                                   << "7" << QString();
        QTest::newRow("no [TextEnd]") << head + "free\r\n"
                                      << 5 << false << QString() << "7"
                                      << "11 行目";
        QTest::newRow("short") << QByteArray("0\r\n1\r\na\r\nb\r\n") << 2 << false << QString() << "1"
                               << "5 行目";
        QTest::newRow("undecodable name line")
            << QByteArray("0\r\n1\r\na\r\nb\r\nc\r\n\r\n\xFF\xFF\r\n") << 3 << false << QString() << "1"
            << "7 行目";
        // A group number made of path characters becomes empty without any problem being recorded,
        // and the rest of the file is still read.
        QTest::newRow("group is not a number")
            << QByteArray("1\r\n../../x\r\na\r\nb\r\nc\r\n\r\nd\r\n\r\ne\r\n[TextEnd]\r\n") << 5 << true
            << "様" << QString() << QString();
    }
    void addressHandOverEdges()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, linesRead);
        QFETCH(bool, honorificRead);
        QFETCH(QString, honorific);
        QFETCH(QString, group);
        QFETCH(QString, problemMentions);
        // Every row writes the same add5.sys, which is why the problem text can be checked for
        // that file name.
        const AddressHandOver h = ReadAddressHandOver(writeBytes(QStringLiteral("add5.sys"), bytes));
        QCOMPARE(h.customerLinesRead, linesRead);
        QCOMPARE(h.honorificRead, honorificRead);
        QCOMPARE(h.honorific, honorific);
        QCOMPARE(h.groupNumber, group);
        // An expected problem must name both the line and the file. Where none is expected, the
        // actual text is printed if the check fails.
        if (problemMentions.isEmpty())
            QVERIFY2(h.problem.isEmpty(), qPrintable(h.problem));
        else
            QVERIFY2(h.problem.contains(problemMentions) && h.problem.contains(QStringLiteral("add5.sys")),
                     qPrintable(h.problem));
        // Rows that read at least two customer lines must have kept "b" as the second one.
        if (linesRead >= 2) QCOMPARE(h.customer[1], QStringLiteral("b"));
        // AddressGroupFolder must yield an empty folder exactly when the group number was
        // rejected, so in the "../../x" row no folder is built from it.
        QCOMPARE(AddressGroupFolder(QStringLiteral("/d/"), h.groupNumber).isEmpty(), group.isEmpty());
    }

    void oversizedFileIsNotRead()
    {
        // The file is one byte past ExchangeReader::MaxBytes. The result is still present, but
        // nothing is taken from it and the problem says 大きすぎ.
        const QString path =
            writeBytes(QStringLiteral("big.sys"), QByteArray(ExchangeReader::MaxBytes + 1, 'a'));
        const ZipfinResult r = ReadZipfinResult(path);
        QVERIFY(r.present);
        QVERIFY(r.postalCode.isEmpty());
        QVERIFY(r.problem.contains(QStringLiteral("大きすぎ")));
        // Lines after the expected ones are never looked at.
        const ZipfinResult longer = ReadZipfinResult(
            writeBytes(QStringLiteral("long.sys"), "1\r\n2\r\n\xFF\r\n" + QByteArray(1000, '\n')));
        // The undecodable third line and the 1000 extra newlines leave no problem, and the address
        // is "2", taken from the second line.
        QCOMPARE(longer.address, QStringLiteral("2"));
        QVERIFY(longer.problem.isEmpty());
    }

    void parcelFilesAreRead()
    {
        const ParcelSlip slip = ReadParcelSlip(fixture(QStringLiteral("parcel/fromPV.sys")));
        QCOMPARE(slip.rowsRead, 2);
        QCOMPARE(slip.rows[0].remarks, QStringLiteral("のし付"));
        QCOMPARE(slip.rows[1].quantity, QStringLiteral("2"));
        QCOMPARE(slip.date, QStringLiteral("2019/09/30"));
        QCOMPARE(slip.customerLinesRead, 5);
        QCOMPARE(slip.customer[1], QStringLiteral("大阪府大阪市北区梅田1,1"));
        const ParcelGift gift = ReadParcelGift(fixture(QStringLiteral("parcel/pm_gift.sys")));
        QCOMPARE(gift.rowsRead, 6);
        QVERIFY(gift.taxAdded);
        QCOMPARE(gift.fee, QStringLiteral("1100"));
        QCOMPARE(gift.expected, QStringLiteral("4400"));
        QVERIFY(gift.problem.isEmpty());
    }

    void netShippingFee_data()
    {
        QTest::addColumn<QString>("fee");
        QTest::addColumn<bool>("taxAdded");
        QTest::addColumn<QString>("date");
        QTest::addColumn<qint64>("net");
        // With 10 and 8 as the rates, 1100 / 1.08 = 1018.52 rounds to 1019, and 1100 / 1.1 = 1000
        // exactly.
        QTest::newRow("before the two rates: / 1.08") << "1100" << true << "2019/09/30" << qint64(1019);
        QTest::newRow("from 2019/10/01: / 1.1") << "1100" << true << "2019/10/01" << qint64(1000);
        // 10.45 / 1.1 in floating point is 9.4999…: only whole-number arithmetic sees the exact half.
        QTest::newRow("exact half up to even") << "10.45" << true << "2019/10/01" << qint64(10);
        // Exact halves go to the even neighbour: 10.45 / 1.1 = 9.5 gives 10, 1.62 / 1.08 = 1.5
        // gives 2, and 1153.35 / 1.1 = 1048.5 gives 1048.
        QTest::newRow("exact half at 8%") << "1.62" << true << "2019/09/30" << qint64(2);
        QTest::newRow("exact half down to even") << "1153.35" << true << "2019/10/01" << qint64(1048);
        // 110000 / 1.1 = 100000, which is more than 65535, so the result must not be held in 16
        // bits.
        QTest::newRow("beyond 16 bits") << "110000" << true << "2020/01/01" << qint64(100000);
        QTest::newRow("tax included: unchanged") << "1100" << false << "2019/10/01" << qint64(1100);
        // The date may be full-width, unpadded or a Japanese era date. 令和元年10月1日 is 2019/10/01 and
        // takes 10%; 平成31年4月30日 falls before it and takes 8%.
        QTest::newRow("full-width date of the two rates") << "1100" << true << "２０２４／０７／０１" << qint64(1000);
        QTest::newRow("first day not padded") << "1100" << true << "2019/10/1" << qint64(1000);
        QTest::newRow("era date of the two rates") << "1100" << true << "令和元年10月1日" << qint64(1000);
        QTest::newRow("era date before") << "1100" << true << "平成31年4月30日" << qint64(1019);
    }
    void netShippingFee()
    {
        QFETCH(QString, fee);
        QFETCH(bool, taxAdded);
        QFETCH(QString, date);
        QFETCH(qint64, net);
        // The two trailing arguments are the percentages, 10 from 2019/10/01 on and 8 before, as
        // the rows' expected results show.
        QCOMPARE(NetShippingFee(fee, taxAdded, date, 10, 8), net);
    }

    void parcelFillsTheSlip()
    {
        SlipEditor editor;
        // With the recalculation gate running, the totals follow each row as ApplyParcel fills it.
        // The Base check at the end relies on this.
        editor.setRecalcGate(Gate::Running);
        const ParcelSlip slip = ReadParcelSlip(fixture(QStringLiteral("parcel/fromPV.sys")));
        const std::optional<ParcelGift> gift = ReadParcelGift(fixture(QStringLiteral("parcel/pm_gift.sys")));
        // ApplyParcel returns the gift's expected total, 4400. The slip then ends with exclusive
        // tax, matching the gift's taxAdded.
        const std::int32_t expected = ApplyParcel(editor, slip, gift);
        const SlipDocument &doc = editor.document();
        QCOMPARE(expected, 4400);
        QCOMPARE(doc.TaxMode, TaxMode::Exclusive);
        QCOMPARE(doc.SlipDate, QStringLiteral("2019/09/30"));
        QCOMPARE(doc.Party[3], QStringLiteral("見本花子"));
        QCOMPARE(doc.row(0).Remarks, QStringLiteral("のし付")); // the gift file leaves remarks alone
        QCOMPARE(doc.row(1).ProductName, QString());            // the gift file's empty row 2 replaces it
        // Row 6 takes the shipping fee net of tax. The date is 2019/09/30, so the 8% rate applies:
        // 1100 / 1.08 = 1018.52 rounds to 1019.
        QCOMPARE(doc.row(6).ProductName, QStringLiteral("送料"));
        QCOMPARE(doc.row(6).UnitPrice, QStringLiteral("1019"));
        QCOMPARE(doc.row(6).Amount, QStringLiteral("1019"));
        // The base of 4019 is the 1019 shipping fee plus 3000 from the other rows.
        QCOMPARE(doc.totals(2).Base, QStringLiteral("4019")); // recalculated as the rows filled
    }

    void zipfinReplacesOrAsks_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("after");
        // found is the address the fixture ynoC.sys yields for postal code 100-0001.
        const QString found = QStringLiteral("東京都千代田区千代田");
        QTest::newRow("empty") << QString() << PromptAnswer::No << false << found;
        // An empty or unrelated current line is replaced silently, whatever answer is queued. Only
        // a line that begins with the found address and extends it brings the question; then Yes
        // replaces it and No keeps it.
        QTest::newRow("unrelated: replaced") << "大阪府" << PromptAnswer::No << false << found;
        QTest::newRow("longer, No keeps it")
            << found + QStringLiteral("1-1") << PromptAnswer::No << true << found + QStringLiteral("1-1");
        QTest::newRow("longer, Yes replaces")
            << found + QStringLiteral("1-1") << PromptAnswer::Yes << true << found;
    }
    void zipfinReplacesOrAsks()
    {
        QFETCH(QString, current);
        QFETCH(PromptAnswer, answer);
        QFETCH(bool, asked);
        QFETCH(QString, after);
        // The scripted prompt gives the queued answer and records every message shown, so the
        // message count below tells whether the user was asked.
        ScriptedPrompt prompt;
        prompt.answers = {answer};
        PromptGuard guard(&prompt);
        SlipEditor editor;
        editor.setPartyLine(1, current);
        const ZipfinResult result = ReadZipfinResult(fixture(QStringLiteral("zipfin/ynoC.sys")));
        // ApplyZipfinResult must report success in every row, even when No keeps the old address.
        QVERIFY(ApplyZipfinResult(editor, result, true));
        QCOMPARE(editor.document().Party[0], QStringLiteral("100-0001"));
        QCOMPARE(editor.document().Party[1], after);
        QCOMPARE(prompt.messages.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(prompt.messages[0].title, QStringLiteral("Zipfin-住所自動入力機能"));
            // The question defaults to No, the answer that keeps the longer address the user
            // already has.
            QCOMPARE(prompt.messages[0].buttons, PromptButtons::YesNoDefaultNo);
        }
    }
};

PELMO_TEST_GUILESS_MAIN(TestExchange)
#include "tst_exchange.moc"
