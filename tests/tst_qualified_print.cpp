#include "PrintFixture.h"
#include "TestHome.h"

#include "invoice/CombinedInvoice.h"
#include "print/forms/InvoicePrinter.h"
#include "print/forms/ReceiptPrinter.h"
#include "print/surfaces/RecordingSurface.h"
#include "print/forms/SlipPrintOptions.h"
#include "print/forms/SlipPrinter.h"
#include "receipt/ReceiptDocument.h"

#include <QImage>
#include <QRectF>

// Where the registration number and the revenue stamp box print: beside or under the issuer block of every
// layout and copy, clear of every other text, the seal and the rules, on the page; and nothing of the rest
// moves when they are added.
class TestQualifiedPrint : public QObject
{
    Q_OBJECT

    static constexpr auto Number = u"T7010705000725";

    static QImage seal()
    {
        QImage image(80, 80, QImage::Format_RGB32); // 21 mm square at 96 dots per inch
        image.fill(Qt::red);
        return image;
    }

    static bool isMark(const RecordingSurface::Item &item)
    {
        return item.text.contains(QStringLiteral("登録番号")) || item.text.contains(QString::fromUtf16(Number)) ||
               item.text == QStringLiteral("収入印紙") ||
               (item.kind == RecordingSurface::Item::Kind::Box && item.style == PageSurface::LineStyle::Dot);
    }

    static QList<QRectF> outlines(const RecordingSurface::Item &item)
    {
        using K = RecordingSurface::Item::Kind;
        const QRectF r = QRectF(QPointF(item.x, item.y), QPointF(item.x2, item.y2)).normalized();
        if (item.kind == K::Box) // its four rules, not its inside
            return {QRectF(r.left(), r.top(), r.width(), 0.01), QRectF(r.left(), r.bottom(), r.width(), 0.01),
                    QRectF(r.left(), r.top(), 0.01, r.height()), QRectF(r.right(), r.top(), 0.01, r.height())};
        if (item.kind == K::Line) return {r.adjusted(-0.005, -0.005, 0.005, 0.005)};
        if (item.kind == K::Text && item.text.trimmed().isEmpty()) return {};
        return {r};
    }

    // Every added mark stays on its page and touches nothing else drawn on that page.
    static void verifyClear(const RecordingSurface &s, double pageWidth, double pageHeight, int expectedMarks)
    {
        int marks = 0;
        for (const RecordingSurface::Item &mark : s.items()) {
            if (!isMark(mark)) continue;
            ++marks;
            const QRectF m = QRectF(QPointF(mark.x, mark.y), QPointF(mark.x2, mark.y2)).normalized();
            QVERIFY2(m.left() >= 0 && m.top() >= 0 && m.right() <= pageWidth && m.bottom() <= pageHeight,
                     qPrintable(mark.text));
            for (const RecordingSurface::Item &other : s.items()) {
                if (isMark(other) || other.page != mark.page) continue;
                for (const QRectF &o : outlines(other))
                    QVERIFY2(!m.intersects(o), qPrintable(QStringLiteral("%1 at %2,%3 meets %4 at %5,%6")
                                                              .arg(mark.text).arg(m.left()).arg(m.top())
                                                              .arg(other.text).arg(o.left()).arg(o.top())));
            }
        }
        QCOMPARE(marks, expectedMarks);
    }

