/*
 * Tests the functions that total slips: choosing a customer's slips by file name, summing the
 * totals rows stored in slip files, caching file reads, working out billing periods, taxing an
 * invoice once per rate, and finding slips filed twice. Each test writes slips into a folder and
 * passes that folder, a list of file names and a SlipTotalsCache to SumSlipTotals or
 * FindSlipRepeats. It then checks the three result rows: row 0 is the first rate, row 1 the
 * second, and row 2 the sum of both. init runs before every test function and every data row, so
 * each case starts in an empty folder.
 */
#include "BillingFixture.h"
#include "TestHome.h"

#include "core/SlipCalculation.h"
#include "totals/BillingPeriod.h"
#include "totals/SlipTotals.h"

using namespace Qt::StringLiterals;

// Totals across slips: which slips belong to a customer, and the sums of their stored totals.
class TestTotals : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Assigning a new QTemporaryDir destroys the previous one, which removes its folder, so no
        // slip file from one case can be summed in another.
        m_dir = std::make_unique<QTemporaryDir>();
        m_folder = m_dir->path();
    }

    void customerOfName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("customer");
        QTest::newRow("plain") << u"191001_000001_山田"_s << true << u"山田"_s;
        // Only the first two underscores split the name, so an underscore inside the customer name
        // stays part of it.
        QTest::newRow("underscore in name") << u"191001_000001_山田_本店"_s << true << u"山田_本店"_s;
        // A name that ends just after the second underscore is still valid and yields an empty
        // customer.
        QTest::newRow("empty customer") << u"191001_000001_"_s << true << u""_s;
        // A name without two leading underscore-separated fields gives no customer at all, not an
        // empty one.
        QTest::newRow("older version") << u"山田191001"_s << false << u""_s;
        QTest::newRow("one underscore") << u"191001_山田"_s << false << u""_s;
    }
    void customerOfName()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QFETCH(QString, customer);
        const std::optional<QString> got = SlipNameCustomer(name);
        QCOMPARE(got.has_value(), valid);
        // The optional is dereferenced only when a value was expected, since has_value was already
        // checked above.
        if (valid)
            QCOMPARE(*got, customer);
    }

    // The three-slip example: 山田 is exactly 山田 (山田商店 is another customer); selected slips are summed
    // by rate.
    void threeSlipExample()
    {
        const QStringList history{QStringLiteral("191001_000001_山田"), QStringLiteral("191020_000002_山田商店"),
                                  QStringLiteral("191101_000003_田中"), QStringLiteral("古い山田"),
                                  QStringLiteral("191102_000004_山田")};
        // The customer comes from history[0] and must match exactly, so 山田商店 and the
        // underscore-free 古い山田 drop out, while the matches keep their order in history.
        QCOMPARE(SlipsOfCustomer(history, *SlipNameCustomer(history[0])), (QStringList{history[0], history[4]}));
        QCOMPARE(SlipsOfCustomer(history, QStringLiteral("山田商店")), QStringList{history[1]});

        write(history[0], row(1000, 100), row(500, 40));
        write(history[1], row(2000, 200), row(0, 0));
        SlipTotalsCache cache;
        // history.mid(0, 2) selects the 山田 and 山田商店 slips. Row 0 is 1000+2000 / 100+200, row 1 is
        // 500+0 / 40+0, and row 2 is 3500 / 340 across both rates.
        const SummedTotals sums = SumSlipTotals(cache, m_folder, history.mid(0, 2));
        QVERIFY(sums.skipped.isEmpty());
        QCOMPARE(sums.rows[0], row(3000, 300));
        QCOMPARE(sums.rows[1], row(500, 40));
        QCOMPARE(sums.rows[2], row(3500, 340));

        // Leaving one out takes its totals out of all three rows.
        const SummedTotals one = SumSlipTotals(cache, m_folder, {history[1]});
        QCOMPARE(one.rows[0], row(2000, 200));
        QCOMPARE(one.rows[1], row(0, 0));
        QCOMPARE(one.rows[2], row(2000, 200));
    }

    // What the file holds is summed, as it stands: hand-edited texts, an older file's one rate in row 1,
    // a current slip dated before the two-rate regime in row 1 only.
    void storedTextsAreSummed()
    {
        SlipDocument edited = BillingSlip(QStringLiteral("山田"), QStringLiteral("2019/11/01"), QStringLiteral("1"),
                                          row(1000, 100), row(0, 0));
        // The hand-edited row 0 carries a yen mark and a leading blank; the expected sums show
        // both are dropped and the numbers still read.
        edited.totals(0) = {QStringLiteral("1234.5円"), QStringLiteral(" 99"), QStringLiteral("1333.5")};
        QVERIFY(WriteSlipTo(m_folder, QStringLiteral("191101_000001_山田"), edited));
        // Row 1 sums to 800+100 = 900 and 64+8 = 72. Row 2 is then 1234.5+900 = 2134.5, 99+72 =
        // 171 and 1333.5+972 = 2305.5.
        QVERIFY(WriteTextLines(QDir(m_folder).filePath(QStringLiteral("190901_000002_山田")),
                               OlderSlipLines({}, {}, QStringLiteral("2019/09/01"), QStringLiteral("2"),
                                              TotalsRow{QStringLiteral("800"), QStringLiteral("64"), QStringLiteral("864")})));
        write(QStringLiteral("190915_000003_山田"), row(0, 0), row(100, 8));

        SlipTotalsCache cache;
        const SummedTotals sums = SumSlipTotals(
            cache, m_folder,
            {QStringLiteral("190901_000002_山田"), QStringLiteral("190915_000003_山田"), QStringLiteral("191101_000001_山田")});
        QCOMPARE(sums.rows[0], (TotalsRow{QStringLiteral("1234.5"), QStringLiteral("99"), QStringLiteral("1333.5")}));
        QCOMPARE(sums.rows[1], row(900, 72));
        QCOMPARE(sums.rows[2], (TotalsRow{QStringLiteral("2134.5"), QStringLiteral("171"), QStringLiteral("2305.5")}));
    }

    // Unreadable and short files are left out and named; the rest still sums.
    void brokenFilesAreSkipped()
    {
        write(QStringLiteral("a_1_山田"), row(1000, 100), row(0, 0));
        // b holds only a header and one line, c is a directory, and d is never created; all three
        // must be skipped in the order given.
        QVERIFY(WriteTextLines(QDir(m_folder).filePath(QStringLiteral("b_2_山田")),
                               {QStringLiteral("[Ver.20191001]"), QStringLiteral(">x")}));
        QVERIFY(QDir(m_folder).mkdir(QStringLiteral("c_3_山田")));
        SlipTotalsCache cache;
        const SummedTotals sums = SumSlipTotals(
            cache, m_folder, {QStringLiteral("a_1_山田"), QStringLiteral("b_2_山田"), QStringLiteral("c_3_山田"), QStringLiteral("d_4_山田")});
        // Only a's 1000 / 100 reaches the total row.
        QCOMPARE(sums.rows[2], row(1000, 100));
        QCOMPARE(sums.skipped, (QStringList{QStringLiteral("b_2_山田"), QStringLiteral("c_3_山田"), QStringLiteral("d_4_山田")}));
        QVERIFY(SkippedSlipsMessage(sums.skipped).contains(QStringLiteral("b_2_山田")));
    }

    // A file is read once; it is read again only after it changed.
    void cacheReadsChangedFilesOnly()
    {
        write(QStringLiteral("a_1_山田"), row(1000, 100), row(0, 0));
        write(QStringLiteral("b_2_山田"), row(2000, 200), row(0, 0));
        SlipTotalsCache cache;
        const QStringList both{QStringLiteral("a_1_山田"), QStringLiteral("b_2_山田")};
        // Both files are read on the first call; the second call and the single-file call are
        // served from the cache, so the read count stays at 2.
        SumSlipTotals(cache, m_folder, both);
        SumSlipTotals(cache, m_folder, both);
        SumSlipTotals(cache, m_folder, {both[0]});
        QCOMPARE(cache.filesRead(), 2);

        write(QStringLiteral("b_2_山田"), row(5000, 500), row(0, 0));
        QFile file(QDir(m_folder).filePath(both[1]));
        QVERIFY(file.open(QIODevice::ReadWrite));
        // After the rewrite, the modification time is moved a minute ahead so that it differs from
        // the one seen at the first read.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        file.close();
        const SummedTotals after = SumSlipTotals(cache, m_folder, both);
        // Only b is read again, giving 3 reads; row 0 is then 1000+5000 = 6000 and 100+500 = 600.
        QCOMPARE(cache.filesRead(), 3);
        QCOMPARE(after.rows[0], row(6000, 600));
    }

    // Billing periods: the calendar month, or the days after one closing day up to the next. Each case
    // gives a slip date, the closing day (0 the month end) and the period it falls in.
    void billingPeriods_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("closingDay");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("key");
        // The lambda keeps each case on one call in the same column order as declared above.
        auto add = [](const char *name, QDate date, int day, QDate first, QDate last, const QString &label, const QString &key) {
            QTest::newRow(name) << date << day << first << last << label << key;
        };
        add("month, mid", QDate(2026, 12, 15), 0, QDate(2026, 12, 1), QDate(2026, 12, 31), u"2026年12月締分"_s, u"2026-12"_s);
        add("month, first day", QDate(2026, 12, 1), 0, QDate(2026, 12, 1), QDate(2026, 12, 31), u"2026年12月締分"_s, u"2026-12"_s);
        add("month, leap February's end", QDate(2024, 2, 29), 0, QDate(2024, 2, 1), QDate(2024, 2, 29), u"2024年2月締分"_s, u"2024-02"_s);
        add("month, February's end", QDate(2025, 2, 28), 0, QDate(2025, 2, 1), QDate(2025, 2, 28), u"2025年2月締分"_s, u"2025-02"_s);
        // With closing day 20, the 20th is the last day of a period that began on the 21st of the
        // month before; the key names the closing month.
        add("20th, on the closing day", QDate(2026, 12, 20), 20, QDate(2026, 11, 21), QDate(2026, 12, 20),
            u"2026年11月21日～12月20日"_s, u"2026-12"_s);
        // The day after closing starts the next period, which ends in January, so the key moves to
        // 2027-01 and the label shows both years.
        add("20th, the day after", QDate(2026, 12, 21), 20, QDate(2026, 12, 21), QDate(2027, 1, 20),
            u"2026年12月21日～2027年1月20日"_s, u"2027-01"_s);
        // A closing day early in January reaches back into December of the previous year.
        add("5th, into a new year", QDate(2026, 1, 5), 5, QDate(2025, 12, 6), QDate(2026, 1, 5),
            u"2025年12月6日～2026年1月5日"_s, u"2026-01"_s);
        add("25th, leap February", QDate(2024, 2, 29), 25, QDate(2024, 2, 26), QDate(2024, 3, 25),
            u"2024年2月26日～3月25日"_s, u"2024-03"_s);
        add("25th, March's end", QDate(2025, 3, 31), 25, QDate(2025, 3, 26), QDate(2025, 4, 25),
            u"2025年3月26日～4月25日"_s, u"2025-04"_s);
        // A closing day of 31 must give the same calendar-month period and label as the month-end
        // case.
        add("a day not offered is the month end", QDate(2026, 4, 30), 31, QDate(2026, 4, 1), QDate(2026, 4, 30),
            u"2026年4月締分"_s, u"2026-04"_s);
    }
    void billingPeriods()
    {
        QFETCH(QDate, date);
        QFETCH(int, closingDay);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QString, label);
        QFETCH(QString, key);
        const BillingPeriod period = BillingPeriodOf(date, closingDay);
        QCOMPARE(period.first, first);
        QCOMPARE(period.last, last);
        QCOMPARE(period.label(), label);
        QCOMPARE(period.key(), key);
        // The slips on both boundaries belong to it, the days around them do not.
        QVERIFY(period.contains(first) && period.contains(last) && period.contains(date));
        // The day before the first and the day after the last must fall outside the period.
        QVERIFY(!period.contains(first.addDays(-1)) && !period.contains(last.addDays(1)));
        // pelmo-batch names the same period by its closing month.
        QCOMPARE(ParseBillingPeriod(key, closingDay), std::optional<BillingPeriod>(period));
        QCOMPARE(ParseBillingPeriod(QString(key).replace(u'-', u'/'), closingDay), std::optional<BillingPeriod>(period));
    }

    // The qualified invoice's tax: three 外税 slips of ¥1,009 at 10 % and ¥1,005 at 8 % give 300 / 240 added
    // up by slips, 302 / 241 computed once per rate (303 with rounding half up); 内税 slips compute once from
    // the summed tax-included amounts.
    void invoiceTaxOncePerRate_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("basis");
        QTest::addColumn<bool>("halfUp");
        QTest::addColumn<QStringList>("expected"); // base, tax, gross of rows 0, 1, 2
        // The enums go through the data table as int and are cast back in the test.
        const int ex = int(TaxMode::Exclusive), in = int(TaxMode::Inclusive);
        const int slips = int(InvoiceTaxBasis::Slips), once = int(InvoiceTaxBasis::Invoice);
        // By slips, each slip's 100.9 and 80.4 are cut to 100 and 80 before the three slips are
        // added. Row 2 is 300+240 = 540, or 302+241 = 543 once per rate, or 303+241 = 544 with
        // rounding half up, since 241.2 rounds down either way.
        QTest::newRow("外税, by slips") << ex << slips << false
            << QStringList{u"3027"_s, u"300"_s, u"3327"_s, u"3015"_s, u"240"_s, u"3255"_s, u"6042"_s, u"540"_s, u"6582"_s};
        QTest::newRow("外税, once per rate") << ex << once << false
            << QStringList{u"3027"_s, u"302"_s, u"3329"_s, u"3015"_s, u"241"_s, u"3256"_s, u"6042"_s, u"543"_s, u"6585"_s};
        QTest::newRow("外税, once per rate, half up") << ex << once << true
            << QStringList{u"3027"_s, u"303"_s, u"3330"_s, u"3015"_s, u"241"_s, u"3256"_s, u"6042"_s, u"544"_s, u"6586"_s};
        // 1,009 tax included at 10 %: 917 + 92 a slip (276 for three); once, 3,027 holds 2,752 + 275.
        QTest::newRow("内税, once per rate") << in << once << false
            << QStringList{u"2752"_s, u"275"_s, u"3027"_s, u"2792"_s, u"223"_s, u"3015"_s, u"5544"_s, u"498"_s, u"6042"_s};
    }
    void invoiceTaxOncePerRate()
    {
        QFETCH(int, mode);
        QFETCH(int, basis);
        QFETCH(bool, halfUp);
        QFETCH(QStringList, expected);
        QStringList names;
        for (int i = 1; i <= 3; ++i) {
            // Dates 2026/12/01 to 12/03 and slip numbers 1 to 3 keep the three files distinct.
            SlipDocument d = BillingSlip(u"山田"_s, u"2026/12/0%1"_s.arg(i), u"%1"_s.arg(i), {}, {});
            d.TaxMode = static_cast<TaxMode>(mode);
            d.row(0) = {u"品"_s, u"1"_s, u"1009"_s, u"1009"_s, {}, 0};
            // The 食品 row of 1,005 yen is the one summed into the second-rate row.
            d.row(1) = {u"食品"_s, u"1"_s, u"1005"_s, u"1005"_s, {}, 1};
            // Each slip stores totals computed from its own rows, which are what the by-slips
            // basis adds up.
            d.Totals = ComputeTotals(d, TaxRates{}, false).totals;
            names << u"26120%1_00000%1_山田"_s.arg(i);
            QVERIFY(WriteSlipTo(m_folder, names.last(), d));
        }
        SlipTotalsCache cache;
        const SummedTotals sums = SumSlipTotals(cache, m_folder, names,
                                                InvoiceTaxRule{static_cast<InvoiceTaxBasis>(basis), TaxRates{}, halfUp});
        QStringList got;
        // The rows are flattened to base, tax and gross, in the order of the expected list.
        for (const TotalsRow &r : sums.rows)
            got << r.Base << r.Tax << r.Gross;
        QCOMPARE(got, expected);
    }

    // One slip filed twice: a copy of equal content is summed once and named; two files of one number and
    // customer with other dates are both kept and named as a pair; another customer's slip of the same
    // number is no repeat.
    void repeatedSlips()
    {
        write(QStringLiteral("191101_000001_山田"), row(1000, 100), row(0, 0));
        // A byte-identical copy under a later date must be reported as a copy of names[0] and left
        // out of kept.
        QVERIFY(QFile::copy(QDir(m_folder).filePath(QStringLiteral("191101_000001_山田")),
                            QDir(m_folder).filePath(QStringLiteral("191130_000001_山田"))));
        SlipDocument redated = BillingSlip(QStringLiteral("山田"), QStringLiteral("2019/11/05"), QStringLiteral("2"),
                                           row(2000, 200), row(0, 0));
        QVERIFY(WriteSlipTo(m_folder, QStringLiteral("191105_000002_山田"), redated));
        // The same slip number and customer with another date is not a copy; both files are kept
        // and reported as a pair.
        redated.SlipDate = QStringLiteral("2019/11/25");
        QVERIFY(WriteSlipTo(m_folder, QStringLiteral("191125_000002_山田"), redated));
        // 田中's slip number 2 matches 山田's only by number, so it is no repeat.
        QVERIFY(WriteSlipTo(m_folder, QStringLiteral("191110_000002_田中"),
                            BillingSlip(QStringLiteral("田中"), QStringLiteral("2019/11/10"), QStringLiteral("2"),
                                        row(5, 0), row(0, 0))));
        const QStringList names{QStringLiteral("191101_000001_山田"), QStringLiteral("191105_000002_山田"),
                                QStringLiteral("191110_000002_田中"), QStringLiteral("191125_000002_山田"),
                                QStringLiteral("191130_000001_山田")};
        SlipTotalsCache cache;
        const SlipRepeats repeats = FindSlipRepeats(cache, m_folder, names);
        // kept preserves the input order and lacks only the copy, names[4].
        QCOMPARE(repeats.kept, names.mid(0, 4));
        QCOMPARE(repeats.copies.size(), 1);
        QCOMPARE(repeats.copies[0], std::make_pair(names[4], names[0]));
        QCOMPARE(repeats.sameNumber.size(), 1);
        QCOMPARE(repeats.sameNumber[0], std::make_pair(names[1], names[3]));
        const QString message = SlipRepeatsMessage(repeats);
        // The message is expected to show a copy as "copy（original" and a same-number pair joined
        // by " と ". QVERIFY2 prints the whole message on failure.
        QVERIFY2(message.contains(names[4] + QStringLiteral("（") + names[0]) &&
                     message.contains(names[1] + QStringLiteral(" と ") + names[3]),
                 qPrintable(message));
    }

private:
    static TotalsRow row(double base, double tax)
    {
        // QString::number prints whole values without a decimal point, so row(1000, 100) becomes
        // "1000", "100", "1100", which matches the summed strings.
        return TotalsRow{QString::number(base), QString::number(tax), QString::number(base + tax)};
    }

    void write(const QString &name, const TotalsRow &standard, const TotalsRow &reduced)
    {
        // Every slip written here has the same customer, date and number whatever its file name;
        // only the two totals rows differ.
        QVERIFY(WriteSlipTo(m_folder, name,
                            BillingSlip(QStringLiteral("山田"), QStringLiteral("2019/11/01"), QStringLiteral("1"), standard, reduced)));
    }

    // Owning the temporary directory keeps the folder alive until the next init replaces it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
};

PELMO_TEST_GUILESS_MAIN(TestTotals)
#include "tst_totals.moc"
