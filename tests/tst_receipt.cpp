/*
 * Checks the receipt printer against a recording surface: where the title, the copy title, the
 * amount line, the totals rows and the seal land, and which colour each label, rule and customer
 * line takes, for plain, reduced, no-copy and moved-down receipts. Each print test fills a
 * ReceiptDocument (mostly SampleReceipt), sets ReceiptPrintOptions and calls PrintReceipt on a
 * RecordingSurface. It then looks up drawn items by their text and compares their millimetre
 * positions within Tolerance. Other tests cover the fields handed over from a slip or an invoice,
 * and the receipt settings file written and read back.
 */
#include "PrintFixture.h"
#include "TestHome.h"

#include "core/Clock.h"
#include "print/forms/ReceiptFormGeometry.h"
#include "print/forms/ReceiptPrinter.h"
#include "print/surfaces/RecordingSurface.h"
#include "receipt/ReceiptDocument.h"
#include "receipt/ReceiptSettings.h"
#include "storage/TextFile.h"

namespace {

// Remembers the orientation the page had when the receipt's texts were drawn.
class OrientationSurface : public RecordingSurface
{
public:
    // Records the orientation only for non-empty text, so blank texts drawn after a rotation
    // cannot overwrite what the visible texts were drawn in.
    void printText(const QString &text) override
    {
        if (!text.isEmpty())
            drawnIn = orientation();
        RecordingSurface::printText(text);
    }
    Orientation drawnIn = Orientation::Portrait;
};

// Millimetres; positions here are compared to three decimals.
constexpr double Tolerance = 0.001;

} // namespace

