#include "TestHome.h"

#include "print/forms/InvoicePrinter.h"
#include "print/surfaces/RecordingSurface.h"
#include "print/forms/SlipNumberFormat.h"

using namespace Qt::StringLiterals;

// The invoice printout on the recording surface: frame, amounts, breakdown, message and the detail list
// with its pagination.
class TestInvoicePrint : public QObject
{
    Q_OBJECT

private slots:
    // With both adjustments 0 the band and the billed amount stand where the form puts them.
    void firstSheet()
    {
        CombinedInvoice inv = invoiceWithRows(3);
        inv.Amounts = {u"0"_s, u"12000"_s, u"960"_s, u"1234"_s};
        RecordingSurface s;
        PrintInvoice(s, inv, InvoicePrintOptions{});
        QVERIFY(s.ended());
        QCOMPARE(s.pageCount(), 1);
        const RecordingSurface::Item *band = firstOf(s, RecordingSurface::Item::Kind::FilledBox);
        QVERIFY(band);
        QCOMPARE_mm(band->x, 22.283);
        QCOMPARE_mm(band->y, 60.177);
        QCOMPARE_mm(band->x2, 184.099);
        QCOMPARE_mm(band->y2, 67.233);
        const RecordingSurface::Item *billed = s.findText(QString(18, u' ') + u"1,234"_s);
        QVERIFY(billed);
        QCOMPARE_mm(billed->x, 124.883);
        QCOMPARE_mm(billed->y, 69.333);
        QCOMPARE(billed->fontSize, 12.6);
        QVERIFY(s.findText(QString(13, u' ') + u"0"_s));
        QVERIFY(s.findText(u"("_s + QString(10, u' ') + u"960)"_s));
        // The title comes with the list's page header; the customer name carries the honorific.
        QVERIFY(s.findText(u"ご請求書"_s));
        QVERIFY(s.findText(u"山田商店 御中"_s));
        QVERIFY(s.findText(u"1 頁"_s));
    }

    void breakdownScale_data()
    {
        QTest::addColumn<QString>("gross");
        QTest::addColumn<double>("size");
        QTest::addColumn<QString>("grossText");
        QTest::newRow("short: enlarged") << u"12345"_s << 12.6 << u"   ¥12,345-"_s;
        QTest::newRow("eight characters: 9 pt") << u"12345678"_s << 9.0 << u"   ¥12,345,678-"_s;
    }
    void breakdownScale()
    {
        QFETCH(QString, gross);
        QFETCH(double, size);
        QFETCH(QString, grossText);
        CombinedInvoice inv = invoiceWithRows(0);
        inv.Totals[2] = TotalsRow{u"100"_s, u"8"_s, gross};
        RecordingSurface s;
        PrintInvoice(s, inv, InvoicePrintOptions{});
        const RecordingSurface::Item *item = s.findText(grossText);
        QVERIFY(item);
        QCOMPARE(item->fontSize, size);
        QCOMPARE_mm(item->x, 124.883 - 4.234);
        QCOMPARE_mm(item->y, 93.133 - 2.117 + 1.5 - (size > 9 ? 0.8 : 0.0));
        // Every figure of the breakdown stands inside its row: under the row's rule and above the next
        // rule, the box's bottom for the 合計 row.
        const std::array<double, 4> rules{82.550, 87.842, 93.133, 98.425};
        QList<const RecordingSurface::Item *> figures;
        for (const RecordingSurface::Item &t : s.items()) {
            const bool column = qAbs(t.x - (78.317 - 4.234)) < 0.002 || qAbs(t.x - (103.717 - 4.234)) < 0.002 ||
                                qAbs(t.x - (124.883 - 4.234)) < 0.002;
            if (t.kind == RecordingSurface::Item::Kind::Text && column && t.y > rules[0] - 2.117 - 0.002 &&
                t.y < rules[3] - 2.117)
                figures << &t;
        }
        QCOMPARE(figures.size(), 9); // base, tax and gross of three rows, in row order
        for (qsizetype k = 0; k < figures.size(); ++k) {
            const std::size_t row = static_cast<std::size_t>(k / 3);
            QVERIFY2(figures[k]->y >= rules[row] - 2.117 && figures[k]->y2 <= rules[row + 1] - 2.117,
                     qPrintable(figures[k]->text));
        }
    }

