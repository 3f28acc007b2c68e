/*
 * Tests the combined invoice from slip files to CSV. Slip files are written into a fresh temporary
 * folder and read into a detail grid. They are then handed over into a CombinedInvoice and written
 * as a CSV file whose bytes decode as CP932. The export test installs a prompt that replays
 * scripted answers and a shell that records its calls. Guards install both for the test's scope,
 * so the test can count the questions asked and the files opened.
 */
#include "BillingFixture.h"
#include "TestHome.h"

#include "core/Prompt.h"
#include "invoice/CombinedInvoice.h"
#include "invoice/InvoiceCsv.h"
#include "invoice/InvoiceDetails.h"
#include "invoice/InvoiceHandOver.h"
#include "platform/Shell.h"
#include "storage/Cp932.h"

using namespace Qt::StringLiterals;

// The combined invoice: its detail grid from the slip files, the hand-over, the billed amount, the
// reduced-rate caption and the CSV file.
class TestInvoice : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init before every test function. Replacing the unique_ptr destroys the previous
    // QTemporaryDir, so no slip or CSV file from one test is seen by the next.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_folder = m_dir->path();
    }

    // Two slips, the first with rows 1 and 3 filled, the second empty: header aside, three grid lines.
    void gridOfTwoSlips()
    {
        SlipDocument first = slip(QStringLiteral("000001"), QStringLiteral("2019/10/05"));
        // The last field marks the row: 1 gives "※" in the mark column, and 0 gives a full-width
        // space, as in row 2.
        first.row(0) = {QStringLiteral("りんご"), QStringLiteral("2"), QStringLiteral("100"), QStringLiteral("200"), {}, 1};
        first.row(2) = {QStringLiteral("箱"), {}, {}, QStringLiteral("50"), {}, 0};
        // The slip's gross total lands only on the slip's last grid line. "266.0" comes out as
        // "266".
        first.totals(2).Gross = QStringLiteral("266.0");
        QVERIFY(WriteSlipTo(m_folder, QStringLiteral("a"), first));
        // The second slip has no filled rows, yet it still yields one line carrying its date,
        // number and total "0". Row 1 of the first slip, left empty, yields no line.
        SlipDocument second = slip(QStringLiteral("000002"), QStringLiteral("2019/10/20"));
        second.totals(2).Gross = QStringLiteral("0");
        QVERIFY(WriteSlipTo(m_folder, QStringLiteral("b"), second));

        const InvoiceDetailsResult grid = FillInvoiceDetails(m_folder, {QStringLiteral("a"), QStringLiteral("b")});
        QVERIFY(grid.failedFile.isEmpty());
        QCOMPARE(grid.rows.size(), 3);
        // The date and slip number appear only on a slip's first line. Later lines leave them
        // empty.
        QCOMPARE(grid.rows[0], (InvoiceDetailRow{u"2019/10/05"_s, u"000001"_s, u"りんご"_s, u"※"_s, u"2"_s, u"100"_s, u"200"_s, u""_s}));
        QCOMPARE(grid.rows[1], (InvoiceDetailRow{u""_s, u""_s, u"箱"_s, u"　"_s, u""_s, u""_s, u"50"_s, u"266"_s}));
        QCOMPARE(grid.rows[2], (InvoiceDetailRow{u"2019/10/20"_s, u"000002"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"0"_s}));
    }

    // An older slip lists rows 8-28 after u"--ex--"_s like its first seven, without a mark; a short file
    // stops the grid, keeping the slips before it.
    void olderSlipsAndShortFiles()
    {
        QList<SlipRow> rows(10);
        rows[0] = {QStringLiteral("旧品"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("10"), {}, 0};
        // Row index 9 is the tenth row, past the first seven, so it goes through the older
        // layout's extended section. Its "1,000" unit price passes through unchanged.
        rows[9] = {QStringLiteral("十行目"), QStringLiteral("1.5"), QStringLiteral("1,000"), QStringLiteral("1500"), {}, 0};
        QVERIFY(WriteTextLines(QDir(m_folder).filePath(QStringLiteral("old")),
                               OlderSlipLines({}, rows, QStringLiteral("2018/04/01"), QStringLiteral("7"),
                                              TotalsRow{QStringLiteral("112"), QStringLiteral("1398"), QStringLiteral("1510")})));
        QVERIFY(WriteTextLines(QDir(m_folder).filePath(QStringLiteral("short")),
                               {QStringLiteral("[Ver.20191001]"), QStringLiteral(">a")}));

        // The third name repeats "old" after "short", which checks that reading stops at the short
        // file. The rows of the first "old" stay in the grid, but the second "old" adds none.
        const InvoiceDetailsResult grid =
            FillInvoiceDetails(m_folder, {QStringLiteral("old"), QStringLiteral("short"), QStringLiteral("old")});
        QCOMPARE(grid.failedFile, QStringLiteral("short"));
        QCOMPARE(grid.rows.size(), 2);
        QCOMPARE(grid.rows[0], (InvoiceDetailRow{u"2018/04/01"_s, u"7"_s, u"旧品"_s, u""_s, u"1"_s, u"10"_s, u"10"_s, u""_s}));
        QCOMPARE(grid.rows[1], (InvoiceDetailRow{u""_s, u""_s, u"十行目"_s, u""_s, u"1.5"_s, u"1,000"_s, u"1500"_s, u"1510"_s}));
    }

    void billedAmount_data()
    {
        QTest::addColumn<QString>("carried");
        QTest::addColumn<QString>("purchases");
        QTest::addColumn<QString>("billed");
        // Carried plus purchases: 5000 + 12000 = 17000. An empty carried amount counts as zero,
        // and decimals are kept, so 0.5 + 1 = 1.5.
        QTest::newRow("sum") << u"5000"_s << u"12000"_s << u"17000"_s;
        QTest::newRow("empty carried") << u""_s << u"12000"_s << u"12000"_s;
        QTest::newRow("decimals") << u"0.5"_s << u"1"_s << u"1.5"_s;
    }
    void billedAmount()
    {
        QFETCH(QString, carried);
        QFETCH(QString, purchases);
        QFETCH(QString, billed);
        QCOMPARE(BilledAmount(carried, purchases), billed);
    }

    void reducedRateCaption_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("caption");
        const QString shown = QStringLiteral("※軽減税率(8%)適用商品");
        // With default TaxRates, the caption is empty up to September 2019 and shown from October
        // 2019 on.
        QTest::newRow("2019 September") << 2019 << 9 << QString();
        QTest::newRow("2019 October") << 2019 << 10 << shown;
        QTest::newRow("2020 January") << 2020 << 1 << shown;
        QTest::newRow("2025 September") << 2025 << 9 << shown;
    }
    void reducedRateCaption()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QString, caption);
        QCOMPARE(ReducedRateCaption(TaxRates{}, year, month), caption);
    }

    // The hand-over takes the customer and honorific of the last selected slip, the current month, the
    // issuer of the main window, and lists the slip numbers five to a line.
    void handOver()
    {
        QStringList names;
        for (int i = 1; i <= 7; ++i) {
            // Each file name starts with two underscore-joined fields, for example
            // "191001_000001". The slip number list takes these two fields from each name.
            const QString name = QStringLiteral("19100%1_00000%1_山田").arg(i);
            SlipDocument d = slip(QString::number(i), QStringLiteral("2019/10/0%1").arg(i));
            d.Party[3] = QStringLiteral("山田商店%1").arg(i);
            d.Honorific = i == 7 ? QStringLiteral("御中") : QStringLiteral("様");
            QVERIFY(WriteSlipTo(m_folder, name, d));
            names << name;
        }
        CombinedInvoice invoice;
        invoice.Title = QStringLiteral("請求書");
        invoice.Message = QStringLiteral("毎度");
        InvoiceHandOverInput input;
        // The third sums row is the total. Amounts becomes owed 5000, gross 164, tax 14, and
        // billed 5000 + 164 = 5164.
        input.sums = {TotalsRow{u"100"_s, u"10"_s, u"110"_s}, TotalsRow{u"50"_s, u"4"_s, u"54"_s}, TotalsRow{u"150"_s, u"14"_s, u"164"_s}};
        input.owed = QStringLiteral("5000");
        input.slipFolder = m_folder;
        input.selected = names;
        input.issuer[8] = QStringLiteral("発行元");
        // 15 September 2019 gives Month "9月". It is also before October 2019, so the reduced-rate
        // caption in Captions[10] stays empty.
        input.today = QDate(2019, 9, 15);
        // An empty return means the hand-over succeeded.
        QVERIFY(HandOverToInvoice(invoice, input).isEmpty());
        QCOMPARE(invoice.Party[3], QStringLiteral("山田商店7"));
        QCOMPARE(invoice.Honorific, QStringLiteral("御中"));
        QCOMPARE(invoice.Party[8], QStringLiteral("発行元"));
        QCOMPARE(invoice.Month, QStringLiteral("9月"));
        QCOMPARE(invoice.Captions[10], QString());
        QCOMPARE(invoice.Amounts, (std::array<QString, 4>{u"5000"_s, u"164"_s, u"14"_s, u"5164"_s}));
        QCOMPARE(invoice.Title, QStringLiteral("請求書"));
        // The slips have no filled rows, so each of the seven contributes exactly one grid line.
        QCOMPARE(invoice.Details.size(), 7);
        const QStringList lines = invoice.SlipNumberList.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].split(QLatin1Char(' '), Qt::SkipEmptyParts).size(), 5);
        // Seven numbers, each followed by a space, split over CRLF-separated lines: five on the
        // first line and two on the second.
        QCOMPARE(lines[1], QStringLiteral("191006_000006 191007_000007 "));

        // Nothing selected: customer, honorific and month stay.
        invoice.Month = QStringLiteral("3月");
        // With no selection, the customer and month keep their earlier values, while the details
        // are emptied.
        input.selected.clear();
        HandOverToInvoice(invoice, input);
        QCOMPARE(invoice.Party[3], QStringLiteral("山田商店7"));
        QCOMPARE(invoice.Month, QStringLiteral("3月"));
        QVERIFY(invoice.Details.isEmpty());
    }

    void csvName_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("name");
        // The name is built from the date as yyMMdd ("191015"), "ご請求書", the month plus "締分", and
        // the customer.
        QTest::newRow("plain") << u"山田商店"_s << u"191015 ご請求書 10月締分 山田商店.csv"_s;
        // A slash makes the whole name full-width, including the spaces, the month digits and the
        // customer's letters and digits.
        QTest::newRow("slash widens all") << u"A/B 1"_s << u"191015 ご請求書　１０月締分　Ａ／Ｂ　１.csv"_s;
        // A full-width comma in the customer becomes "、" in the file name.
        QTest::newRow("wide comma") << u"山田，本店"_s << u"191015 ご請求書 10月締分 山田、本店.csv"_s;
    }
    void csvName()
    {
        QFETCH(QString, customer);
        QFETCH(QString, name);
        CombinedInvoice invoice;
        invoice.Month = QStringLiteral("10月");
        invoice.Party[3] = customer;
        QCOMPARE(InvoiceCsvName(invoice, QDate(2019, 10, 15)), name);
    }

    // The whole file, byte for byte: the period and issue date after the older fields of lines 1 and 2, and
    // a heading for every column of the detail lines.
    void csvGolden()
    {
        const QString path = QDir(m_folder).filePath(QStringLiteral("out.csv"));
        CombinedInvoice invoice = sampleInvoice();
        invoice.Period = QStringLiteral("2019年10月締分");
        invoice.IssueDate = QStringLiteral("2019/10/15");
        QVERIFY(WriteInvoiceCsv(path, invoice, QDate(2019, 10, 15)));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        // On a mismatch, the written bytes are decoded from CP932 and logged, so the differing
        // text can be read before the byte comparison fails.
        const QByteArray expected = testData(QStringLiteral("invoice_csv/sample/expected.csv"));
        if (written != expected)
            qWarning().noquote() << DecodeCp932(written).text;
        QCOMPARE(written, expected);
    }

    // The command asks first (and again before overwriting), writes and opens the file; No writes nothing.
    void exportAsksAndOpens()
    {
        const QString desktop = QDir(m_folder).filePath(QStringLiteral("Desktop"));
        QVERIFY(QDir().mkpath(desktop));
        ScriptedPrompt prompt;
        // The answers are consumed in order. Yes confirms the first export and No refuses the
        // second. The third export writes a new file. The fourth finds that file already there,
        // and its question asks about overwriting.
        prompt.answers = {PromptAnswer::Yes, PromptAnswer::No, PromptAnswer::Yes, PromptAnswer::Yes};
        PromptGuard guard(&prompt);
        RecordingShell recorder;
        ShellGuard shellGuard(&recorder);
        const QDate day(2019, 10, 15);

        // A full-width comma in the name: "、" in the file name, "," in the field and a quoted field.
        CombinedInvoice comma = sampleInvoice();
        comma.Party[3] = QStringLiteral("山田，本店");
        const QString path = ExportInvoiceCsv(comma, day, desktop);
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("191015 ご請求書 10月締分 山田、本店.csv"));
        // Exporting rewrites the invoice's customer with a half-width comma. The CSV field holding
        // it is then quoted.
        QCOMPARE(comma.Party[3], QStringLiteral("山田,本店"));
        QCOMPARE(recorder.calls.size(), 1);
        QCOMPARE(recorder.calls[0].target, path);
        // Index 6 is the seventh line of the file, where the quoted customer is followed by the
        // honorific.
        QVERIFY(ReadTextLines(path).lines.at(6).startsWith(QStringLiteral("\"山田,本店\", 御中")));

        CombinedInvoice invoice = sampleInvoice();
        QVERIFY(ExportInvoiceCsv(invoice, day, desktop).isEmpty()); // No
        // Only the file from the comma export exists, so the refused export wrote nothing.
        QCOMPARE(QDir(desktop).entryList(QDir::Files).size(), 1);
        QVERIFY(!ExportInvoiceCsv(invoice, day, desktop).isEmpty());
        QVERIFY(!prompt.messages[2].text.contains(QStringLiteral("上書き")));
        QVERIFY(!ExportInvoiceCsv(invoice, day, desktop).isEmpty());
        QCOMPARE(prompt.messages.size(), 4);
        QCOMPARE(prompt.messages[3].title, QStringLiteral("CSV出力"));
        QVERIFY(prompt.messages[3].text.contains(QStringLiteral("上書きしますか？")));
        // Three successful writes, each opened once through the shell. The refused export opened
        // nothing.
        QCOMPARE(recorder.calls.size(), 3);
    }

