// Seals: which bitmap belongs to the issuer, its printed size, and where the seal box goes beside the
// issuer lines.
#include "TestHome.h"

#include "parties/SealPlacement.h"
#include "parties/SealSelection.h"
#include "print/forms/SealGeometry.h"

#include <QImage>

namespace {

// The issuer lines of the slip sheet: party lines 5 to 9.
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

    // The size a seal bitmap prints at, read back from a BMP file as the user keeps it: a scan at its
    // recorded resolution, anything at 96 dpi or coarser, or without a resolution, at 96 dpi as before.
    void printedSize_data()
    {
        QTest::addColumn<int>("dotsPerMeter"); // 0: the file records none
        QTest::addColumn<double>("width");
        const double screen = 283 * 25.4 / 96;
        QTest::newRow("300 dpi scan") << 11811 << 283 / 300.0 * 25.4;
        QTest::newRow("120 dpi") << 4724 << 283 / 120.0 * 25.4;
        QTest::newRow("96 dpi") << 3780 << screen;
        QTest::newRow("72 dpi") << 2835 << screen;
        QTest::newRow("none recorded") << 0 << screen;
    }
    void printedSize()
    {
        QFETCH(int, dotsPerMeter);
        QFETCH(double, width);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("seal.bmp"));
        QImage image(283, 200, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.setDotsPerMeterX(dotsPerMeter > 0 ? dotsPerMeter : 3780);
        image.setDotsPerMeterY(dotsPerMeter > 0 ? dotsPerMeter : 3780);
        QVERIFY(image.save(path, "BMP"));
        if (dotsPerMeter == 0) { // as some paint programs write it: both resolution fields zero
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek(38));
            QCOMPARE(file.write(QByteArray(8, '\0')), qint64(8));
        }
        const QSizeF size = SealSizeMm(QImage(path));
        QVERIFY2(qAbs(size.width() - width) < 0.01, qPrintable(QString::number(size.width())));
        QVERIFY(qAbs(size.height() - width * 200 / 283) < 0.01);
        QVERIFY(SealSizeMm(QImage()).isEmpty());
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