class TestReceipt : public QObject
{
    Q_OBJECT

private slots:
    void placesOfTitleAndCopy_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<bool>("copy");
        QTest::addColumn<QString>("vertical");
        QTest::newRow("plain") << false << true << QStringLiteral("0");
        QTest::newRow("reduced") << true << true << QStringLiteral("0");
        QTest::newRow("no copy") << false << false << QStringLiteral("0");
        QTest::newRow("moved down") << false << true << QStringLiteral("2");
    }
    void placesOfTitleAndCopy()
    {
        QFETCH(bool, reduced);
        QFETCH(bool, copy);
        QFETCH(QString, vertical);
        ReceiptDocument receipt = SampleReceipt();
        receipt.Reduced = reduced;
        ReceiptPrintOptions options;
        options.copy = copy;
        options.verticalAdjust = vertical;
        OrientationSurface surface;
        PrintReceipt(surface, receipt, options);

        // Scale applied to the reduced receipt; plain receipts use 1.
        const double z = reduced ? 0.7070707 : 1.0;
        // Worked for plain with vertical "0": ox = 10 - 4.234 = 5.766 and oy = -2.117. The title
        // then lands at 5.766 + 84.667 = 90.433 and -2.117 + 27.517 = 25.400, the absolute values
        // checked below.
        const double ox = 10 * z - 4.234;
        const double oy = vertical.toDouble() - 2.117;
        const RecordingSurface::Item *title = surface.findText(QStringLiteral("領　収　証"));
        QVERIFY(title);
        QVERIFY(qAbs(title->x - (ox + 84.667 * z)) < Tolerance);
        QVERIFY(qAbs(title->y - (oy + 27.517 * z)) < Tolerance);
        QVERIFY(qAbs(title->fontSize - 14.25 * z) < Tolerance);
        if (!reduced && vertical == QStringLiteral("0")) {
            QVERIFY(qAbs(title->x - 90.433) < Tolerance);
            QVERIFY(qAbs(title->y - 25.400) < Tolerance);
        }
        const RecordingSurface::Item *copyTitle = surface.findText(QStringLiteral("領　収　証（控）"));
        QCOMPARE(copyTitle != nullptr, copy);
        if (copy) {
            QVERIFY(qAbs(copyTitle->x - title->x) < Tolerance);
            // The copy is drawn one half-page below the receipt: 148.5 mm, half of 297, on plain
            // paper, and 105 mm, half of 210, when reduced.
            QVERIFY(qAbs(copyTitle->y - title->y - (reduced ? 105.0 : 148.5)) < Tolerance);
            // The plain title is found only once, so the copy half carries only the （控） title.
            QCOMPARE(surface.findText(QStringLiteral("領　収　証"), 1), nullptr);
        }
        // Reduced receipts draw their text on a landscape page, and the surface is back in
        // portrait once PrintReceipt returns.
        QCOMPARE(surface.drawnIn == PageSurface::Orientation::Landscape, reduced);
        QCOMPARE(surface.orientation(), PageSurface::Orientation::Portrait);
        QCOMPARE(surface.pageCount(), 1);
    }

    // Labels and issuer lines in the receipt colour, customer lines black, the name with its honorific,
    // the telephone line left out when the settings say so.
    void partiesAndColours()
    {
        ReceiptPrintOptions options;
        options.colour = QColor(0, 128, 0);
        options.suppressTelephone = true;
        options.copy = false;
        RecordingSurface surface;
        PrintReceipt(surface, SampleReceipt(), options);
        const RecordingSurface::Item *name = surface.findText(QStringLiteral("山田商店 御中"));
        QVERIFY(name);
        QCOMPARE(name->colour, QColor(Qt::black));
        // 5.766 is the plain x origin from 10 - 4.234, so the name starts 27.517 mm into the form.
        QVERIFY(qAbs(name->x - (5.766 + 27.517)) < Tolerance);
        QVERIFY(qAbs(name->fontSize - 11.25) < Tolerance);
        QCOMPARE(surface.findText(QStringLiteral("TEL 03-1234-5678")), nullptr);
        QCOMPARE(surface.findText(QStringLiteral("Qavo商会"))->colour, QColor(0, 128, 0));
        QCOMPARE(surface.findText(QStringLiteral("上記正に領収いたしました"))->colour, QColor(0, 128, 0));
        QVERIFY(surface.findText(QStringLiteral("10%対象")));
        QVERIFY(surface.findText(QStringLiteral("★")));
        // Rules: the receipt's ten rules, the totals box, three row and three column rules, all in the receipt colour.
        int rules = 0;
        for (const RecordingSurface::Item &item : surface.items()) {
            if (item.kind == RecordingSurface::Item::Kind::Line || item.kind == RecordingSurface::Item::Kind::Box) {
                ++rules;
                QCOMPARE(item.colour, QColor(0, 128, 0));
            }
        }
        // 17 rules in all: ten on the receipt, one totals box, three row rules and three column
        // rules. Each of them must carry the receipt colour, not black.
        QCOMPARE(rules, 10 + 1 + 3 + 3);
    }

    void amountLineCentred()
    {
        for (bool reduced : {false, true}) {
            ReceiptDocument receipt = SampleReceipt();
            receipt.Reduced = reduced;
            RecordingSurface surface;
            PrintReceipt(surface, receipt, ReceiptPrintOptions{});
            const RecordingSurface::Item *line = surface.findText(QStringLiteral("金12,345也"));
            QVERIFY(line);
            const double z = ReceiptZoom(reduced);
            const double ox = 10 * z - 4.234;
            // Centred: the midpoint of the drawn text must equal the midpoint of the span from
            // 52.917 to 148.431 mm, scaled by z and shifted by ox.
            QVERIFY(qAbs((line->x + line->x2) / 2 - (ox + z * (52.917 + 148.431) / 2)) < Tolerance);
            QVERIFY(qAbs(line->y - (-2.117 + 71.173 * z)) < Tolerance);
            QVERIFY(qAbs(line->fontSize - 24 * z) < Tolerance);
            QCOMPARE(line->colour, QColor(Qt::black));
        }
    }

    // All three rows print; short gross texts enlarge them; an empty gross prints the yen mark and "-".
    void totalsRows()
    {
        ReceiptDocument receipt = SampleReceipt();
        ReceiptPrintOptions options;
        options.copy = false;
        RecordingSurface surface;
        PrintReceipt(surface, receipt, options);
        const RecordingSurface::Item *base = surface.findText(QStringLiteral("    11,223"));
        QVERIFY(base);
        QVERIFY(qAbs(base->fontSize - 12.6) < Tolerance);
        QVERIFY(qAbs(base->x - (5.766 + 39.158)) < Tolerance);
        // Expected y = -2.117 + 104.775 + 1.5 - 0.8 = 103.358 mm at the normal 12.6 pt size.
        QVERIFY(qAbs(base->y - (-2.117 + 104.775 + 1.5 - 0.8)) < Tolerance);
        QVERIFY(surface.findText(QStringLiteral("   ¥12,345-")));
        // An empty reduced-rate gross still prints, as the yen mark and a dash padded to the
        // column width.
        QVERIFY(surface.findText(QStringLiteral("         ¥-"))); // the empty reduced-rate gross

        receipt.Totals[2].Gross = QStringLiteral("12345678");
        RecordingSurface wide;
        PrintReceipt(wide, receipt, options);
        const RecordingSurface::Item *gross = wide.findText(QStringLiteral("   ¥12,345,678-"));
        QVERIFY(gross);
        // A gross too long for 12.6 pt drops to 9 pt, and its y = -2.117 + 115.358 + 1.5 = 114.741
        // mm loses the 0.8 mm raise.
        QVERIFY(qAbs(gross->fontSize - 9.0) < Tolerance);
        QVERIFY(qAbs(gross->y - (-2.117 + 115.358 + 1.5)) < Tolerance);
    }

    void sealScaledWithReceipt()
    {
        QImage seal(76, 76, QImage::Format_RGB32); // 20.1 mm at 96 dpi
        seal.fill(Qt::red);
        ReceiptDocument receipt = SampleReceipt();
        receipt.Reduced = true;
        ReceiptPrintOptions options;
        options.copy = false;
        SetReceiptSeal(options, seal);
        QVERIFY(options.sealShown);
        const double w = PageSurface::pictureWidthMm(seal);
        // SetReceiptSeal places the seal so that its right edge sits at 122.767 + 51.065 = 173.832
        // mm and its bottom at 119.327 + 4.233 = 123.56 mm, whatever the picture's width.
        QVERIFY(qAbs(options.sealLeft - (122.767 + 51.065 - w)) < Tolerance);
        QVERIFY(qAbs(options.sealTop - (119.327 + 4.233 - w)) < Tolerance);
        RecordingSurface surface;
        PrintReceipt(surface, receipt, options);
        const double z = ReceiptZoom(true);
        const RecordingSurface::Item *picture = nullptr;
        for (const RecordingSurface::Item &item : surface.items())
            if (item.kind == RecordingSurface::Item::Kind::Picture)
                picture = &item;
        QVERIFY(picture);
        // The seal position is scaled by z but shifted by -4.234 only, without the 10 * z part of
        // the text origin. Its drawn width is scaled by z too.
        QVERIFY(qAbs(picture->x - (-4.234 + options.sealLeft * z)) < Tolerance);
        QVERIFY(qAbs(picture->x2 - picture->x - w * z) < Tolerance);
    }

    void handOverFromSlip_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("proviso");
        QTest::newRow("blank") << 0 << QString();
        QTest::newRow("first product") << 1 << QStringLiteral("りんご");
        QTest::newRow("number") << 2 << QStringLiteral("000123");
        QTest::newRow("number and date") << 3 << QStringLiteral("000123 2024/05/01");
        // Index -1 reports provisoSet false, and the test then restores the earlier proviso, so
        // "(unchanged)" is expected.
        QTest::newRow("nothing selected") << -1 << QStringLiteral("(unchanged)");
    }
    void handOverFromSlip()
    {
        QFETCH(int, index);
        QFETCH(QString, proviso);
        SlipDocument slip;
        slip.SlipNumber = QStringLiteral("000123");
        slip.SlipDate = QStringLiteral("2024/05/01");
        slip.Honorific = QStringLiteral("殿");
        slip.Party[3] = QStringLiteral("山田商店");
        slip.row(0).ProductName = QStringLiteral("りんご");
        slip.totals(2) = {QStringLiteral("1000000"), QStringLiteral("0"), QStringLiteral("1234567.6")};
        const SlipReceiptHandOver h = ReceiptFromSlip(slip, index);
        ReceiptDocument receipt;
        receipt.Proviso = QStringLiteral("(unchanged)");
        const QString kept = receipt.Proviso;
        ApplyHandOver(receipt, h.fields);
        if (!h.provisoSet)
            receipt.Proviso = kept;
        QCOMPARE(receipt.Proviso, proviso);
        // The gross 1234567.6 is rounded to the nearest yen and grouped in threes, giving
        // 1,234,568.
        QCOMPARE(receipt.Amount, QStringLiteral("1,234,568"));
        QCOMPARE(receipt.Date, QStringLiteral("2024/05/01"));
        QCOMPARE(receipt.Honorific, QStringLiteral("殿"));
        QCOMPARE(receipt.Party[3], QStringLiteral("山田商店"));
        QCOMPARE(receipt.Totals[2].Base, QStringLiteral("1000000"));
        // A zero amount produces an empty amount text.
        QCOMPARE(ReceiptAmountText(QStringLiteral("0")), QString());
    }

    void handOverFromInvoice()
    {
        SetToday(QDate(2024, 11, 5));
        InvoiceReceiptSource invoice;
        invoice.Party[3] = QStringLiteral("山田商店");
        invoice.Honorific = QStringLiteral("御中");
        invoice.GrossTotal = QStringLiteral("1000000");
        invoice.ClosingMonth = QStringLiteral("10月");
        invoice.Totals[2] = {QStringLiteral("909091"), QStringLiteral("90909"), QStringLiteral("1000000")};
        const ReceiptHandOver h = ReceiptFromInvoice(invoice);
        QCOMPARE(h.Amount, QStringLiteral("1,000,000"));
        // The proviso is the closing month followed by 締分, and the date is the pinned today in
        // yyyy/MM/dd form.
        QCOMPARE(h.Proviso, QStringLiteral("10月締分"));
        QCOMPARE(h.Date, QStringLiteral("2024/11/05"));
        QCOMPARE(h.Honorific, QStringLiteral("御中"));
        QCOMPARE(h.Totals[2].Tax, QStringLiteral("90909"));
        // Unpins today so later tests see the real clock.
        SetToday(QDate());
        // A white first colour falls back to the second argument, while any other first colour
        // shown here is kept.
        QCOMPARE(ReceiptColour(0xFFFFFF, 0x606060), 0x606060u);
        QCOMPARE(ReceiptColour(0xC00000, 0x606060), 0xC00000u);
    }

    void settingsFile()
    {
        const QString path = ReceiptSettingsPath(QDir::home().path());
        ReceiptSettings missing;
        // A missing file reads as false and leaves every field at its default.
        QVERIFY(!ReadReceiptSettings(path, missing));
        QCOMPARE(missing, ReceiptSettings{});

        const ReceiptSettings written{QStringLiteral("金"), QStringLiteral("也"), true};
        QVERIFY(WriteReceiptSettings(path, written));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Twelve CRLF-terminated lines: the prefix, the suffix, the flag written as 1, then nine
        // empty lines.
        QCOMPARE(file.readAll(), QByteArray("\x8b\xe0\r\n\x96\xe7\r\n" "1\r\n") + QByteArray("\r\n").repeated(9));
        ReceiptSettings read;
        QVERIFY(ReadReceiptSettings(path, read));
        QCOMPARE(read, written);

        // A shorter file fills what it has.
        QVERIFY(WriteTextLines(path, {QStringLiteral("金")}));
        ReceiptSettings shortRead;
        QVERIFY(ReadReceiptSettings(path, shortRead));
        QCOMPARE(shortRead.Prefix, QStringLiteral("金"));
        QCOMPARE(shortRead.Suffix, QStringLiteral("-"));
        QVERIFY(!shortRead.Reduced);
    }
};

PELMO_TEST_MAIN(TestReceipt)
#include "tst_receipt.moc"