private:
    static SlipDocument slip(const QString &number, const QString &date)
    {
        // Every helper slip uses the same party and all-zero totals. Tests that need a slip total
        // set it afterwards.
        return BillingSlip(QStringLiteral("山田"), date, number, TotalsRow{u"0"_s, u"0"_s, u"0"_s}, TotalsRow{u"0"_s, u"0"_s, u"0"_s});
    }

    static CombinedInvoice sampleInvoice()
    {
        CombinedInvoice inv;
        inv.Month = QStringLiteral("10月");
        inv.Party[0] = QStringLiteral("〒123-4567");
        inv.Party[1] = QStringLiteral("東京都千代田区1-1");
        inv.Party[3] = QStringLiteral("山田商店");
        inv.Party[4] = QStringLiteral("TEL 03-1111-2222");
        inv.Honorific = QStringLiteral("御中");
        inv.Amounts = {u"5000"_s, u"12000"_s, u"960"_s, u"17000"_s};
        inv.Totals = {TotalsRow{u"10000"_s, u"1000"_s, u"11000"_s}, TotalsRow{u"1000.0"_s, u"80"_s, u"1080"_s},
                      TotalsRow{u"11000"_s, u"1080"_s, u"12080"_s}};
        inv.Captions[10] = QStringLiteral("※軽減税率(8%)適用商品");
        inv.Details = {InvoiceDetailRow{u"2019/10/05"_s, u"000001"_s, u"りんご"_s, u"※"_s, u"2"_s, u"100"_s, u"200"_s, u"216"_s},
                       InvoiceDetailRow{u""_s, u""_s, u"\"特選\" 箱"_s, u"　"_s, u"1"_s, u"1,000"_s, u"1000"_s, u""_s}};
        inv.Message = QStringLiteral("毎度ありがとうございます。\r\n振込先, 銀行");
        return inv;
    }

    // This is held through unique_ptr so that init can swap in a new temporary directory for each
    // test.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
};

PELMO_TEST_GUILESS_MAIN(TestInvoice)
#include "tst_invoice.moc"