    // A figure wider than its column of the detail list is printed whole in a smaller type, ending where
    // the column's figures end and centred on its line.
    void wideListFigures_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("printed");
        QTest::newRow("quantity 1,234,567") << 4 << u"1234567"_s << u"1,234,567"_s;
        QTest::newRow("quantity 1,000,000,000") << 4 << u"1000000000"_s << u"1,000,000,000"_s;
        QTest::newRow("unit price") << 5 << u"123456789012"_s << u"123,456,789,012"_s;
        QTest::newRow("amount") << 6 << u"12345678901234.5"_s << u"12,345,678,901,234.5"_s;
        QTest::newRow("slip total") << 7 << u"1234567890123"_s << u"1,234,567,890,123"_s;
    }
    void wideListFigures()
    {
        QFETCH(int, column);
        QFETCH(QString, value);
        QFETCH(QString, printed);
        static constexpr std::array<int, 8> widths{0, 0, 0, 0, 8, 11, 11, 12};
        static constexpr std::array<double, 8> ruleLeft{0, 0, 0, 0, 111.517, 126.517, 146.517, 166.517};
        const std::size_t c = static_cast<std::size_t>(column);
        CombinedInvoice inv = invoiceWithRows(0);
        InvoiceDetailRow narrow{u"2024/05/01"_s, u"000001"_s, u"品"_s};
        InvoiceDetailRow wide = narrow;
        narrow[c] = u"1"_s;
        wide[c] = value;
        inv.Details = {narrow, wide};
        RecordingSurface s;
        PrintInvoice(s, inv, InvoicePrintOptions{});
        const RecordingSurface::Item *reference = s.findText(RightAligned(u"1"_s, widths[c]));
        const RecordingSurface::Item *item = s.findText(printed);
        QVERIFY(reference && item);
        QCOMPARE(reference->fontSize, 9.0);
        QVERIFY(item->fontSize < 9.0);
        QCOMPARE_mm(item->x2, reference->x2);
        QVERIFY(item->x > ruleLeft[c] - 4.234);
        QCOMPARE_mm((item->y + item->y2) / 2, (reference->y + reference->y2) / 2 + 4.0);
    }

    // 39 rows fill one sheet; 40 continue on a second; 79 on a third. "　次　　頁　へ" stands at the foot of
    // every full sheet followed by another, "　以　　上" after the last row.
    void pagination_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("sheets");
        QTest::addColumn<int>("endPage");
        QTest::addColumn<double>("endY");
        QTest::newRow("39") << 39 << 1 << 0 << 261.0;
        QTest::newRow("40") << 40 << 2 << 1 << 109.0;
        QTest::newRow("79") << 79 << 3 << 2 << 109.0;
        QTest::newRow("none") << 0 << 1 << 0 << 105.0;
    }
    void pagination()
    {
        QFETCH(int, rows);
        QFETCH(int, sheets);
        QFETCH(int, endPage);
        QFETCH(double, endY);
        RecordingSurface s;
        PrintInvoice(s, invoiceWithRows(rows), InvoicePrintOptions{});
        QCOMPARE(s.pageCount(), sheets);
        const RecordingSurface::Item *end = s.findText(u"　以　　上"_s);
        QVERIFY(end);
        QCOMPARE(end->page, endPage);
        QCOMPARE_mm(end->y, endY - 2.117);
        QCOMPARE_mm(end->x, 67.517 - 4.234);
        for (int p = 0; p < sheets; ++p) {
            const RecordingSurface::Item *number = s.findText(QString::number(p + 1) + u" 頁"_s);
            QVERIFY(number);
            QCOMPARE(number->page, p);
            QCOMPARE_mm(number->x, 180.0);
            const RecordingSurface::Item *next = s.findText(u"　次　　頁　へ"_s, p);
            QCOMPARE(next != nullptr, p + 1 < sheets);
            if (next) {
                QCOMPARE(next->page, p);
                QCOMPARE_mm(next->y, 261.0 - 2.117);
            }
        }
        if (rows >= 40) {
            // Row 40 opens the second sheet on line 0.
            const RecordingSurface::Item *row40 = s.findText(u"品40"_s);
            QVERIFY(row40);
            QCOMPARE(row40->page, 1);
            QCOMPARE_mm(row40->y, 105.0 - 2.117);
        }
        // Each sheet has its frame (width 5), six column rules (3) and 39 dotted row rules (1).
        int dotted = 0;
        for (const RecordingSurface::Item &item : s.items())
            if (item.kind == RecordingSurface::Item::Kind::Line && item.style == PageSurface::LineStyle::Dot) {
                QCOMPARE(item.drawWidth, 1);
                ++dotted;
            }
        QCOMPARE(dotted, 39 * sheets);
    }

    // The second copy starts a new sheet, its title carries "（控）" and its pages count from 1 again.
    void secondCopy()
    {
        InvoicePrintOptions options;
        options.secondCopy = true;
        RecordingSurface s;
        PrintInvoice(s, invoiceWithRows(40), options);
        QCOMPARE(s.pageCount(), 4);
        const RecordingSurface::Item *title = s.findText(u"ご請求書（控）"_s);
        QVERIFY(title);
        QCOMPARE(title->page, 2);
        QCOMPARE(s.findText(u"ご請求書（控）"_s, 1)->page, 3);
        QCOMPARE(s.findText(u"1 頁"_s, 1)->page, 2);
    }

    // Numbers of the list in their forms; a long name shrinks into its line; the message fits 18 mm.
    void listFormsAndShrinking()
    {
        CombinedInvoice inv = invoiceWithRows(0);
        inv.Details = {InvoiceDetailRow{u"2024/05/01"_s, u"000001"_s, u"とても長い商品名がここに入ります（特大サイズ）"_s, u"※"_s,
                                        u"2"_s, u"1500"_s, u"1.5"_s, u"3000.4"_s}};
        QStringList lines;
        for (int i = 0; i < 10; ++i)
            lines << u"メッセージ"_s + QString::number(i);
        inv.Message = lines.join(u"\r\n"_s);
        RecordingSurface s;
        PrintInvoice(s, inv, InvoicePrintOptions{});
        QVERIFY(s.findText(QString(7, u' ') + u"2"_s));
        QVERIFY(s.findText(QString(6, u' ') + u"1,500"_s));
        QVERIFY(s.findText(QString(8, u' ') + u"1.5"_s));
        QVERIFY(s.findText(QString(7, u' ') + u"3,000"_s));
        const RecordingSurface::Item *name = s.findText(inv.Details[0][2]);
        QVERIFY(name);
        QVERIFY(name->fontSize < 9.0);
        QVERIFY(name->x2 - name->x <= 38.01);
        QVERIFY(name->y > 105.0 - 2.117);
        const RecordingSurface::Item *first = s.findText(u"メッセージ0"_s);
        const RecordingSurface::Item *last = s.findText(u"メッセージ9"_s);
        QVERIFY(first && last);
        QCOMPARE_mm(first->y, 267.0 - 2.117);
        QVERIFY(last->y2 - first->y <= 18.01);
    }

    // White rules: the band is white, the captions on it and every rule print in the substitute colour.
    void whiteRules()
    {
        InvoicePrintOptions options;
        options.ruleColour = Qt::white;
        options.whiteRuleTextColor = QColor(0x60, 0x60, 0x60);
        RecordingSurface s;
        PrintInvoice(s, invoiceWithRows(1), options);
        QCOMPARE(firstOf(s, RecordingSurface::Item::Kind::FilledBox)->colour, QColor(Qt::white));
        QCOMPARE(s.findText(u"繰越額"_s)->colour, options.whiteRuleTextColor);
        for (const RecordingSurface::Item &item : s.items())
            if (item.kind == RecordingSurface::Item::Kind::Line || item.kind == RecordingSurface::Item::Kind::Box)
                QCOMPARE(item.colour, options.whiteRuleTextColor);
    }

    // The seal stands beside the issuer lines: right edge on theirs, bottom on the last line's bottom.
    void sealBesideIssuer()
    {
        InvoicePrintOptions options;
        QImage seal(76, 57, QImage::Format_RGB32); // 20.1 x 15.1 mm
        seal.fill(Qt::red);
        SetInvoiceSeal(options, seal);
        QCOMPARE_mm(options.sealLeft + PageSurface::pictureWidthMm(seal), 114.300 + 51.065);
        RecordingSurface s;
        PrintInvoice(s, invoiceWithRows(1), options);
        const RecordingSurface::Item *picture = firstOf(s, RecordingSurface::Item::Kind::Picture);
        QVERIFY(picture);
        QCOMPARE_mm(picture->x, options.sealLeft - 4.234);
        QCOMPARE_mm(picture->y, options.sealTop - 2.117);
        QVERIFY(picture->y2 > 54.769 - 2.117); // reaches down to the last issuer line
    }

