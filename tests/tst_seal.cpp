// Seals: which bitmap belongs to the issuer, and where the seal box goes beside the issuer lines.
#include "TestHome.h"

#include "parties/SealPlacement.h"
#include "parties/SealSelection.h"

namespace {

// The issuer lines of the slip sheet: Text1(5)..Text1(9).
IssuerLines SlipIssuerLines()
{
    IssuerLines l;
    l.left = 99.483;
    l.top = {12.700, 16.933, 21.167, 25.400, 31.485};
    l.height = {4.233, 4.233, 4.233, 6.085, 4.233};
    return l;
}

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("BM");
}

} // namespace

class TestSeal : public QObject
{
    Q_OBJECT

private slots:
    void placeSeal_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("left");
        QTest::addColumn<QList<double>>("widths");
        const double full = 51.065;
        QTest::newRow("20 x 15 mm") << 20.0 << 15.0 << 99.483 + 31.065
                                    << QList<double>{full, 31.065, 31.065, 31.065, 31.065};
        QTest::newRow("60 x 15 mm") << 60.0 << 15.0 << 99.483 + 25.5325
                                    << QList<double>{full, 25.5325, 25.5325, 25.5325, 25.5325};
        QTest::newRow("small") << 10.0 << 4.0 << 99.483 + 41.065 << QList<double>{full, full, full, full, 41.065};
        QTest::newRow("as wide as the lines") << full << 30.0 << 99.483 << QList<double>{25.5325, 25.5325, 25.5325, 25.5325, 25.5325};
    }

    void placeSeal()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, left);
        QFETCH(QList<double>, widths);
        const SealPlacement p = PlaceSeal(SlipIssuerLines(), width, height);
        QVERIFY(p.shown);
        QVERIFY(qAbs(p.left - left) < 1e-9);
        QVERIFY(qAbs(p.top + height - 35.718) < 1e-9);
        for (int i = 0; i < IssuerLineCount; ++i)
            QVERIFY2(qAbs(p.lineWidth[std::size_t(i)] - widths[i]) < 1e-9, qPrintable(QString::number(i)));
    }

    void noSealKeepsFullLines()
    {
        const SealPlacement p = PlaceSeal(SlipIssuerLines(), 0, 0);
        QVERIFY(!p.shown);
        for (double w : p.lineWidth)
            QCOMPARE(w, IssuerFullWidth);
    }

    void selectIssuerSeal()
    {
        QTemporaryDir dir;
        const QString root = dir.path() + QLatin1Char('/');
        QCOMPARE(SelectIssuerSeal(root, QStringLiteral("テスト工房")), QString());

        touch(root + QStringLiteral("Pelmo_Data/b.bmp"));
        touch(root + QStringLiteral("Pelmo_Data/!.bmp"));
        touch(root + QStringLiteral("Pelmo_Data/a.txt"));
        QCOMPARE(SelectIssuerSeal(root, QStringLiteral("テスト工房")), root + QStringLiteral("Pelmo_Data/!.bmp"));

        // The issuer's own seal wins; its name is taken as it stands, a trailing blank included.
        const QString own = root + QStringLiteral("Corvid_Data/Pelmo_納品元/はんこ/テスト工房 .bmp");
        touch(own);
        QCOMPARE(SelectIssuerSeal(root, QStringLiteral("テスト工房 ")), own);
        QCOMPARE(SelectIssuerSeal(root, QStringLiteral("テスト工房")), root + QStringLiteral("Pelmo_Data/!.bmp"));
        // A name with a separator never reaches outside the seal folder.
        touch(root + QStringLiteral("Corvid_Data/x.bmp"));
        QCOMPARE(SelectIssuerSeal(root, QStringLiteral("../x")), root + QStringLiteral("Pelmo_Data/!.bmp"));
        // A name holding such a character finds the seal kept under the name its record is stored under.
        const QString stored = root + QStringLiteral("Corvid_Data/Pelmo_納品元/はんこ/青空／商事.bmp");
        touch(stored);
        QCOMPARE(SelectIssuerSeal(root, QStringLiteral("青空/商事")), stored);
        QCOMPARE(SelectIssuerSeal(root, QStringLiteral("青空:商事")), root + QStringLiteral("Pelmo_Data/!.bmp"));
    }
};

PELMO_TEST_GUILESS_MAIN(TestSeal)
#include "tst_seal.moc"