    // What is drawn without the marks is exactly what was drawn before they existed.
    static void verifyRestUnchanged(const RecordingSurface &with, const RecordingSurface &without)
    {
        QList<RecordingSurface::Item> rest;
        for (const RecordingSurface::Item &item : with.items())
            if (!isMark(item)) rest << item;
        QCOMPARE(rest.size(), without.items().size());
        for (int i = 0; i < rest.size(); ++i) {
            QCOMPARE(rest[i].text, without.items()[i].text);
            QCOMPARE(rest[i].x, without.items()[i].x);
            QCOMPARE(rest[i].y, without.items()[i].y);
        }
    }

private slots:
    void slip_data()
    {
        QTest::addColumn<RowLayout>("layout");
        QTest::newRow("half sheet") << RowLayout::HalfSheet7;
        QTest::newRow("third sheet") << RowLayout::ThirdSheet7;
        QTest::newRow("full sheet") << RowLayout::FullSheet28;
    }
    void slip()
    {
        QFETCH(RowLayout, layout);
        const SlipDocument doc = SampleSlip(layout, QStringLiteral("2026/12/13"));
        SlipPrintOptions options;
        options.copies = {true, true, true};
        options.printLineNumbers = true;
        SetSlipSeal(options, seal());
        QVERIFY(options.sealShown);
        RecordingSurface without;
        PrintSlip(without, doc, options);
        options.registrationNumber = QString::fromUtf16(Number);
        RecordingSurface with;
        PrintSlip(with, doc, options);
        verifyClear(with, 210, 297, 2 * 4); // two lines on each of the four copies
        verifyRestUnchanged(with, without);
        // Right of the issuer lines, its last line level with the last issuer line.
        const RecordingSurface::Item *number = with.findText(QString::fromUtf16(Number));
        const RecordingSurface::Item *issuer = with.findText(doc.Party[PartyBlock::IssuerName]);
        QVERIFY(number && issuer);
        QVERIFY(number->x > issuer->x + 50.0);
        QVERIFY(qAbs(number->y - issuer->y) < 8.0);
    }

    // A slip titled 領収証 or 納品・領収証 for ¥110,000 (¥100,000 without tax) is a receipt: the dotted box
    // stands on the slip handed over, clear of everything on its page, and on none of its copies.
    void slipRevenueStamp_data()
    {
        QTest::addColumn<RowLayout>("layout");
        QTest::addColumn<QString>("kind");
        QTest::newRow("half sheet, 領収証") << RowLayout::HalfSheet7 << QStringLiteral("領収証");
        QTest::newRow("third sheet, 納品・領収証") << RowLayout::ThirdSheet7 << QStringLiteral("納品・領収証");
        QTest::newRow("full sheet, 納品・領収証") << RowLayout::FullSheet28 << QStringLiteral("納品・領収証");
    }
    void slipRevenueStamp()
    {
        QFETCH(RowLayout, layout);
        QFETCH(QString, kind);
        SlipDocument doc = SampleSlip(layout, QStringLiteral("2026/12/13"));
        doc.SlipKind = kind;
        doc.totals(2) = {QStringLiteral("100000"), QStringLiteral("10000"), QStringLiteral("110000")};
        SlipPrintOptions options;
        options.copies = {true, true, true};
        options.registrationNumber = QString::fromUtf16(Number);
        SetSlipSeal(options, seal());
        RecordingSurface with;
        PrintSlip(with, doc, options);
        verifyClear(with, 210, 297, 2 * 4 + 2); // the number on all four copies, the box once
        const RecordingSurface::Item *caption = with.findText(QStringLiteral("収入印紙"));
        QVERIFY(caption);
        QCOMPARE(caption->page, 0);
        QVERIFY(caption->y2 < (layout == RowLayout::ThirdSheet7 ? 99.0 : 148.5));
        // Between the issuer lines and the table's right edge, above the registration number beside them.
        const RecordingSurface::Item *box = nullptr;
        for (const RecordingSurface::Item &item : with.items())
            if (item.kind == RecordingSurface::Item::Kind::Box && item.style == PageSurface::LineStyle::Dot)
                box = &item;
        const RecordingSurface::Item *number = with.findText(QStringLiteral("登録番号"));
        QVERIFY(box && number);
        QVERIFY(box->x > 11 + 99.483 + 51.065 && box->x2 <= 11 + 173.517);
        QVERIFY(box->y2 < number->y);
        QVERIFY(box->y2 - box->y > 12.0); // room for a stamp, also on the compressed third sheet
        // A slip of another kind, or under the threshold, prints none.
        for (const auto &[otherKind, gross] : {std::pair{QStringLiteral("納品書"), QStringLiteral("110000")},
                                               std::pair{kind, QStringLiteral("54999")}}) {
            doc.SlipKind = otherKind;
            doc.totals(2) = {QStringLiteral("49999"), QStringLiteral("5000"), gross};
            RecordingSurface plain;
            PrintSlip(plain, doc, options);
            QVERIFY(!plain.findText(QStringLiteral("収入印紙")));
        }
    }

