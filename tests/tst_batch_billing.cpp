#include "BillingFixture.h"
#include "BatchRun.h"
#include "TestHome.h"

#include "storage/DataPaths.h"
#include "storage/SettingsFile.h"

#include <QProcess>
#include <QRegularExpression>

#include <algorithm>

#include <unistd.h>

using namespace Qt::StringLiterals;

// pelmo-batch totals and invoice, run as a user would, in the test's temporary home.
class TestBatchBilling : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_dir = QDir::home().filePath(u"billing"_s);
        QVERIFY(QDir().mkpath(m_dir));
        for (int i = 1; i <= 3; ++i) {
            SlipDocument d = BillingSlip(u"山田商店"_s, u"2019/10/0%1"_s.arg(i), u"00000%1"_s.arg(i),
                                         TotalsRow{u"1000"_s, u"100"_s, u"1100"_s}, TotalsRow{u"500"_s, u"40"_s, u"540"_s});
            d.row(0) = {u"りんご%1"_s.arg(i), u"2"_s, u"750"_s, u"1500"_s, {}, i == 2 ? 1 : 0};
            d.Honorific = u"御中"_s;
            d.Party[8] = u"Qavo商会"_s;
            QVERIFY(WriteSlipTo(m_dir, u"19100%1_00000%1_山田商店"_s.arg(i), d));
            m_slips << QDir(m_dir).filePath(u"19100%1_00000%1_山田商店"_s.arg(i));
        }
    }

    void totalsSumsStoredTotals()
    {
        const Run run = runTool(QStringList{u"totals"_s} + m_slips);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, u"3000\t300\t3300\n1500\t120\t1620\n4500\t420\t4920\n"_s);

        // An unreadable file is named and left out; the others still sum.
        const Run partial = runTool({u"totals"_s, m_slips[0], QDir(m_dir).filePath(u"missing"_s)});
        QCOMPARE(partial.status, 1);
        QCOMPARE(partial.out, u"1000\t100\t1100\n500\t40\t540\n1500\t140\t1640\n"_s);
        QVERIFY(partial.err.contains(u"missing"_s));
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("says");
        QTest::newRow("totals without files") << QStringList{u"totals"_s} << u"at least one slip"_s;
        QTest::newRow("invoice without -o") << QStringList{u"invoice"_s, u"a"_s} << u"-o OUT.pdf"_s;
        QTest::newRow("bad month") << QStringList{u"invoice"_s, u"a"_s, u"-o"_s, u"x.pdf"_s, u"--month"_s, u"13"_s}
                                   << u"1 to 12"_s;
        QTest::newRow("carried not an amount") << QStringList{u"invoice"_s, u"a"_s, u"-o"_s, u"x.pdf"_s, u"--carried"_s, u"abc"_s}
                                               << u"--carried needs an amount"_s;
        QTest::newRow("carried empty") << QStringList{u"invoice"_s, u"a"_s, u"-o"_s, u"x.pdf"_s, u"--carried"_s, QString()}
                                       << u"--carried needs an amount"_s;
    }
    void usage()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, says);
        const Run run = runTool(args);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(says), qPrintable(run.err));
    }

    // The whole invoice end to end: amounts, customer, month, detail rows and the list's end, read back
    // from the PDF; the CSV file beside it.
    void invoiceEndToEnd()
    {
        SettingsFile settings;
        settings.InvoiceTitle = u"請求明細書"_s;
        settings.InvoiceMessage = u"お振込みをお願いします"_s;
        settings.PrintCopies = {0, 0, 0};
        QVERIFY(QDir().mkpath(AppDataDir()));
        QVERIFY(WriteSettings(SettingsPath(), settings));

        const QString pdf = QDir(m_dir).filePath(u"out/invoice.pdf"_s);
        const QString csv = QDir(m_dir).filePath(u"out/invoice.csv"_s);
        QVERIFY(QDir().mkpath(QFileInfo(pdf).path()));
        const Run run = runTool(QStringList{u"invoice"_s} + m_slips
                                + QStringList{u"-o"_s, pdf, u"--carried"_s, u"5,000"_s, u"--month"_s, u"10"_s, u"--csv"_s, csv});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        const QString text = runProgram(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        for (const QString &expected : {u"請求明細書"_s, u"山田商店 御中"_s, u"10月"_s, u"5,000"_s, u"4,920"_s, u"9,920"_s,
                                        u"420)"_s, u"りんご3"_s, u"お振込みをお願いします"_s,
                                        u"※軽減税率(8%)適用商品"_s, u"Qavo商会"_s})
            QVERIFY2(text.contains(expected), qPrintable(expected + u"\n"_s + text));
        QVERIFY(!text.contains(u"（控）"_s));
        // The list ends on its first sheet (the layout turns the full-width blanks into plain ones).
        QVERIFY(text.contains(QRegularExpression(u"以\\s+上"_s)));
        QVERIFY(text.contains(QRegularExpression(u"1\\s*頁"_s)));
        QVERIFY(!text.contains(QRegularExpression(u"次\\s+頁"_s)));
        const QStringList lines = ReadTextLines(csv).lines;
        QCOMPARE(lines.value(0), u"請求明細書,10月,締分"_s);
        QCOMPARE(lines.value(10), u"5000,4920,420,9920,"_s);
        QCOMPARE(lines.value(19), u"2019/10/01,000001,りんご1,　,2,750,1500"_s);
    }

    // A slip that cannot be read: a clear message, a non-zero status and no file written.
    void invoiceRefusesBrokenSlips()
    {
        const QString broken = QDir(m_dir).filePath(u"broken"_s);
        QVERIFY(WriteTextLines(broken, {u"[Ver.20191001]"_s, u">x"_s}));
        const QString pdf = QDir(m_dir).filePath(u"refused.pdf"_s);
        const Run run = runTool({u"invoice"_s, m_slips[0], broken, u"-o"_s, pdf, u"--csv"_s, pdf + u".csv"_s});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(broken), qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(pdf));
        QVERIFY(!QFileInfo::exists(pdf + u".csv"_s));
    }

    // A slip named twice, by overlapping patterns or through links, is billed once, and the names dropped
    // are told.
    void slipNamedTwiceIsBilledOnce()
    {
        // Slips k = 1..4 with totals k times (1000, 100, 1100) and (100, 8, 108); 2405* and *山田商店 overlap.
        const QString folder = QDir::home().filePath(u"twice"_s);
        QVERIFY(QDir().mkpath(folder));
        const QStringList names{u"240501_000001_山田商店"_s, u"240502_000002_佐藤物産"_s, u"240503_000003_山田商店"_s,
                                u"240601_000004_山田商店"_s};
        for (int k = 1; k <= names.size(); ++k) {
            auto n = [k](int v) { return QString::number(v * k); };
            QVERIFY(WriteSlipTo(folder, names[k - 1],
                                BillingSlip(u"山田商店"_s, u"2024/05/01"_s, n(1), TotalsRow{n(1000), n(100), n(1100)},
                                            TotalsRow{n(100), n(8), n(108)})));
        }
        QCOMPARE(::link(QFile::encodeName(folder + u"/240501_000001_山田商店"_s).constData(),
                        QFile::encodeName(QDir::home().filePath(u"hard"_s)).constData()), 0);
        QVERIFY(QFile::link(folder + u"/240501_000001_山田商店"_s, QDir::home().filePath(u"soft"_s)));

        const Run totals = runShell(folder, u"$B totals 2405* *山田商店"_s);
        QCOMPARE(totals.status, 0);
        QCOMPARE(totals.out, u"10000\t1000\t11000\n1000\t80\t1080\n11000\t1080\t12080\n"_s);
        QVERIFY2(totals.err.contains(u"240501_000001_山田商店: named more than once, taken once"_s)
                     && totals.err.contains(u"240503_000003_山田商店: named more than once, taken once"_s)
                     && !totals.err.contains(u"240601"_s),
                 qPrintable(totals.err));

        const Run links = runShell(folder, u"$B totals 240501_000001_山田商店 ~/hard ~/soft ../twice/240501*"_s);
        QCOMPARE(links.status, 0);
        QCOMPARE(links.out, u"1000\t100\t1100\n100\t8\t108\n1100\t108\t1208\n"_s);
        QCOMPARE(links.err.count(u"the same file as 240501_000001_山田商店, taken once"_s), 3);

        const Run invoice = runShell(folder, u"$B invoice 2405* *山田商店 ~/hard -o ~/twice.pdf --csv ~/twice.csv"_s);
        QCOMPARE(invoice.status, 0);
        QVERIFY2(invoice.err.contains(u"taken once"_s), qPrintable(invoice.err));
        const QStringList lines = ReadTextLines(QDir::home().filePath(u"twice.csv"_s)).lines;
        QCOMPARE(lines.value(10), u"0,12080,1080,12080,"_s);
        // Each slip once in the detail list: four slips of one (empty) row each.
        QCOMPARE(std::count_if(lines.cbegin(), lines.cend(), [](const QString &l) { return l.startsWith(u"2024/05/01,"_s); }),
                 4);
    }

    // Stored totals written with digit grouping or full-width digits count in full, as recalculation reads
    // them: in the totals, the invoice's amounts and its detail list.
    void groupedStoredTotals()
    {
        SlipDocument d = BillingSlip(u"田中商店"_s, u"2024/05/01"_s, u"7"_s, {}, {});
        d.TaxMode = TaxMode::Inclusive;
        d.row(0) = {u"米"_s, u"1"_s, u"5000"_s, u"5,000"_s, {}, 0};
        d.row(1) = {u"茶"_s, u"1"_s, u"1080"_s, u"1,080"_s, {}, 1};
        d.totals(0) = {u"4,545"_s, u"455"_s, u"5,000"_s};
        d.totals(1) = {u"１，０００"_s, u"８０"_s, u"１，０８０"_s};
        d.totals(2) = {u"5,545"_s, u"535"_s, u"6,080"_s};
        QVERIFY(WriteSlipTo(m_dir, u"240501_000007_田中商店"_s, d));
        const QString path = QDir(m_dir).filePath(u"240501_000007_田中商店"_s);

        const Run totals = runTool({u"totals"_s, path});
        QCOMPARE(totals.status, 0);
        QCOMPARE(totals.out, u"4545\t455\t5000\n1000\t80\t1080\n5545\t535\t6080\n"_s);

        const QString csv = QDir::home().filePath(u"grouped.csv"_s);
        const Run invoice = runTool({u"invoice"_s, path, u"-o"_s, QDir::home().filePath(u"grouped.pdf"_s), u"--csv"_s, csv});
        QCOMPARE(invoice.status, 0);
        const QStringList lines = ReadTextLines(csv).lines;
        QCOMPARE(lines.value(10), u"0,6080,535,6080,"_s);
        // The slip's total closes its rows in the detail list (of the invoice and of its copy, if printed).
        const QStringList lastRows = pdfText(QDir::home().filePath(u"grouped.pdf"_s), true).split(u'\n').filter(u"茶"_s);
        QVERIFY(!lastRows.isEmpty());
        for (const QString &row : lastRows)
            QVERIFY2(row.trimmed().endsWith(u" 6,080"_s), qPrintable(row));
    }

private:
    QString m_dir;
    QStringList m_slips;
};

PELMO_TEST_MAIN(TestBatchBilling)
#include "tst_batch_billing.moc"
