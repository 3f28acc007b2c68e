/*
 * Runs the batch tool's totals and invoice commands against slips written into the test's
 * temporary home. Each test checks the exit status, the standard output and error text, the CSV
 * written beside the invoice, and the PDF's text as pdftotext extracts it. initTestCase writes
 * three slips that several tests reuse through m_dir and m_slips. Later tests write their own
 * folders and settings file under the same home, so what one test slot leaves stays for the slots
 * after it, in declaration order. Status 0 means success, 1 a slip that could not be read, and 2 a
 * refused command line or customer mix.
 */
#include "BillingFixture.h"
#include "BatchRun.h"
#include "TestHome.h"

#include "core/SlipCalculation.h"
#include "core/SlipDates.h"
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
        // Every slip this fixture writes lives in this folder; m_slips keeps their full paths in
        // the order 1, 2, 3.
        m_dir = QDir::home().filePath(u"billing"_s);
        QVERIFY(QDir().mkpath(m_dir));
        for (int i = 1; i <= 3; ++i) {
            // Each slip holds the same two totals rows, (1000, 100, 1100) and (500, 40, 540), so
            // three slips sum to (3000, 300, 3300) and (1500, 120, 1620).
            SlipDocument d = BillingSlip(u"山田商店"_s, u"2019/10/0%1"_s.arg(i), u"00000%1"_s.arg(i),
                                         TotalsRow{u"1000"_s, u"100"_s, u"1100"_s}, TotalsRow{u"500"_s, u"40"_s, u"540"_s});
            // Only slip 2 sets the last field to 1; invoiceEndToEnd expects the reduced-rate mark
            // in the PDF and a full-width blank in that column of slip 1's CSV row.
            d.row(0) = {u"りんご%1"_s.arg(i), u"2"_s, u"750"_s, u"1500"_s, {}, i == 2 ? 1 : 0};
            d.Honorific = u"御中"_s;
            // The text stored at index 8 of Party is looked for in the invoice PDF.
            d.Party[8] = u"Qavo商会"_s;
            // Each file name is a yymmdd date, the slip number and the customer, matching the
            // fields set in the slip itself.
            QVERIFY(WriteSlipTo(m_dir, u"19100%1_00000%1_山田商店"_s.arg(i), d));
            m_slips << QDir(m_dir).filePath(u"19100%1_00000%1_山田商店"_s.arg(i));
        }
    }

    void totalsSumsStoredTotals()
    {
        // Output is three tab-separated lines: the first totals row summed over the slips, the
        // second, then their sum: 4500 = 3000 + 1500, 420 = 300 + 120, 4920 = 3300 + 1620.
        const Run run = runTool(QStringList{u"totals"_s} + m_slips);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, u"3000\t300\t3300\n1500\t120\t1620\n4500\t420\t4920\n"_s);

        // An unreadable file is named and left out; the others still sum.
        const Run partial = runTool({u"totals"_s, m_slips[0], QDir(m_dir).filePath(u"missing"_s)});
        // Status 1, yet stdout still carries slip 1's totals alone: 1500 = 1000 + 500, 140 = 100 +
        // 40, 1640 = 1100 + 540.
        QCOMPARE(partial.status, 1);
        QCOMPARE(partial.out, u"1000\t100\t1100\n500\t40\t540\n1500\t140\t1640\n"_s);
        QVERIFY(partial.err.contains(u"missing"_s));
    }

    // Each row is a command line the tool must refuse with status 2, together with a phrase its
    // error text must contain.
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
        // An empty argument after --carried counts as no amount, the same as a non-number.
        QTest::newRow("carried empty") << QStringList{u"invoice"_s, u"a"_s, u"-o"_s, u"x.pdf"_s, u"--carried"_s, QString()}
                                       << u"--carried needs an amount"_s;
        const QStringList invoice{u"invoice"_s, u"a"_s, u"-o"_s, u"x.pdf"_s};
        QTest::newRow("period not a month") << invoice + QStringList{u"--period"_s, u"2026-13"_s} << u"--period needs"_s;
        // A closing day of 31 is refused here, while invoiceOfOnePeriod gives month end as 末日.
        QTest::newRow("closing day not offered") << invoice + QStringList{u"--period"_s, u"2026-12"_s, u"--closing-day"_s, u"31"_s}
                                                 << u"--closing-day needs"_s;
        // February 30th does not exist, so a string of the right yyyy-MM-dd shape is still
        // refused.
        QTest::newRow("issued not a date") << invoice + QStringList{u"--issued"_s, u"2026-02-30"_s} << u"--issued needs a date"_s;
        QTest::newRow("qualified unknown") << invoice + QStringList{u"--qualified"_s, u"both"_s} << u"slips or invoice"_s;
        // --month and --period both choose the period; giving both is an error.
        QTest::newRow("month and period") << invoice + QStringList{u"--month"_s, u"12"_s, u"--period"_s, u"2026-12"_s}
                                          << u"give one"_s;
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
        // The settings file written before the run sets the title and message that the PDF and CSV
        // must show. With zero in PrintCopies, the PDF must carry no （控） copy mark.
        SettingsFile settings;
        settings.InvoiceTitle = u"請求明細書"_s;
        settings.InvoiceMessage = u"お振込みをお願いします"_s;
        settings.PrintCopies = {0, 0, 0};
        QVERIFY(QDir().mkpath(AppDataDir()));
        QVERIFY(WriteSettings(SettingsPath(), settings));

        const QString pdf = QDir(m_dir).filePath(u"out/invoice.pdf"_s);
        const QString csv = QDir(m_dir).filePath(u"out/invoice.csv"_s);
        // The out folder does not exist yet, and the tool is given paths inside it.
        QVERIFY(QDir().mkpath(QFileInfo(pdf).path()));
        // --carried accepts a grouped amount: 5,000 carried plus this period's 4,920 gives the
        // 9,920 looked for in the PDF and the CSV.
        const Run run = runTool(QStringList{u"invoice"_s} + m_slips
                                + QStringList{u"-o"_s, pdf, u"--carried"_s, u"5,000"_s, u"--month"_s, u"10"_s, u"--csv"_s, csv});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        // pdftotext writes the text to standard output when given -, keeping the page layout, so
        // the checks below match substrings of the printed page.
        const QString text = runProgram(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        // 420) is the tax sum printed in parentheses; りんご3 shows the last slip's row reached the
        // detail list.
        for (const QString &expected : {u"請求明細書"_s, u"山田商店 御中"_s, u"10月"_s, u"5,000"_s, u"4,920"_s, u"9,920"_s,
                                        u"420)"_s, u"りんご3"_s, u"お振込みをお願いします"_s,
                                        u"※軽減税率(8%)適用商品"_s, u"Qavo商会"_s})
            QVERIFY2(text.contains(expected), qPrintable(expected + u"\n"_s + text));
        QVERIFY(!text.contains(u"（控）"_s));
        // The list ends on its first sheet (the layout turns the full-width blanks into plain ones).
        QVERIFY(text.contains(QRegularExpression(u"以\\s+上"_s)));
        // A page mark of 1 頁 with no 次 頁 shows the whole list fit on one page.
        QVERIFY(text.contains(QRegularExpression(u"1\\s*頁"_s)));
        QVERIFY(!text.contains(QRegularExpression(u"次\\s+頁"_s)));
        const QStringList lines = ReadTextLines(csv).lines;
        // --month 10 is the period closing in October of the slips' year.
        QCOMPARE(lines.value(0), u"請求明細書,10月,締分,2019年10月締分"_s);
        // value(n) is line n + 1 of the file, so the detail headings are the 19th line and the
        // first detail row the 20th. value returns an empty string past the end, so a short file
        // fails the compare instead of crashing.
        QCOMPARE(lines.value(18), u"(日付),(伝票No),(品名),(軽減税率),(数量),(単価),(金額)"_s);
        // The 11th line holds the carried amount, this period's total, its tax and the amount due:
        // 5000, 4920, 420 and 5000 + 4920 = 9920, all without grouping.
        QCOMPARE(lines.value(10), u"5000,4920,420,9920,"_s);
        // Slip 1's row has no reduced-rate flag, so its 軽減税率 column holds a full-width blank.
        QCOMPARE(lines.value(19), u"2019/10/01,000001,りんご1,　,2,750,1500"_s);
    }

    // A slip that cannot be read: a clear message, a non-zero status and no file written.
    void invoiceRefusesBrokenSlips()
    {
        const QString broken = QDir(m_dir).filePath(u"broken"_s);
        // The file starts with a version line but has a body the tool rejects, so it fails as a
        // slip and not as a missing file.
        QVERIFY(WriteTextLines(broken, {u"[Ver.20191001]"_s, u">x"_s}));
        const QString pdf = QDir(m_dir).filePath(u"refused.pdf"_s);
        // One good slip sits beside the broken one. The whole invoice is refused, unlike totals,
        // which sums the slips it can read.
        const Run run = runTool({u"invoice"_s, m_slips[0], broken, u"-o"_s, pdf, u"--csv"_s, pdf + u".csv"_s});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(broken), qPrintable(run.err));
        // Neither output exists after the refusal, the CSV included.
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
        // 2405* matches slips 1 to 3 and *山田商店 matches 1, 3 and 4, so slips 1 and 3 are named
        // twice.
        const QStringList names{u"240501_000001_山田商店"_s, u"240502_000002_佐藤物産"_s, u"240503_000003_山田商店"_s,
                                u"240601_000004_山田商店"_s};
        for (int k = 1; k <= names.size(); ++k) {
            // Scales an amount by k, so slip k's totals are k times the base values and its slip
            // number is k.
            auto n = [k](int v) { return QString::number(v * k); };
            QVERIFY(WriteSlipTo(folder, names[k - 1],
                                BillingSlip(u"山田商店"_s, u"2024/05/01"_s, n(1), TotalsRow{n(1000), n(100), n(1100)},
                                            TotalsRow{n(100), n(8), n(108)})));
        }
        // A hard link in the home folder gives the same file a second name; POSIX link returns 0
        // on success.
        QCOMPARE(::link(QFile::encodeName(folder + u"/240501_000001_山田商店"_s).constData(),
                        QFile::encodeName(QDir::home().filePath(u"hard"_s)).constData()), 0);
        // A symbolic link is a third name for the same file.
        QVERIFY(QFile::link(folder + u"/240501_000001_山田商店"_s, QDir::home().filePath(u"soft"_s)));

        // The command runs from the slips' folder, so the patterns match bare file names and the
        // messages name slips by those names.
        const Run totals = runShell(folder, u"$B totals 2405* *山田商店"_s);
        QCOMPARE(totals.status, 0);
        // Each slip is counted once: k sums to 1 + 2 + 3 + 4 = 10, giving 10000, 1000, 11000 and
        // 1000, 80, 1080, which add to 11000, 1080, 12080.
        QCOMPARE(totals.out, u"10000\t1000\t11000\n1000\t80\t1080\n11000\t1080\t12080\n"_s);
        // Only slips 1 and 3 matched both patterns. Slip 4 matched one pattern and must not be
        // named.
        QVERIFY2(totals.err.contains(u"240501_000001_山田商店: named more than once, taken once"_s)
                     && totals.err.contains(u"240503_000003_山田商店: named more than once, taken once"_s)
                     && !totals.err.contains(u"240601"_s),
                 qPrintable(totals.err));

        // Slip 1 is named four ways: its file name, the hard link, the symbolic link and a pattern
        // through the parent folder. The last three are dropped.
        const Run links = runShell(folder, u"$B totals 240501_000001_山田商店 ~/hard ~/soft ../twice/240501*"_s);
        QCOMPARE(links.status, 0);
        // Only slip 1's base totals, (1000, 100, 1100) and (100, 8, 108), summing to 1100, 108,
        // 1208.
        QCOMPARE(links.out, u"1000\t100\t1100\n100\t8\t108\n1100\t108\t1208\n"_s);
        QCOMPARE(links.err.count(u"the same file as 240501_000001_山田商店, taken once"_s), 3);

        const Run invoice = runShell(folder, u"$B invoice 2405* *山田商店 ~/hard -o ~/twice.pdf --csv ~/twice.csv"_s);
        QCOMPARE(invoice.status, 0);
        QVERIFY2(invoice.err.contains(u"taken once"_s), qPrintable(invoice.err));
        const QStringList lines = ReadTextLines(QDir::home().filePath(u"twice.csv"_s)).lines;
        // No carried amount gives 0, then the 12080 total, the 1080 tax and the same 12080 due.
        QCOMPARE(lines.value(10), u"0,12080,1080,12080,"_s);
        // Each slip once in the detail list: four slips of one (empty) row each.
        QCOMPARE(std::count_if(lines.cbegin(), lines.cend(), [](const QString &l) { return l.startsWith(u"2024/05/01,"_s); }),
                 4);
    }

    // Stored totals written with digit grouping or full-width digits count in full, as recalculation reads
    // them: in the totals, the invoice's amounts and its detail list.
    void groupedStoredTotals()
    {
        // Both totals rows start empty and are set below in the stored forms under test.
        SlipDocument d = BillingSlip(u"田中商店"_s, u"2024/05/01"_s, u"7"_s, {}, {});
        d.TaxMode = TaxMode::Inclusive;
        d.row(0) = {u"米"_s, u"1"_s, u"5000"_s, u"5,000"_s, {}, 0};
        d.row(1) = {u"茶"_s, u"1"_s, u"1080"_s, u"1,080"_s, {}, 1};
        // Row 0 is grouped ASCII and row 1 full-width digits with a full-width comma; row 2 is
        // their sum: 4545 + 1000 = 5545, 455 + 80 = 535, 5000 + 1080 = 6080.
        d.totals(0) = {u"4,545"_s, u"455"_s, u"5,000"_s};
        d.totals(1) = {u"１，０００"_s, u"８０"_s, u"１，０８０"_s};
        d.totals(2) = {u"5,545"_s, u"535"_s, u"6,080"_s};
        QVERIFY(WriteSlipTo(m_dir, u"240501_000007_田中商店"_s, d));
        const QString path = QDir(m_dir).filePath(u"240501_000007_田中商店"_s);

        const Run totals = runTool({u"totals"_s, path});
        QCOMPARE(totals.status, 0);
        // Printed without grouping: 4,545 is read as 4545 and １，０００ as 1000, not cut off at the
        // comma.
        QCOMPARE(totals.out, u"4545\t455\t5000\n1000\t80\t1080\n5545\t535\t6080\n"_s);

        const QString csv = QDir::home().filePath(u"grouped.csv"_s);
        const Run invoice = runTool({u"invoice"_s, path, u"-o"_s, QDir::home().filePath(u"grouped.pdf"_s), u"--csv"_s, csv});
        QCOMPARE(invoice.status, 0);
        const QStringList lines = ReadTextLines(csv).lines;
        // On the 11th line: nothing carried, a total of 6080 and tax of 535.
        QCOMPARE(lines.value(10), u"0,6080,535,6080,"_s);
        // The slip's total closes its rows in the detail list (of the invoice and of its copy, if printed).
        const QStringList lastRows = pdfText(QDir::home().filePath(u"grouped.pdf"_s), true).split(u'\n').filter(u"茶"_s);
        QVERIFY(!lastRows.isEmpty());
        for (const QString &row : lastRows)
            QVERIFY2(row.trimmed().endsWith(u" 6,080"_s), qPrintable(row));
    }

    // --period bills the slips dated in one billing period and names the others; the closing day comes
    // from the settings (line 128) or --closing-day; the invoice prints the period and the issue date, and
    // its CSV carries both.
    void invoiceOfOnePeriod_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("billed");  // slip numbers
        QTest::addColumn<QStringList>("dropped");
        // With closing day 20, period 2026-12 runs from 11/21 to 12/20. It takes slips 2 (11/21)
        // and 3 (12/20) and drops 1 (11/20) and 4 (12/21).
        QTest::newRow("closing day 20 from the settings") << QStringList{u"--period"_s, u"2026-12"_s} << u"2026年11月21日～12月20日"_s
                                                          << QStringList{u"000002"_s, u"000003"_s} << QStringList{u"000001"_s, u"000004"_s};
        // Month end makes the period December 1 to 31: slips 3 and 4 are in, 1 and 2 out.
        QTest::newRow("month end by --closing-day") << QStringList{u"--period"_s, u"2026-12"_s, u"--closing-day"_s, u"末日"_s}
                                                    << u"2026年12月締分"_s
                                                    << QStringList{u"000003"_s, u"000004"_s} << QStringList{u"000001"_s, u"000002"_s};
        // --month 11 in the slips' year 2026 gives 10/21 to 11/20, so only slip 1 falls in it.
        QTest::newRow("--month, the short form") << QStringList{u"--month"_s, u"11"_s} << u"2026年10月21日～11月20日"_s
                                                 << QStringList{u"000001"_s} << QStringList{u"000002"_s, u"000003"_s, u"000004"_s};
    }
    void invoiceOfOnePeriod()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, label);
        QFETCH(QStringList, billed);
        QFETCH(QStringList, dropped);
        SettingsFile settings;
        // The settings' closing day of 20 drives the first and third rows; --closing-day overrides
        // it in the second.
        settings.ClosingDay = 20;
        settings.PrintCopies = {0, 0, 0};
        QVERIFY(QDir().mkpath(AppDataDir()));
        QVERIFY(WriteSettings(SettingsPath(), settings));
        const QString folder = QDir::home().filePath(u"period"_s);
        QVERIFY(QDir().mkpath(folder));
        QStringList slips;
        // The dates sit on both sides of each boundary: the 20th and 21st of November and of
        // December.
        const QStringList dates{u"2026/11/20"_s, u"2026/11/21"_s, u"2026/12/20"_s, u"2026/12/21"_s};
        for (int i = 0; i < dates.size(); ++i) {
            const QString number = u"00000%1"_s.arg(i + 1);
            SlipDocument d = BillingSlip(u"松風堂"_s, dates[i], number, TotalsRow{u"1000"_s, u"100"_s, u"1100"_s}, {});
            d.row(0) = {u"品"_s + number, u"1"_s, u"1000"_s, u"1000"_s, {}, 0};
            // File names start with the slip date as FormatYymmdd gives it, then the number and
            // the customer.
            slips << QDir(folder).filePath(FormatYymmdd(dates[i]) + u"_"_s + number + u"_松風堂"_s);
            QVERIFY(WriteSlipTo(folder, QFileInfo(slips.last()).fileName(), d));
        }
        const QString pdf = QDir::home().filePath(u"period.pdf"_s);
        const QString csv = QDir::home().filePath(u"period.csv"_s);
        // The issue date is fixed so the CSV and the PDF can be checked for it.
        const Run run = runTool(QStringList{u"invoice"_s} + slips + options
                                + QStringList{u"--issued"_s, u"2026-12-25"_s, u"-o"_s, pdf, u"--csv"_s, csv});
        QCOMPARE(run.status, 0);
        for (int i = 0; i < slips.size(); ++i) {
            const QString number = u"00000%1"_s.arg(i + 1);
            // A dropped slip is named in the error text by its full path followed by ": dated"; a
            // billed one is not.
            QCOMPARE(run.err.contains(slips[i] + u": dated "_s), dropped.contains(number));
        }
        const QStringList lines = ReadTextLines(csv).lines;
        // The header's month is the period's closing month: 11 only when the label ends on
        // November 20.
        QCOMPARE(lines.value(0), u"ご請求書,%1月,締分,"_s.arg(label.contains(u"11月20日"_s) ? 11 : 12) + label);
        QCOMPARE(lines.value(1), u"261225,発行日,2026/12/25"_s);
        // Each billed slip adds 1100 to the total and 100 to the tax; two slips, for example, give
        // 0,2200,200,2200,.
        QCOMPARE(lines.value(10), u"0,%1,%2,%1,"_s.arg(1100 * billed.size()).arg(100 * billed.size()));
        QStringList numbers;
        // Detail rows start on the 20th line. The second field of each dated row is the slip
        // number, in the order billed.
        for (const QString &line : lines.mid(19))
            if (line.startsWith(u"2026/"_s)) numbers << line.section(u',', 1, 1);
        QCOMPARE(numbers, billed);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(label) && text.contains(u"発行日 2026年12月25日"_s), qPrintable(text));
    }

    // An invoice bills one customer: slips of two are refused and both named; nothing is written.
    void invoiceRefusesTwoCustomers()
    {
        const QString folder = QDir::home().filePath(u"two"_s);
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(WriteSlipTo(folder, u"261201_000001_山田商店"_s,
                            BillingSlip(u"山田商店"_s, u"2026/12/01"_s, u"1"_s, TotalsRow{u"1000"_s, u"100"_s, u"1100"_s}, {})));
        QVERIFY(WriteSlipTo(folder, u"261202_000001_松風堂"_s,
                            BillingSlip(u"松風堂"_s, u"2026/12/02"_s, u"1"_s, TotalsRow{u"2000"_s, u"200"_s, u"2200"_s}, {})));
        const QString pdf = QDir::home().filePath(u"two.pdf"_s);
        // 2612* matches both slips, one for each customer.
        const Run run = runShell(folder, u"$B invoice 2612* --period 2026-12 -o ~/two.pdf"_s);
        // Mixing customers is refused with status 2, as a bad command line is, and no PDF is
        // written.
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(u"more than one customer"_s) && run.err.contains(u"山田商店"_s) && run.err.contains(u"松風堂"_s),
                 qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(pdf));
    }

    // 適格請求書として交付する書類: 納品書 adds the slips' taxes (and says so), 合計請求書 computes each rate's
    // tax once from the sums; the settings' choice (line 129) or --qualified. Three 外税 slips of ¥1,009 at
    // 10 % and ¥1,005 at 8 %.
    void qualifiedInvoiceTax_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("rows"); // CSV lines 14 to 16, then line 11
        QTest::addColumn<QString>("note");
        // Per slip, 10 % of 1009 is 100.9 and 8 % of 1005 is 80.4, kept as 100 and 80. Three slips
        // give 300 and 240, so the total is 6042 + 540 = 6582.
        const QStringList bySlips{u"(10%対象),3027,300,3327"_s, u"(8%対象),3015,240,3255"_s, u"(合　 計),6042,540,6582"_s,
                                  u"0,6582,540,6582,"_s};
        // Computed from the sums instead, 10 % of 3027 is 302.7 and 8 % of 3015 is 241.2, kept as
        // 302 and 241. That is 543 tax and 6585 in all.
        const QStringList once{u"(10%対象),3027,302,3329"_s, u"(8%対象),3015,241,3256"_s, u"(合　 計),6042,543,6585"_s,
                               u"0,6585,543,6585,"_s};
        // Setting 0 picks 納品書 and 1 picks 合計請求書. The last two rows show --qualified winning over
        // the opposite setting.
        QTest::newRow("納品書 by the settings") << 0 << QStringList() << bySlips << u"消費税額は各納品書の消費税額の合計です"_s;
        QTest::newRow("合計請求書 by the settings") << 1 << QStringList() << once << u"消費税額は税率ごとの合計額から計算しています"_s;
        QTest::newRow("--qualified slips over the settings") << 1 << QStringList{u"--qualified"_s, u"slips"_s} << bySlips
                                                             << u"消費税額は各納品書の消費税額の合計です"_s;
        QTest::newRow("--qualified invoice over the settings") << 0 << QStringList{u"--qualified"_s, u"invoice"_s} << once
                                                               << u"消費税額は税率ごとの合計額から計算しています"_s;
    }
    void qualifiedInvoiceTax()
    {
        QFETCH(int, setting);
        QFETCH(QStringList, options);
        QFETCH(QStringList, rows);
        QFETCH(QString, note);
        SettingsFile settings;
        settings.QualifiedDocument = setting;
        settings.PrintCopies = {0, 0, 0};
        QVERIFY(QDir().mkpath(AppDataDir()));
        QVERIFY(WriteSettings(SettingsPath(), settings));
        const QString folder = QDir::home().filePath(u"qualified"_s);
        QVERIFY(QDir().mkpath(folder));
        QStringList slips;
        for (int i = 1; i <= 3; ++i) {
            SlipDocument d = BillingSlip(u"千代田物産"_s, u"2026/12/0%1"_s.arg(i), u"%1"_s.arg(i), {}, {});
            d.TaxMode = TaxMode::Exclusive;
            d.row(0) = {u"品"_s, u"1"_s, u"1009"_s, u"1009"_s, {}, 0};
            d.row(1) = {u"食品"_s, u"1"_s, u"1005"_s, u"1005"_s, {}, 1};
            // The stored totals come from ComputeTotals, so each slip carries its own tax, which
            // the 納品書 choice adds up.
            d.Totals = ComputeTotals(d, TaxRates{}, false).totals;
            slips << QDir(folder).filePath(u"26120%1_00000%1_千代田物産"_s.arg(i));
            QVERIFY(WriteSlipTo(folder, QFileInfo(slips.last()).fileName(), d));
        }
        const QString pdf = QDir::home().filePath(u"qualified.pdf"_s);
        const QString csv = QDir::home().filePath(u"qualified.csv"_s);
        const Run run = runTool(QStringList{u"invoice"_s} + slips + options + QStringList{u"-o"_s, pdf, u"--csv"_s, csv});
        QCOMPARE(run.status, 0);
        const QStringList lines = ReadTextLines(csv).lines;
        // lines.mid(13, 3) is the 14th to 16th lines, the breakdown by rate; rows[3] is compared
        // with the 11th line.
        QCOMPARE(lines.mid(13, 3), rows.mid(0, 3));
        QCOMPARE(lines.value(10), rows[3]);
        // The note stands in two lines left of the breakdown.
        const QString text = pdfText(pdf).remove(u'\n');
        QVERIFY2(text.contains(note), qPrintable(text));
    }

    // One slip filed twice: a backup copy in another folder is billed once and named; a re-dated leftover of
    // the same number and customer is billed with a warning naming both.
    void repeatedSlipsAreNamed()
    {
        const QString folder = QDir::home().filePath(u"repeat"_s);
        const QString backup = QDir::home().filePath(u"repeat-backup"_s);
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(backup));
        QVERIFY(WriteSlipTo(folder, u"261201_000001_山田商店"_s,
                            BillingSlip(u"山田商店"_s, u"2026/12/01"_s, u"000001"_s, TotalsRow{u"1000"_s, u"100"_s, u"1100"_s}, {})));
        QVERIFY(QFile::copy(folder + u"/261201_000001_山田商店"_s, backup + u"/261201_000001_山田商店"_s));
        QVERIFY(WriteSlipTo(folder, u"261203_000002_山田商店"_s,
                            BillingSlip(u"山田商店"_s, u"2026/12/03"_s, u"000002"_s, TotalsRow{u"2000"_s, u"200"_s, u"2200"_s}, {})));
        QVERIFY(WriteSlipTo(folder, u"261210_000002_山田商店"_s,
                            BillingSlip(u"山田商店"_s, u"2026/12/10"_s, u"000002"_s, TotalsRow{u"2000"_s, u"200"_s, u"2200"_s}, {})));

        // The command runs from home, so the messages name slips by their repeat/ and
        // repeat-backup/ paths.
        const Run totals = runShell(QDir::homePath(), u"$B totals repeat/* repeat-backup/*"_s);
        QCOMPARE(totals.status, 0);
        // The third output line is the sum: slip 1 once (1100) plus both 000002 slips (2200 each)
        // gives 5500, with tax 100 + 200 + 200 = 500.
        QCOMPARE(totals.out.section(u'\n', 2, 2), u"5000	500	5500"_s);
        // The backup is a separate copy, not a link, so it is named as the same slip rather than
        // the same file. The two 000002 slips differ in date; both are kept but named together.
        QVERIFY2(totals.err.contains(u"repeat-backup/261201_000001_山田商店: the same slip as repeat/261201_000001_山田商店, taken once"_s)
                     && totals.err.contains(u"repeat/261203_000002_山田商店 and repeat/261210_000002_山田商店"_s),
                 qPrintable(totals.err));

        const Run invoice = runShell(QDir::homePath(), u"$B invoice repeat/* repeat-backup/* --period 2026-12 -o ~/repeat.pdf --csv ~/repeat.csv"_s);
        QCOMPARE(invoice.status, 0);
        QVERIFY2(invoice.err.contains(u"taken once"_s) && invoice.err.contains(u"one slip number and customer"_s),
                 qPrintable(invoice.err));
        // The invoice bills the same three slips: nothing carried, 5500 in all and 500 tax.
        QCOMPARE(ReadTextLines(QDir::home().filePath(u"repeat.csv"_s)).lines.value(10), u"0,5500,500,5500,"_s);
    }

private:
    // Folder holding the three shared slips written by initTestCase.
    QString m_dir;
    // Their full paths, slip 1 first; later tests pick it as m_slips[0].
    QStringList m_slips;
};

PELMO_TEST_MAIN(TestBatchBilling)
#include "tst_batch_billing.moc"