    void invoiceFirstSheet()
    {
        CombinedInvoice inv;
        inv.Party = SampleSlip(RowLayout::HalfSheet7).Party;
        inv.Amounts = {QStringLiteral("0"), QStringLiteral("38000"), QStringLiteral("3000"), QStringLiteral("38000")};
        inv.Details << InvoiceDetailRow{QStringLiteral("2026/12/13"), QStringLiteral("000123"), QStringLiteral("商品1"),
                                        QString(), QStringLiteral("1"), QStringLiteral("1250"), QStringLiteral("1250"),
                                        QStringLiteral("38000")};
        InvoicePrintOptions options;
        options.secondCopy = true;
        SetInvoiceSeal(options, seal());
        RecordingSurface without;
        PrintInvoice(without, inv, options);
        options.registrationNumber = QString::fromUtf16(Number);
        RecordingSurface with;
        PrintInvoice(with, inv, options);
        verifyClear(with, 210, 297, 2 * 2); // on the first sheet of both copies
        verifyRestUnchanged(with, without);
        // Only on the sheets that carry the issuer block.
        QList<int> issuerPages, markPages;
        for (const RecordingSurface::Item &item : with.items()) {
            if (item.text == inv.Party[PartyBlock::IssuerName]) issuerPages << item.page;
            if (item.text == QString::fromUtf16(Number)) markPages << item.page;
        }
        QCOMPARE(markPages, issuerPages);
    }

    void receipt_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("plain") << false;
        QTest::newRow("reduced") << true;
    }
    void receipt()
    {
        QFETCH(bool, reduced);
        ReceiptDocument doc;
        doc.Party = SampleSlip(RowLayout::HalfSheet7).Party;
        doc.Amount = QStringLiteral("55,000");
        doc.Proviso = QStringLiteral("お品代として");
        doc.Date = QStringLiteral("2026/12/13");
        doc.Reduced = reduced;
        doc.Totals[0] = {QStringLiteral("50,000"), QStringLiteral("5,000"), QStringLiteral("55,000")};
        doc.Totals[2] = doc.Totals[0];
        ReceiptPrintOptions options;
        options.copy = true;
        SetReceiptSeal(options, seal());
        RecordingSurface without;
        PrintReceipt(without, doc, options);
        options.registrationNumber = QString::fromUtf16(Number);
        options.revenueStampBox = true;
        RecordingSurface with;
        PrintReceipt(with, doc, options);
        // The number line on both copies; the dotted box and its caption on the receipt only, never on its
        // （控）, which needs no stamp.
        verifyClear(with, reduced ? 297 : 210, reduced ? 210 : 297, 2 + 2);
        verifyRestUnchanged(with, without);
        const RecordingSurface::Item *caption = with.findText(QStringLiteral("収入印紙"));
        QVERIFY(caption);
        QVERIFY(caption->y2 < 148.5 * ReceiptZoom(reduced));
        const RecordingSurface::Item *line = with.findText(QStringLiteral("登録番号 ") + QString::fromUtf16(Number));
        QVERIFY(line);
        const RecordingSurface::Item *issuer = with.findText(doc.Party[PartyBlock::IssuerLastLine]);
        QVERIFY(issuer);
        QCOMPARE(line->x, issuer->x);
        QVERIFY(line->y >= issuer->y2);
    }
};

PELMO_TEST_MAIN(TestQualifiedPrint)
#include "tst_qualified_print.moc"
