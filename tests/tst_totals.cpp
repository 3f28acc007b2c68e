#include "BillingFixture.h"
#include "TestHome.h"

#include "totals/SlipTotals.h"

using namespace Qt::StringLiterals;

// Totals across slips: which slips belong to a customer, and the sums of their stored totals.
class TestTotals : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_folder = m_dir->path();
    }

    void customerOfName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("customer");
        QTest::newRow("plain") << u"191001_000001_山田"_s << true << u"山田"_s;
        QTest::newRow("underscore in name") << u"191001_000001_山田_本店"_s << true << u"山田_本店"_s;
        QTest::newRow("empty customer") << u"191001_000001_"_s << true << u""_s;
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
        if (valid)
            QCOMPARE(*got, customer);
    }

    // The three-slip example: 山田 gathers 山田商店 too, and both are summed by rate.
    void threeSlipExample()
    {
        const QStringList history{QStringLiteral("191001_000001_山田"), QStringLiteral("191020_000002_山田商店"),
                                  QStringLiteral("191101_000003_田中"), QStringLiteral("古い山田")};
        const QStringList listed = SlipsOfCustomer(history, *SlipNameCustomer(history[0]));
        QCOMPARE(listed, history.mid(0, 2));

        write(history[0], row(1000, 100), row(500, 40));
        write(history[1], row(2000, 200), row(0, 0));
        SlipTotalsCache cache;
        const SummedTotals sums = SumSlipTotals(cache, m_folder, listed);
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
        edited.totals(0) = {QStringLiteral("1234.5円"), QStringLiteral(" 99"), QStringLiteral("1333.5")};
        QVERIFY(WriteSlipTo(m_folder, QStringLiteral("191101_000001_山田"), edited));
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
        QVERIFY(WriteTextLines(QDir(m_folder).filePath(QStringLiteral("b_2_山田")),
                               {QStringLiteral("[Ver.20191001]"), QStringLiteral(">x")}));
        QVERIFY(QDir(m_folder).mkdir(QStringLiteral("c_3_山田")));
        SlipTotalsCache cache;
        const SummedTotals sums = SumSlipTotals(
            cache, m_folder, {QStringLiteral("a_1_山田"), QStringLiteral("b_2_山田"), QStringLiteral("c_3_山田"), QStringLiteral("d_4_山田")});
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
        SumSlipTotals(cache, m_folder, both);
        SumSlipTotals(cache, m_folder, both);
        SumSlipTotals(cache, m_folder, {both[0]});
        QCOMPARE(cache.filesRead(), 2);

        write(QStringLiteral("b_2_山田"), row(5000, 500), row(0, 0));
        QFile file(QDir(m_folder).filePath(both[1]));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        file.close();
        const SummedTotals after = SumSlipTotals(cache, m_folder, both);
        QCOMPARE(cache.filesRead(), 3);
        QCOMPARE(after.rows[0], row(6000, 600));
    }

private:
    static TotalsRow row(double base, double tax)
    {
        return TotalsRow{QString::number(base), QString::number(tax), QString::number(base + tax)};
    }

    void write(const QString &name, const TotalsRow &standard, const TotalsRow &reduced)
    {
        QVERIFY(WriteSlipTo(m_folder, name,
                            BillingSlip(QStringLiteral("山田"), QStringLiteral("2019/11/01"), QStringLiteral("1"), standard, reduced)));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
};

PELMO_TEST_GUILESS_MAIN(TestTotals)
#include "tst_totals.moc"
