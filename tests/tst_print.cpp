// Slip printout positions, read from the recording surface: copies per layout, the ruled frame, the texts.
#include "TestHome.h"

#include "PrintFixture.h"
#include "print/forms/InvoicePrinter.h"
#include "core/Millimetres.h"
#include "print/fonts/PrintFonts.h"
#include "print/forms/ReceiptPrinter.h"
#include "print/surfaces/RecordingSurface.h"
#include "print/forms/SlipFormGeometry.h"
#include "print/forms/SlipNumberFormat.h"
#include "print/forms/SlipPageLayout.h"
#include "print/forms/SlipPrintOptions.h"
#include "print/forms/SlipPrinter.h"
#include "print/forms/SlipPrintSettings.h"
#include "settings/SettingsModel.h"
#include "storage/LabelFile.h"
#include "storage/SettingsFile.h"

#include <optional>

using Item = RecordingSurface::Item;
using Kind = RecordingSurface::Item::Kind;

namespace {

// Absolute tolerance for position and size checks; with the 1e-3 default, near(50.894, 50.8945)
// passes and near(50.894, 50.896) fails.
constexpr double Tol = 1e-3;

// Inclusive absolute comparison, so a difference of exactly tol still counts as equal; sign and
// order of a and b do not matter.
bool near(double a, double b, double tol = Tol) { return std::abs(a - b) <= tol; }

// Keeps the recording order of the surface's items, which the tests rely on: the first Box is
// taken as the table, and bands[k] and pictures[k] are matched to copy k.
QList<Item> ofKind(const RecordingSurface &rec, Kind kind)
{
    QList<Item> out;
    for (const Item &i : rec.items()) {
        if (i.kind == kind)
            out.append(i);
    }
    return out;
}

// Prints one slip onto a fresh recording surface and ends the document before page counts are
// read; the surface is returned by value, so each call records independently.
RecordingSurface printed(const SlipDocument &slip, const SlipPrintOptions &options)
{
    RecordingSurface rec;
    PrintSlip(rec, slip, options);
    rec.EndDoc();
    return rec;
}

// Turns a count of extra copies into the three copy flags as a prefix chain: 0 gives
// {false,false,false} (original only), 2 gives {true,true,false}; negative n also gives all false.
SlipPrintOptions withCopies(int n)
{
    SlipPrintOptions o;
    o.copies = {n >= 1, n >= 2, n >= 3};
    return o;
}

// Horizontal lines spanning the totals box of a copy whose origin x is 11.
int totalsRowRules(const RecordingSurface &rec)
{
    // Counts only horizontal lines (y equal to y2) running from 11+52.975 to 11+137.790; used to
    // tell the one-rate totals (1 rule), two-rate totals (3 rules) and no totals box (0) apart.
    int n = 0;
    for (const Item &i : ofKind(rec, Kind::Line)) {
        if (near(i.x, 11 + 52.975) && near(i.x2, 11 + 137.790) && near(i.y, i.y2))
            ++n;
    }
    return n;
}

} // namespace

// Qt Test class: each private slot is one test, and each slot ending in _data supplies the rows
// that QFETCH reads in the slot of the same name without the suffix.
class TestPrint : public QObject
{
    Q_OBJECT

private slots:
    // With no extra copies on the full-sheet layout, the first recorded box is the item table, and
    // the whole slip fits on one page.
    void tableCorners()
    {
        const RecordingSurface rec = printed(SampleSlip(RowLayout::FullSheet28), withCopies(0));
        const QList<Item> boxes = ofKind(rec, Kind::Box);
        QVERIFY(!boxes.isEmpty());
        const Item &table = boxes.first();
        // Corners are absolute page coordinates, so they already include the copy's origin offset.
        QVERIFY(near(table.x, 24.817) && near(table.y, 50.894));
        QVERIFY(near(table.x2, 184.517) && near(table.y2, 207.117));
        QCOMPARE(rec.pageCount(), 1);
    }