private:
    static void QCOMPARE_mm(double actual, double expected)
    {
        QVERIFY2(qAbs(actual - expected) < 0.002, qPrintable(u"%1 != %2"_s.arg(actual).arg(expected)));
    }

    static const RecordingSurface::Item *firstOf(const RecordingSurface &s, RecordingSurface::Item::Kind kind)
    {
        for (const RecordingSurface::Item &item : s.items())
            if (item.kind == kind)
                return &item;
        return nullptr;
    }

    static CombinedInvoice invoiceWithRows(int n)
    {
        CombinedInvoice inv;
        inv.Month = u"10月"_s;
        inv.Party[0] = u"123-4567"_s;
        inv.Party[3] = u"山田商店"_s;
        inv.Honorific = u"御中"_s;
        inv.Party[8] = u"Qavo商会"_s;
        inv.Amounts = {u"5000"_s, u"12000"_s, u"960"_s, u"17000"_s};
        inv.Totals = {TotalsRow{u"10000"_s, u"1000"_s, u"11000"_s}, TotalsRow{u"1000"_s, u"80"_s, u"1080"_s},
                      TotalsRow{u"11000"_s, u"1080"_s, u"12080"_s}};
        for (int i = 1; i <= n; ++i)
            inv.Details.append(InvoiceDetailRow{u"2019/10/01"_s, u"000001"_s, u"品"_s + QString::number(i), u"　"_s,
                                                u"1"_s, u"100"_s, u"100"_s, QString()});
        return inv;
    }
};

PELMO_TEST_MAIN(TestInvoicePrint)
#include "tst_invoice_print.moc"