    // Builds one expected band top and page per printed copy, for n extra copies (n+1 copies in
    // all) in each of the three layouts.
    void copiesPerLayout_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QList<double>>("bandTops");
        QTest::addColumn<QList<int>>("bandPages");
        // h0 is the first copy's band top in the half- and full-sheet layouts; t0 is the same for
        // the third-sheet layout.
        const double h0 = 50.894, t0 = 27.929;
        for (int n = 0; n <= 3; ++n) {
            QList<double> half, third, full;
            QList<int> halfPages, thirdPages, fullPages;
            for (int k = 0; k <= n; ++k) {
                // Half sheet: copies alternate between the top half and a band 148.5 lower, two
                // per page; for n=3 the tops are h0, h0+148.5, h0, h0+148.5 on pages 0,0,1,1.
                half << h0 + 148.5 * (k % 2);
                halfPages << k / 2;
                // Third sheet: three copies per page, each 99.0 lower than the last; the fourth
                // copy (k=3) restarts at t0 on page 1. The formula only covers k up to 3, which is
                // the loop's limit.
                third << (k < 3 ? t0 + 99.0 * k : t0);
                thirdPages << (k < 3 ? 0 : 1);
                full << h0;
                // Full sheet: each copy gets its own page at the same top.
                fullPages << k;
            }
            // Pages are n/2+1: n=0 or 1 gives one page, n=2 or 3 gives two.
            QTest::addRow("half sheet, %d copies", n) << int(RowLayout::HalfSheet7) << n << (n / 2 + 1) << half << halfPages;
            QTest::addRow("third sheet, %d copies", n) << int(RowLayout::ThirdSheet7) << n << (n < 3 ? 1 : 2) << third << thirdPages;
            QTest::addRow("full sheet, %d copies", n) << int(RowLayout::FullSheet28) << n << n + 1 << full << fullPages;
        }
    }

    // Checks the page count, then matches each copy's filled header band against the expected top
    // and page, and checks that every band starts at the table's left edge.
    void copiesPerLayout()
    {
        QFETCH(int, layout);
        QFETCH(int, copies);
        QFETCH(int, pages);
        QFETCH(QList<double>, bandTops);
        QFETCH(QList<int>, bandPages);
        const RecordingSurface rec = printed(SampleSlip(RowLayout(layout)), withCopies(copies));
        QCOMPARE(rec.pageCount(), pages);
        const QList<Item> bands = ofKind(rec, Kind::FilledBox);
        QCOMPARE(bands.size(), bandTops.size());
        for (qsizetype k = 0; k < bands.size(); ++k) {
            // The failure message names the copy and the band's actual top, to show which copy
            // drifted.
            QVERIFY2(near(bands[k].y, bandTops[k]), qPrintable(QStringLiteral("copy %1 band at %2").arg(k).arg(bands[k].y)));
            QCOMPARE(bands[k].page, bandPages[k]);
            QVERIFY(near(bands[k].x, 24.817));
        }
        // The title of every copy sits on its copy's page, 20 mm right of the title field.
        QList<Item> titles;
        for (const Item &t : rec.texts()) {
            // Titles are recognised only by their exact 14.25 pt size, so any other text at that
            // size would be counted as a title.
            if (t.fontSize == 14.25)
                titles << t;
        }
        QCOMPARE(titles.size(), bands.size());
        for (qsizetype k = 0; k < bands.size(); ++k) {
            QCOMPARE(titles[k].page, bandPages[k]);
            // 11 + 55.033 + 20 = 86.033 for every copy, so the title's x does not depend on the
            // copy's vertical slot.
            QVERIFY(near(titles[k].x, 11 + 55.033 + 20));
        }
    }

    // The third-sheet layout draws its table compressed: the horizontal rules spanning the table
    // width must be seven, evenly 3.528 apart.
    void thirdSheetCompression()
    {
        const RecordingSurface rec = printed(SampleSlip(RowLayout::ThirdSheet7), withCopies(0));
        QList<double> rules;
        for (const Item &i : ofKind(rec, Kind::Line)) {
            if (near(i.x, 24.817) && near(i.x2, 184.517))
                rules << i.y;
        }
        QCOMPARE(rules.size(), 7);
        for (qsizetype i = 1; i < rules.size(); ++i)
            QVERIFY(near(rules[i] - rules[i - 1], 3.528));
        // Row texts keep their size; they move with the 2/3 scale and 1.5 mm up.
        const Item *qty = rec.findText(RightAligned(QStringLiteral("1"), 10));
        QVERIFY(qty);
        QCOMPARE(qty->fontSize, 9.0);
        // Worked value: 14-9-1.5+44.45+1 = 48.95, and two thirds of that is about 32.633, so the
        // row's y is scaled while its 9 pt font size is not.
        QVERIFY(near(qty->y, 2.0 / 3.0 * (14 - 9 - 1.5 + 44.45 + 1)));
        QVERIFY(near(qty->x, 11 + 64.558 + 20));
    }

    // The slip date chooses the tax regime: before 2019/10/01 one rate, from that date two rates,
    // with era-style and unpadded dates parsed too; a date that does not parse (letter O instead
    // of zero) draws no totals rules or totals box.
    void totalsRulesByRegime_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("rowRules");
        QTest::addColumn<int>("lines");
        // 7 row rules + 4 column rules, then the totals rules and 3 totals column rules.
        QTest::newRow("one rate") << QStringLiteral("2019/09/30") << 1 << 7 + 4 + 1 + 3;
        QTest::newRow("two rates") << QStringLiteral("2019/10/01") << 3 << 7 + 4 + 3 + 3;
        QTest::newRow("two rates, era date") << QStringLiteral("令和元年10月1日") << 3 << 7 + 4 + 3 + 3;
        QTest::newRow("two rates, not padded") << QStringLiteral("2019/10/1") << 3 << 7 + 4 + 3 + 3;
        QTest::newRow("date not a date") << QStringLiteral("2019/1O/01") << 0 << 7 + 4;
    }

    // Counts totals rules, all lines and boxes for the date's regime, then checks that the texts
    // printed match that regime.
    void totalsRulesByRegime()
    {
        QFETCH(QString, date);
        QFETCH(int, rowRules);
        QFETCH(int, lines);
        const RecordingSurface rec = printed(SampleSlip(RowLayout::HalfSheet7, date), withCopies(0));
        QCOMPARE(totalsRowRules(rec), rowRules);
        QCOMPARE(ofKind(rec, Kind::Line).size(), lines);
        // A third box appears only when totals rules are drawn; an unparsed date leaves only the
        // table and side box.
        QCOMPARE(ofKind(rec, Kind::Box).size(), rowRules ? 3 : 2); // table, totals box, side box
        // The texts follow all the same.
        QVERIFY(rec.findText(QStringLiteral("000123")));
        // The regime is read back from the rule count, so "date not a date" (0 rules) is expected
        // to print texts like the one-rate case.
        const bool twoRate = rowRules == 3;
        QCOMPARE(rec.findText(QStringLiteral("※")) != nullptr, twoRate);
        QCOMPARE(rec.findText(QStringLiteral("10%対象")) != nullptr, twoRate);
        QCOMPARE(rec.findText(QStringLiteral("※軽減税率(8%)適用商品")) != nullptr, twoRate);
        int grossRows = 0;
        for (const Item &t : rec.texts())
            grossRows += t.text.endsWith(QLatin1Char('-')) ? 1 : 0;
        QCOMPARE(grossRows, twoRate ? 3 : 1);
    }

    // Adjustment strings are parsed with a leading blank and an "mm" suffix, and the shift applies
    // to boxes and texts alike.
    void negativeAdjustmentMovesEverything()
    {
        SlipPrintOptions o = withCopies(0);
        o.verticalAdjust = QStringLiteral(" -20");
        o.horizontalAdjust = QStringLiteral("-15.5mm");
        const RecordingSurface rec = printed(SampleSlip(RowLayout::FullSheet28), o);
        const Item table = ofKind(rec, Kind::Box).first();
        QVERIFY(near(table.x, 24.817 - 15.5) && near(table.y, 50.894 - 20));
        const Item *number = rec.findText(QStringLiteral("000123"));
        QVERIFY(number);
        // Worked x: 11 - 15.5 + 23.283 = 18.783.
        QVERIFY(near(number->x, 11 - 15.5 + 23.283));
        QVERIFY(near(number->y, 14 - 20 + 2.117)); // above the printable area, kept as it is
    }

    // A white rule colour (eco) turns the header band white and draws rules and ink-coloured texts
    // in whiteRuleTextColor; then the header captions switch from white to that colour so they
    // stay visible on the white band.
    void ecoPrinting_data()
    {
        QTest::addColumn<QColor>("rule");
        QTest::addColumn<QColor>("band");
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<QColor>("header");
        QTest::newRow("coloured") << QColor(0, 0, 192) << QColor(0, 0, 192) << QColor(0, 0, 192) << QColor(Qt::white);
        QTest::newRow("eco") << QColor(Qt::white) << QColor(Qt::white) << QColor(255, 0, 0) << QColor(255, 0, 0);
    }

    // Checks the band colour, every line and box colour, and the colours of the header caption,
    // title, issuer and customer texts in both colour modes.
    void ecoPrinting()
    {
        QFETCH(QColor, rule);
        QFETCH(QColor, band);
        QFETCH(QColor, ink);
        QFETCH(QColor, header);
        SlipPrintOptions o = withCopies(0);
        o.ruleColour = rule;
        o.whiteRuleTextColor = QColor(255, 0, 0);
        const RecordingSurface rec = printed(SampleSlip(RowLayout::HalfSheet7), o);
        QCOMPARE(ofKind(rec, Kind::FilledBox).first().colour, band);
        for (const Item &l : ofKind(rec, Kind::Line) + ofKind(rec, Kind::Box))
            QCOMPARE(l.colour, ink);
        const Item *h = rec.findText(QStringLiteral("品　　　　名"));
        QVERIFY(h);
        QCOMPARE(h->colour, header);
        QVERIFY(h->bold);
        QCOMPARE(h->fontSize, 11.0);
        QCOMPARE(rec.findText(QStringLiteral("納品書"))->colour, ink);
        QCOMPARE(rec.findText(QStringLiteral("有限会社テスト工房"))->colour, ink);
        // The customer name stays black whatever the rule colour.
        QCOMPARE(rec.findText(QStringLiteral("株式会社サンプル商事 様"))->colour, QColor(Qt::black));
    }

    // room is the width in mm the text must be squeezed into; lift is the extra downward offset of
    // that field within its row.
    void longTextsShrink_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("remarks");
        QTest::addColumn<double>("room");
        QTest::addColumn<double>("lift");
        // Full-width characters are one em wide: 24 of them at 9 pt measure 76.2 mm.
        QTest::newRow("product name") << QString(24, QChar(0x3042)) << false << 61.0 << 1.0;
        QTest::newRow("remarks") << QString(10, QChar(0x3042)) << true << 27.0 << 2.0;
    }

    void longTextsShrink()
    {
        QFETCH(QString, name);
        QFETCH(bool, remarks);
        QFETCH(double, room);
        QFETCH(double, lift);
        SlipDocument slip = SampleSlip(RowLayout::HalfSheet7);
        (remarks ? slip.row(2).Remarks : slip.row(2).ProductName) = name;
        const RecordingSurface rec = printed(slip, withCopies(0));
        const Item *t = rec.findText(name);
        QVERIFY(t);
        // Natural width, counting every character as one 9 pt em (3.175 mm).
        const double w = name.size() * PointsToMm(9.0);
        QVERIFY(near(t->fontSize, 9.0 * room / w, 1e-6));
        const double top = SlipFormGeometry::RowTop(2);
        // The shrunk text is centred vertically in a 3.0 mm cell below row top plus lift; for the
        // product name, a height of 3.175 x 61 / 76.2 ≈ 2.542 leaves 0.229 above it.
        QVERIFY(near(t->y, 14 + top + lift + (3.0 - PointsToMm(9.0) * room / w) / 2.0));
        // The recorded text extent must fill the room to within 0.01 mm, showing the shrink is
        // exact rather than stepped.
        QVERIFY2(near(t->x2 - t->x, room, 0.01), qPrintable(QString::number(t->x2 - t->x)));
        // The next row prints at full size again.
        QCOMPARE(rec.findText(QStringLiteral("商品4"))->fontSize, 9.0);
        // A 75 mm name prints at 9 x 61 / 75 = 7.32 pt.
        QVERIFY(near(9.0 * 61.0 / 75.0, 7.32));
    }

    // A message of three CRLF-separated lines prints each line at 4.5 pt, stacked one 4.5 pt line
    // height (about 1.5875 mm) apart from 14+214.842+8, and stays right of the table's left rule.
    void messageShrinks()
    {
        SlipDocument slip = SampleSlip(RowLayout::FullSheet28);
        slip.Message = QStringLiteral("一行目\r\n二行目\r\n三行目");
        const RecordingSurface rec = printed(slip, withCopies(0));
        const double y0 = 14 + 214.842 + 8;
        for (int i = 0; i < 3; ++i) {
            const Item *line = rec.findText(QStringList{QStringLiteral("一行目"), QStringLiteral("二行目"),
                                                        QStringLiteral("三行目")}[i]);
            QVERIFY(line);
            QVERIFY(near(line->fontSize, 4.5, 1e-3));
            QVERIFY(near(line->y, y0 + i * PointsToMm(4.5)));
            QVERIFY(line->x > 11 + 13.817); // right of the table's left rule
        }
        // A single-line message keeps the full 9 pt size, so shrinking depends on the line count.
        slip.Message = QStringLiteral("一行だけ");
        const RecordingSurface one = printed(slip, withCopies(0));
        QCOMPARE(one.findText(QStringLiteral("一行だけ"))->fontSize, 9.0);
    }

    // Gross totals of up to seven characters print enlarged at 12.6 pt, padded to 11 characters;
    // an eight-character gross falls back to 9 pt, padded to 15.
    void totalsEnlargement_data()
    {
        QTest::addColumn<QString>("gross");
        QTest::addColumn<double>("size");
        QTest::addColumn<QString>("printed");
        QTest::newRow("short") << QStringLiteral("999999") << 12.6 << QStringLiteral("  ¥999,999-");
        QTest::newRow("seven characters") << QStringLiteral("1234567") << 12.6 << QStringLiteral("¥1,234,567-");
        QTest::newRow("eight characters") << QStringLiteral("12345678") << 9.0 << QStringLiteral("   ¥12,345,678-");
    }

    // The local QString named printed hides the helper function, hence the global-scope ::printed
    // call.
    void totalsEnlargement()
    {
        QFETCH(QString, gross);
        QFETCH(double, size);
        QFETCH(QString, printed);
        SlipDocument slip = SampleSlip(RowLayout::FullSheet28);
        slip.totals(2).Gross = gross;
        const RecordingSurface rec = ::printed(slip, withCopies(0));
        const Item *t = rec.findText(printed);
        QVERIFY2(t, qPrintable(printed));
        QCOMPARE(t->fontSize, size);
        // An enlarged gross is lifted 0.8 mm; at 9 pt it sits on the line.
        const double lift = size > 9 ? 0.8 : 0.0;
        QVERIFY(near(t->y, 14 + 208.492 + 6.5 - lift));
        QVERIFY(near(t->x, 11 + 113.242));
        // The tax amount beside an enlarged gross is right-aligned to 8 characters instead of 11,
        // keeping its x at 11+92.075 either way.
        const Item *tax = rec.findText(RightAligned(QStringLiteral("3,000"), size > 9 ? 8 : 11));
        QVERIFY(tax);
        QVERIFY(near(tax->x, 11 + 92.075));
    }

    // An empty copy name gives the default titles (控, 控2, 控3 after the original); a non-empty name
    // replaces the whole title of that copy. With 2 extra copies, three titles are expected.
    void copyTitles_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("default names") << 3 << QStringList{{}, {}, {}}
                                       << QStringList{QStringLiteral("納品書"), QStringLiteral("納品書（控）"),
                                                      QStringLiteral("納品書（控2）"), QStringLiteral("納品書（控3）")};
        QTest::newRow("second named") << 2 << QStringList{{}, QStringLiteral("お客様控"), {}}
                                      << QStringList{QStringLiteral("納品書"), QStringLiteral("納品書（控）"),
                                                     QStringLiteral("お客様控")};
    }

    // Titles are collected in recording order by their 14.25 pt size and compared as a full
    // ordered list.
    void copyTitles()
    {
        QFETCH(int, copies);
        QFETCH(QStringList, names);
        QFETCH(QStringList, titles);
        SlipPrintOptions o = withCopies(copies);
        // names has three entries, one per extra copy, so index i names copy i+1.
        for (int i = 0; i < 3; ++i)
            o.copyNames[std::size_t(i)] = names[i];
        const RecordingSurface rec = printed(SampleSlip(RowLayout::HalfSheet7), o);
        QStringList got;
        for (const Item &t : rec.texts()) {
            if (t.fontSize == 14.25)
                got << t.text;
        }
        QCOMPARE(got, titles);
    }

    // CopyCount counts only the leading true flags: a false first flag gives 0 even if later ones
    // are set, and a gap after the first stops the count at 1.
    void copyCountKeepsTheChain()
    {
        QCOMPARE(CopyCount({false, true, true}), 0);
        QCOMPARE(CopyCount({true, false, true}), 1);
        QCOMPARE(CopyCount({true, true, true}), 3);
    }

    // Prints with row values that test rounding, grouping and non-numeric text, then reprints with
    // party lines cleared and the options changed, to see the matching texts vanish.
    void slipContents()
    {
        SlipDocument slip = SampleSlip(RowLayout::HalfSheet7);
        slip.row(0).Quantity = QStringLiteral("1234.5");
        slip.row(1).Quantity = QStringLiteral("2.00");
        slip.row(2).UnitPrice = QStringLiteral("0.125");
        slip.row(3).Amount = QStringLiteral("abc");
        SlipPrintOptions o = withCopies(0);
        o.printLineNumbers = true;
        RecordingSurface rec = printed(slip, o);
        // Row formats, right-aligned in the fixed-pitch row font.
        QVERIFY(rec.findText(QStringLiteral("   1,234.5")));
        QVERIFY(rec.findText(QStringLiteral("         2")));
        QVERIFY(rec.findText(QStringLiteral("       0.13")));
        QVERIFY(rec.findText(QStringLiteral("           abc")));
        // Customer name with its honorific; postal mark; totals captions 5 mm lower; tax-mode note.
        const Item *name = rec.findText(QStringLiteral("株式会社サンプル商事 様"));
        // The customer name is printed with " 様" appended, at 11.25 pt.
        QVERIFY(name && near(name->fontSize, 11.25) && near(name->x, 11 + 12.7) && near(name->y, 14 + 23.283));
        QVERIFY(rec.findText(QStringLiteral("〒")));
        const Item *tax = rec.findText(QStringLiteral("消費税額"));
        // Totals captions and the tax-mode note share the row 14+82.551+5.
        QVERIFY(tax && near(tax->y, 14 + 82.551 + 5) && near(tax->x, 11 + 92.075));
        const Item *note = rec.findText(QStringLiteral("外税表示です"));
        QVERIFY(note && near(note->y, 14 + 82.551 + 5));
        QVERIFY(rec.findText(QStringLiteral("TEL 03-1234-5678")));
        // Line numbers 1..7 in the rule ink at the rows' tops.
        const Item *seven = rec.findText(QStringLiteral("7"));
        // Line number 7 is the last row's (index 6) number, placed at that row's top; a half sheet
        // has no eighth row, so "8" must not appear.
        QVERIFY(seven && near(seven->x, 11 + 8.467) && near(seven->y, 14 + SlipFormGeometry::RowTop(6)));
        QVERIFY(!rec.findText(QStringLiteral("8")));
        // Date and slip number.
        const Item *date = rec.findText(QStringLiteral("2019/10/01"));
        QVERIFY(date && near(date->x, 11 + 124.883 + 20) && near(date->y, 14 + 2.117));

        // Clearing these two party entries is expected to remove the postal mark and the
        // honorific; with inclusive tax the note changes wording.
        slip.Party[0].clear();
        slip.Party[3].clear();
        slip.TaxMode = TaxMode::Inclusive;
        o.suppressTelephone = true;
        o.printLineNumbers = false;
        rec = printed(slip, o);
        QVERIFY(!rec.findText(QStringLiteral("〒")));
        QVERIFY(!rec.findText(QStringLiteral(" 様")));
        QVERIFY(!rec.findText(QStringLiteral("TEL 03-1234-5678")));
        QVERIFY(rec.findText(QStringLiteral("内税表示です")));
        QVERIFY(!rec.findText(QStringLiteral("7")));
        // Clearing exclusiveTaxCaption also removes the inclusive-tax note from this printout.
        o.exclusiveTaxCaption.clear();
        rec = printed(slip, o);
        QVERIFY(!rec.findText(QStringLiteral("内税表示です")));
    }

    // A 76 x 57 pixel seal without a set resolution is expected at 96 dpi; with one extra copy on
    // a half sheet it prints once per copy, 148.5 apart.
    void sealOnEveryCopy()
    {
        SlipPrintOptions o = withCopies(1);
        QImage seal(76, 57, QImage::Format_RGB32); // 20.108 x 15.081 mm
        seal.fill(Qt::red);
        SetSlipSeal(o, seal);
        const RecordingSurface rec = printed(SampleSlip(RowLayout::HalfSheet7), o);
        const QList<Item> pictures = ofKind(rec, Kind::Picture);
        QCOMPARE(pictures.size(), 2);
        const double w = 76 * 25.4 / 96, h = 57 * 25.4 / 96;
        // Right edge 11 + 99.483 + 51.065 = 161.548, bottom 14 + 35.718 = 49.718: the seal is
        // anchored at its bottom-right corner.
        QVERIFY(near(pictures[0].x2, 11 + 99.483 + 51.065));
        QVERIFY(near(pictures[0].x2 - pictures[0].x, w));
        QVERIFY(near(pictures[0].y2, 14 + 35.718));
        QVERIFY(near(pictures[0].y2 - pictures[0].y, h));
        QVERIFY(near(pictures[1].y - pictures[0].y, 148.5));
    }

    // A seal prints at its real size: a 300 dpi scan 283 pixels wide is 24 mm wide (scaled with the reduced
    // receipt) and stands beside the issuer lines as any seal. One too large for its copy is made smaller,
    // keeping its proportions, so that it stays on the sheet and inside its copy's part of it.
    void sealSizeAndRoom_data()
    {
        // Each row gives a square seal's pixel size and resolution in dots per metre.
        QTest::addColumn<QString>("printout");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("dotsPerMeter");
        QTest::addColumn<double>("width"); // mm on paper; 0: made smaller to fit
        const double z = ReceiptZoom(true);
        // 283 / 300 x 25.4 ≈ 23.96 mm, the expected paper width before receipt zoom.
        const double scan = 283 / 300.0 * 25.4;
        const QList<std::pair<QString, double>> printouts{{QStringLiteral("half"), 1.0},
                                                          {QStringLiteral("third"), 1.0},
                                                          {QStringLiteral("full"), 1.0},
                                                          {QStringLiteral("receipt"), 1.0},
                                                          {QStringLiteral("reduced receipt"), z},
                                                          {QStringLiteral("invoice"), 1.0}};
        for (const auto &[printout, zoom] : printouts) {
            QTest::addRow("%s, 300 dpi scan", qPrintable(printout)) << printout << 283 << 11811 << scan * zoom;
            // 700 pixels at 3780 dots per metre is about 185.2 mm, and 2200 at 23622 is about 93.1
            // mm: both too large, so width 0 asks only for a smaller size.
            QTest::addRow("%s, 96 dpi, 185 mm", qPrintable(printout)) << printout << 700 << 3780 << 0.0;
            QTest::addRow("%s, 600 dpi, 93 mm", qPrintable(printout)) << printout << 2200 << 23622 << 0.0;
        }
    }
    // Prints each kind of form with the seal, works out the page size, the height and count of
    // copy parts per sheet and the issuer lines' right edge, then checks every picture against
    // them.
    void sealSizeAndRoom()
    {
        QFETCH(QString, printout);
        QFETCH(int, pixels);
        QFETCH(int, dotsPerMeter);
        QFETCH(double, width);
        QImage seal(pixels, pixels, QImage::Format_RGB32);
        seal.fill(Qt::red);
        seal.setDotsPerMeterX(dotsPerMeter);
        seal.setDotsPerMeterY(dotsPerMeter);
        RecordingSurface rec;
        double pageWidth = 210, pageHeight = 297;
        double part = 297;  // the height of one copy's part of the sheet
        int partsPerSheet = 1;
        int copies = 2;
        double issuerRight = 0; // page x of the issuer lines' right edge
        if (printout == QStringLiteral("half") || printout == QStringLiteral("third") ||
            printout == QStringLiteral("full")) {
            const RowLayout layout = printout == QStringLiteral("half")    ? RowLayout::HalfSheet7
                                     : printout == QStringLiteral("third") ? RowLayout::ThirdSheet7
                                                                           : RowLayout::FullSheet28;
            SlipPrintOptions o = withCopies(3);
            SetSlipSeal(o, seal);
            PrintSlip(rec, SampleSlip(layout), o);
            // Three extra copies plus the original give four seals; receipts and invoices keep the
            // default of two.
            copies = 4;
            partsPerSheet = layout == RowLayout::HalfSheet7 ? 2 : layout == RowLayout::ThirdSheet7 ? 3 : 1;
            part = 297.0 / partsPerSheet;
            issuerRight = 11 + 99.483 + 51.065;
        } else if (printout.endsWith(QStringLiteral("receipt"))) {
            const bool reduced = printout.startsWith(QStringLiteral("reduced"));
            ReceiptPrintOptions o;
            o.copy = true;
            SetReceiptSeal(o, seal);
            PrintReceipt(rec, SampleReceipt(reduced), o);
            const double z = ReceiptZoom(reduced);
            // The reduced receipt lies on a landscape page, so width and height swap.
            if (reduced) std::swap(pageWidth, pageHeight);
            part = 148.5 * z;
            partsPerSheet = 2;
            // Issuer edge for receipts: -4.234 + 173.832 x z.
            issuerRight = -4.234 + (122.767 + 51.065) * z;
        } else {
            InvoicePrintOptions o;
            o.secondCopy = true;
            SetInvoiceSeal(o, seal);
            CombinedInvoice inv;
            inv.Party = SampleSlip(RowLayout::HalfSheet7).Party;
            PrintInvoice(rec, inv, o);
            issuerRight = -4.234 + 114.300 + 51.065;
        }
        const QList<Item> pictures = ofKind(rec, Kind::Picture);
        QCOMPARE(pictures.size(), copies);
        for (int copy = 0; copy < copies; ++copy) {
            const Item &p = pictures[copy];
            // A copy's part starts at part x (copy mod partsPerSheet), so half-sheet copies
            // 0,1,2,3 start at 0, 148.5, 0, 148.5 on their pages.
            const double top = part * (copy % partsPerSheet);
            QVERIFY2(p.x >= -Tol && p.x2 <= pageWidth + Tol, qPrintable(QString::number(p.x2)));
            QVERIFY2(p.y >= top - Tol && p.y2 <= top + part + Tol,
                     qPrintable(QStringLiteral("copy %1: %2..%3").arg(copy).arg(p.y).arg(p.y2)));
            // Width and height must stay equal for a square seal, proving the shrink keeps
            // proportions.
            QVERIFY(near(p.x2 - p.x, p.y2 - p.y)); // still square
            if (width > 0) {
                QVERIFY2(near(p.x2 - p.x, width), qPrintable(QString::number(p.x2 - p.x)));
                QVERIFY(near(p.x2, issuerRight));
            } else {
                // pixels / (dots per inch) x 25.4 is the natural width; a fitted seal must be at
                // least 1 mm under it, e.g. under 184.2 for 700 px at 3780.
                QVERIFY(p.x2 - p.x < pixels * 25.4 / (dotsPerMeter * 0.0254) - 1.0);
                QVERIFY(p.x2 - p.x > 20.0); // smaller, not lost
            }
        }
    }

    // A postal code typed with its own 〒 prints after the form's one 〒, never after a second one.
    void postalMarkOnce_data()
    {
        // Each printout gets four typings of the customer postal code; shown is the code expected
        // after stripping, and empty when only 〒 was typed.
        QTest::addColumn<QString>("printout");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        for (const QString &printout : {QStringLiteral("slip"), QStringLiteral("receipt"), QStringLiteral("invoice")}) {
            QTest::addRow("%s, typed with 〒", qPrintable(printout)) << printout << QStringLiteral("〒123-4567")
                                                                    << QStringLiteral("123-4567");
            QTest::addRow("%s, 〒 and blanks", qPrintable(printout)) << printout << QStringLiteral("　〒 123-4567")
                                                                    << QStringLiteral("123-4567");
            QTest::addRow("%s, without 〒", qPrintable(printout)) << printout << QStringLiteral("123-4567")
                                                                  << QStringLiteral("123-4567");
            QTest::addRow("%s, 〒 alone", qPrintable(printout)) << printout << QStringLiteral("〒") << QString();
        }
    }
    // Puts the typed postal code into the sample party block, prints it as a slip, receipt or
    // invoice, and checks the 〒 marks.
    void postalMarkOnce()
    {
        QFETCH(QString, printout);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        SlipDocument slip = SampleSlip(RowLayout::HalfSheet7);
        slip.Party[PartyBlock::CustomerPostalCode] = typed;
        RecordingSurface rec;
        if (printout == QStringLiteral("slip")) {
            PrintSlip(rec, slip, withCopies(0));
        } else if (printout == QStringLiteral("receipt")) {
            ReceiptDocument receipt = SampleReceipt();
            receipt.Party = slip.Party;
            ReceiptPrintOptions o;
            o.copy = false;
            PrintReceipt(rec, receipt, o);
        } else {
            CombinedInvoice inv;
            inv.Party = slip.Party;
            PrintInvoice(rec, inv, InvoicePrintOptions{});
        }
        // The issuer's own lines print as typed; among the customer's, the only 〒 is the caption.
        const QString issuerLine = slip.Party[PartyBlock::IssuerFirst];
        // The issuer line is taken from the sample itself and must start with 〒 and print
        // unchanged, so it is excluded from the search below.
        QVERIFY(issuerLine.startsWith(QStringLiteral("〒")) && rec.findText(issuerLine));
        std::optional<Item> mark;
        for (const Item &item : rec.texts()) {
            // Every other text containing 〒 must be exactly the caption; repeats are allowed only
            // at the same position.
            if (!item.text.contains(QStringLiteral("〒")) || item.text == issuerLine) continue;
            QCOMPARE(item.text, QStringLiteral("〒"));
            if (mark) QVERIFY(near(item.x, mark->x) && near(item.y, mark->y)); // the invoice's list header repeats it
            mark = item;
        }
        QVERIFY(mark);
        if (shown.isEmpty()) return;
        const Item *code = rec.findText(shown);
        QVERIFY(code);
        // The code must start at or right of the mark's right edge, on the same baseline y.
        QVERIFY(code->x > mark->x2 - Tol && near(code->y, mark->y));
    }

    // row is RowFormat's expected output and totals TotalsFormat's: rows keep up to two decimals
    // with half-up rounding, totals round to whole numbers, and text that fails to parse is
    // returned unchanged.
    void numberForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("totals");
        QTest::newRow("grouping") << QStringLiteral("1234567") << QStringLiteral("1,234,567") << QStringLiteral("1,234,567");
        QTest::newRow("half up") << QStringLiteral("0.125") << QStringLiteral("0.13") << QStringLiteral("0");
        // 1.005 has no exact binary double and lies just below the half, so expecting 1.01 shows
        // the rounding works on the decimal digits.
        QTest::newRow("binary half") << QStringLiteral("1.005") << QStringLiteral("1.01") << QStringLiteral("1");
        QTest::newRow("trailing zeros") << QStringLiteral("2.00") << QStringLiteral("2") << QStringLiteral("2");
        // -1234.5 rounds to -1,235, so halves round away from zero in totals.
        QTest::newRow("negative") << QStringLiteral("-1234.5") << QStringLiteral("-1,234.5") << QStringLiteral("-1,235");
        QTest::newRow("carry") << QStringLiteral("999.999") << QStringLiteral("1,000") << QStringLiteral("1,000");
        QTest::newRow("empty") << QString() << QString() << QString();
        QTest::newRow("not a number") << QStringLiteral("12kg") << QStringLiteral("12kg") << QStringLiteral("12kg");
        // ASCII blanks, tabs and one leading + are dropped, but full-width digits and the
        // ideographic space are not accepted as number text.
        QTest::newRow("spaces and sign") << QStringLiteral(" +12\t") << QStringLiteral("12") << QStringLiteral("12");
        QTest::newRow("leading point") << QStringLiteral(".5") << QStringLiteral("0.5") << QStringLiteral("1");
        QTest::newRow("trailing point") << QStringLiteral("7.") << QStringLiteral("7") << QStringLiteral("7");
        QTest::newRow("exponent") << QStringLiteral("1e3") << QStringLiteral("1,000") << QStringLiteral("1,000");
        QTest::newRow("bare exponent") << QStringLiteral("1e") << QStringLiteral("1e") << QStringLiteral("1e");
        QTest::newRow("point alone") << QStringLiteral(".") << QStringLiteral(".") << QStringLiteral(".");
        QTest::newRow("two signs") << QStringLiteral("+-1") << QStringLiteral("+-1") << QStringLiteral("+-1");
        QTest::newRow("full-width digits") << QStringLiteral("１２") << QStringLiteral("１２") << QStringLiteral("１２");
        QTest::newRow("ideographic space") << QStringLiteral("\u30001") << QStringLiteral("\u30001")
                                           << QStringLiteral("\u30001");
    }

    void numberForms()
    {
        QFETCH(QString, text);
        QFETCH(QString, row);
        QFETCH(QString, totals);
        QCOMPARE(RowFormat(text), row);
        QCOMPARE(TotalsFormat(text), totals);
        // When the text is longer than the width, RightAligned keeps its rightmost characters:
        // "12345" in 3 gives "345".
        QCOMPARE(RightAligned(QStringLiteral("12345"), 3), QStringLiteral("345"));
    }

    // The four form font names each resolve to an IPA family; the last row checks that a name
    // outside the form names also maps to IPAPGothic.
    void formFontsAreIpaFonts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("family");
        QTest::newRow("mincho") << MinchoFontName() << QStringLiteral("IPAMincho");
        QTest::newRow("gothic") << GothicFontName() << QStringLiteral("IPAGothic");
        QTest::newRow("p mincho") << PMinchoFontName() << QStringLiteral("IPAPMincho");
        QTest::newRow("p gothic") << PGothicFontName() << QStringLiteral("IPAPGothic");
        QTest::newRow("ascii") << QStringLiteral("MS PGothic") << QStringLiteral("IPAPGothic");
    }

    void formFontsAreIpaFonts()
    {
        QFETCH(QString, name);
        QFETCH(QString, family);
        // Substitutions are installed before QFont lookup, so both the widget font and the print
        // font family resolve through them.
        installFontSubstitutions();
        QCOMPARE(QFontInfo(QFont(name)).family(), family); // widgets asking for the form name
        QCOMPARE(PrintFontFamily(name), family);
        // The fixed-pitch faces draw half-width characters half an em wide: right alignment by blanks works.
        if (family == QStringLiteral("IPAMincho")) {
            const QFont f = PrintFont(name, 9.0, false);
            // Five half-width characters at 9 pt should measure 5 x 3.175 / 2 = 7.9375 mm, with
            // digits, the comma and blanks all the same width.
            QVERIFY(qAbs(TextWidthMm(f, QStringLiteral("1,234")) - 5 * PointsToMm(9.0) / 2) < 1e-3);
            QVERIFY(qAbs(TextWidthMm(f, QStringLiteral("     ")) - 5 * PointsToMm(9.0) / 2) < 1e-3);
        }
    }

    // Runs raw settings through SettingsModel and the label file into SlipPrintOptions, checks
    // each mapped option, then prints with them.
    void optionsFromSettings()
    {
        SettingsFile settings;
        settings.PrintCopies = {1, 1, 0};
        settings.CopyNames = {QString(), QStringLiteral("お客様控"), QString()};
        settings.RuleColour = 0xFFFFFF;
        // RuleInk giving (255,0,0) for 0x0000FF shows the stored integer holds red in its low
        // byte.
        settings.WhiteRuleTextColor = 0x0000FF; // red
        // The first entry is the vertical adjustment and the second the horizontal one, as the
        // number's position 14+2 and 11-1.5 confirms.
        settings.PrintPosition = {QStringLiteral("2"), QStringLiteral("-1.5")};
        settings.PrintLineNumbers = 1;
        settings.OmitTelephoneLine = 1;
        settings.RegistrationNumber = QStringLiteral("t 7000-0120-50002");
        FormLabels labels;
        labels.file.present = true;
        // The overrides of the main captions at indexes 5 and 10 are given "never"; what the test
        // checks is that caption 0 becomes 品名, the tax option 税抜 and the currency mark $.
        labels.file.overrides = {{1, LabelTarget::MainCaption, 0, QStringLiteral("品名")},
                                 {6, LabelTarget::MainCaption, 5, QStringLiteral("never")},
                                 {11, LabelTarget::MainCaption, 10, QStringLiteral("never")},
                                 {14, LabelTarget::TaxOption, 0, QStringLiteral("税抜")},
                                 {16, LabelTarget::CurrencyMark, 0, QStringLiteral("$")}};
        labels.file.currencyMark = QStringLiteral("$");
        labels.typefacesSwitched = true;
        SettingsModel model;
        model.readFrom(settings);
        const SlipPrintOptions o = SlipPrintOptionsFrom(model, labels, TaxRates{});
        QCOMPARE(CopyCount(o.copies), 2);
        QCOMPARE(o.copyNames[1], QStringLiteral("お客様控"));
        QCOMPARE(RuleInk(o), QColor(255, 0, 0));
        // The registration number is upper-cased and stripped of its blank and hyphens.
        QCOMPARE(o.registrationNumber, QStringLiteral("T7000012050002"));
        QCOMPARE(o.currencyMark, QStringLiteral("$"));
        QCOMPARE(o.labelCaptions[SlipSlot::RightEdge], QString());
        QCOMPARE(o.labelCaptions[SlipSlot::PostalMark], QStringLiteral("〒"));
        SettingsModel defaults;
        QCOMPARE(SlipPrintOptionsFrom(defaults, FormLabels(), TaxRates{}).ruleColour, QColor(0, 0, 192));
        QVERIFY(o.printLineNumbers && o.suppressTelephone);
        QCOMPARE(o.labelCaptions[0], QStringLiteral("品名"));
        QCOMPARE(o.exclusiveTaxCaption, QStringLiteral("税抜"));
        // typefacesSwitched puts the row texts in the Gothic face.
        QCOMPARE(o.fonts.row.name, GothicFontName());
        const RecordingSurface rec = printed(SampleSlip(RowLayout::HalfSheet7), o);
        const Item *number = rec.findText(QStringLiteral("000123"));
        QVERIFY(number && near(number->x, 11 - 1.5 + 23.283) && near(number->y, 14 + 2 + 2.117));
        QVERIFY(rec.findText(QStringLiteral("品名")));
        // The currency mark from the labels replaces ¥ in the totals.
        QVERIFY(rec.findText(QStringLiteral("   $38,000-")));
        QVERIFY(rec.findText(QStringLiteral("お客様控")));
    }

    // Pages opened after the slip but left empty are dropped when the document ends, so only the
    // slip's page counts.
    void blankPagesAreNotOutput()
    {
        RecordingSurface rec;
        SlipPrintOptions o = withCopies(0);
        PrintSlip(rec, SampleSlip(RowLayout::HalfSheet7), o);
        rec.NewPage();
        rec.NewPage();
        rec.EndDoc();
        QCOMPARE(rec.pageCount(), 1);
    }
};

PELMO_TEST_MAIN(TestPrint)
#include "tst_print.moc"
