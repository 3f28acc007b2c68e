/*
 * Exercises the slip calculation and editing core without a GUI. Free functions such as
 * RowAmountText, ComputeTotals, InclusiveBase and ExactInclusiveBase are checked directly.
 * SlipEditor is driven through its setters, and the resulting SlipDocument, warnings and signals
 * are read back. Most totals cases build a document with slipWith and flatten its three totals
 * rows with totalsTexts into nine strings: base, tax and gross of rows 0, 1 and 2. init pins
 * today's date before every test, so default slip dates are fixed. The recalculation gate set on
 * the editor decides which edits rewrite the totals, so tests set it before their edits.
 */
#include "TestHome.h"

#include "core/Clock.h"
#include "core/Prompt.h"
#include "core/SlipCalculation.h"
#include "core/SlipEditor.h"

#include <QCoreApplication>
#include <QSignalSpy>

// Registers TaxMode with Qt's meta-type system, which QTest::addColumn and QFETCH need before a
// data column can carry the type.
Q_DECLARE_METATYPE(TaxMode)

namespace {

// The first date on which the standard and reduced rates both apply. OneRateDate is the day
// before, when every row is counted at a single 8 % rate in totals row 1.
const QString TwoRateDate = QStringLiteral("2019/10/01");
const QString OneRateDate = QStringLiteral("2019/09/30");

// Rows written as "1000" (standard rate) or "1000*" (reduced rate).
SlipDocument slipWith(const QString &date, TaxMode mode, const QStringList &amounts)
{
    // The 28-row layout makes every row index the cases use a shown row. Mode and date choose the
    // tax direction and the rate regime that ComputeTotals applies.
    SlipDocument doc;
    doc.SlipDate = date;
    doc.TaxMode = mode;
    doc.Layout = RowLayout::FullSheet28;
    for (int i = 0; i < amounts.size(); ++i) {
        QString a = amounts.at(i);
        // The asterisk is stripped before storing, so the amount text never carries the mark.
        // Unmarked rows leave ReducedRate untouched.
        if (a.endsWith(u'*')) {
            a.chop(1);
            doc.row(i).ReducedRate = 1;
        }
        doc.row(i).Amount = a;
    }
    return doc;
}

// Flattens the rows in order into base, tax and gross of each, which is the layout of the expected
// column in totals_data.
QStringList totalsTexts(const std::array<TotalsRow, 3> &totals)
{
    QStringList out;
    for (const TotalsRow &row : totals)
        out << row.Base << row.Tax << row.Gross;
    return out;
}

// Reads the totals as stored in an edited document, for comparisons after editor actions.
QStringList totalsTexts(const SlipDocument &doc)
{
    return totalsTexts(doc.Totals);
}

} // namespace

class TestCore : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function. Fixing today at 2020/04/01 gives startsEmptyDatedToday its
    // exact expected date and puts default slips on the two-rate side.
    void init() { SetToday(QDate(2020, 4, 1)); }

    void rowAmount_data()
    {
        // Quantity times price as text. Blanks count as zero, and a unit after the number is
        // ignored, so 2kg × 150円 gives 300. Fractions keep only the digits needed: 1.5 × 99 =
        // 148.5.
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");
        QTest::newRow("whole") << QStringLiteral("3") << QStringLiteral("1200") << QStringLiteral("3600");
        QTest::newRow("3 x 0.3") << QStringLiteral("3") << QStringLiteral("0.3") << QStringLiteral("0.9");
        QTest::newRow("1.5 x 99") << QStringLiteral("1.5") << QStringLiteral("99") << QStringLiteral("148.5");
        QTest::newRow("no price") << QStringLiteral("5") << QString() << QStringLiteral("0");
        QTest::newRow("neither") << QString() << QString() << QStringLiteral("0");
        QTest::newRow("unit after number") << QStringLiteral("2kg") << QStringLiteral("150円") << QStringLiteral("300");
        QTest::newRow("negative") << QStringLiteral("-2") << QStringLiteral("500") << QStringLiteral("-1000");
    }
    void rowAmount()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        QCOMPARE(RowAmountText(quantity, price), amount);

        // Through the editor, the later of the two edits sets the amount over a typed one.
        SlipEditor editor;
        editor.setRecalcGate(Gate::Running);
        editor.setAmount(2, QStringLiteral("777"));
        // When the tested value is empty, each field first gets a non-empty placeholder, so the
        // following set always moves the field from a different value. The 777 typed before must
        // then be replaced by the computed amount.
        editor.setUnitPrice(2, price.isEmpty() ? QStringLiteral("1") : price);
        editor.setUnitPrice(2, price);
        editor.setQuantity(2, quantity.isEmpty() ? QStringLiteral("1") : quantity);
        editor.setQuantity(2, quantity);
        QCOMPARE(editor.document().row(2).Amount, amount);
    }

    void commasAndLineBreaks()
    {
        SlipEditor editor;
        editor.setRecalcGate(Gate::Running);
        // Commas are stripped from numeric fields: 1,500 is stored as 1500. The setter returns
        // true here, while the price below, which only had line breaks removed, returns false.
        QVERIFY(editor.setQuantity(0, QStringLiteral("1,500")));
        QCOMPARE(editor.document().row(0).Quantity, QStringLiteral("1500"));
        QVERIFY(!editor.setUnitPrice(0, QStringLiteral("2\r\n0")));
        QCOMPARE(editor.document().row(0).UnitPrice, QStringLiteral("20"));
        // The amount follows the cleaned fields: 1500 × 20 = 30000.
        QCOMPARE(editor.document().row(0).Amount, QStringLiteral("30000"));
        // An input method in full-width mode: digits, minus, point and comma become half-width as typed.
        editor.setQuantity(1, QStringLiteral("１０"));
        QVERIFY(editor.setUnitPrice(1, QStringLiteral("１，２０．５")));
        QCOMPARE(editor.document().row(1).Quantity, QStringLiteral("10"));
        QCOMPARE(editor.document().row(1).UnitPrice, QStringLiteral("120.5"));
        // The full-width comma is dropped as well, giving 10 × 120.5 = 1205.
        QCOMPARE(editor.document().row(1).Amount, QStringLiteral("1205"));
        editor.setAmount(2, QStringLiteral("－５ｋｇ"));
        // In the amount field only the minus sign and digit are converted; the full-width unit
        // letters after them stay as typed.
        QCOMPARE(editor.document().row(2).Amount, QStringLiteral("-5ｋｇ"));
        QVERIFY(editor.setGross(2, QStringLiteral("1,234,567")));
        QCOMPARE(editor.document().totals(2).Gross, QStringLiteral("1234567"));
        // Party lines drop every CR and LF, including a lone trailing CR.
        editor.setPartyLine(3, QStringLiteral("山田\r\n商店\r"));
        QCOMPARE(editor.document().Party[3], QStringLiteral("山田商店"));
        editor.setRemarks(1, QStringLiteral("a,b\rc"));
        QCOMPARE(editor.document().row(1).Remarks, QStringLiteral("a,bc")); // remarks keep commas
        // Product names keep their line breaks through setProductName; only productNameLeft
        // removes them.
        editor.setProductName(1, QStringLiteral("煎\r\n茶"));
        QCOMPARE(editor.document().row(1).ProductName, QStringLiteral("煎\r\n茶"));
        editor.productNameLeft(1);
        QCOMPARE(editor.document().row(1).ProductName, QStringLiteral("煎茶"));
        // The message keeps its line breaks through setMessage, unlike the other text fields shown
        // here.
        editor.setMessage(QStringLiteral("一行目\r\n二行目"));
        QCOMPARE(editor.document().Message, QStringLiteral("一行目\r\n二行目"));
    }

    // Each case gives the slip date, the tax mode, whether exclusive tax is rounded half up rather
    // than cut, the row amounts, and the nine expected totals.
    void totals_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<TaxMode>("mode");
        QTest::addColumn<bool>("roundHalfUp");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QStringList>("expected"); // base, tax, gross of rows 0, 1, 2
        // Turns a brace list of UTF-16 literals into a QStringList, so each data row fits on two
        // lines.
        const auto L = [](std::initializer_list<const char16_t *> items) {
            QStringList list;
            for (const char16_t *s : items)
                list << QString::fromUtf16(s);
            return list;
        };
        const TaxMode ex = TaxMode::Exclusive;
        const TaxMode in = TaxMode::Inclusive;
        QTest::newRow("exclusive 1000") << TwoRateDate << ex << false << L({u"1000"})
                                        << L({u"1000", u"100", u"1100", u"0", u"0", u"0", u"1000", u"100", u"1100"});
        QTest::newRow("exclusive 1000 rounded") << TwoRateDate << ex << true << L({u"1000"})
                                        << L({u"1000", u"100", u"1100", u"0", u"0", u"0", u"1000", u"100", u"1100"});
        // Inclusive mode divides the gross by 1.1 and rounds it: 1000 / 1.1 = 909.09 gives a base
        // of 909, and the tax is the remainder, 91.
        QTest::newRow("inclusive 1000") << TwoRateDate << in << false << L({u"1000"})
                                        << L({u"909", u"91", u"1000", u"0", u"0", u"0", u"909", u"91", u"1000"});
        // 8 % of 1005 is 80.4, so cutting and rounding both give 80. For 1006 it is 80.48, still
        // 80 either way.
        QTest::newRow("reduced 1005 cut") << TwoRateDate << ex << false << L({u"1005*"})
                                          << L({u"0", u"0", u"0", u"1005", u"80", u"1085", u"1005", u"80", u"1085"});
        QTest::newRow("reduced 1005 rounded") << TwoRateDate << ex << true << L({u"1005*"})
                                          << L({u"0", u"0", u"0", u"1005", u"80", u"1085", u"1005", u"80", u"1085"});
        QTest::newRow("reduced 1006 cut") << TwoRateDate << ex << false << L({u"1006*"})
                                          << L({u"0", u"0", u"0", u"1006", u"80", u"1086", u"1006", u"80", u"1086"});
        QTest::newRow("reduced 1006 rounded") << TwoRateDate << ex << true << L({u"1006*"})
                                          << L({u"0", u"0", u"0", u"1006", u"80", u"1086", u"1006", u"80", u"1086"});
        // 1007 at 8 % is 80.56: cutting gives 80 and rounding half up gives 81. This is the first
        // amount where the flag changes the tax.
        QTest::newRow("reduced 1007 cut") << TwoRateDate << ex << false << L({u"1007*"})
                                          << L({u"0", u"0", u"0", u"1007", u"80", u"1087", u"1007", u"80", u"1087"});
        QTest::newRow("reduced 1007 rounded") << TwoRateDate << ex << true << L({u"1007*"})
                                          << L({u"0", u"0", u"0", u"1007", u"81", u"1088", u"1007", u"81", u"1088"});
        // The two rows cancel, so base, tax and gross are zero in every totals row.
        QTest::newRow("exactly half rounds away") << TwoRateDate << ex << true << L({u"1025*", u"-1025*"})
                                          << L({u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"0"});
        // Negative amounts are treated by magnitude: -80.56 becomes -80 when cut and -81 when
        // rounded.
        QTest::newRow("negative 1007 cut") << TwoRateDate << ex << false << L({u"-1007*"})
                                          << L({u"0", u"0", u"0", u"-1007", u"-80", u"-1087", u"-1007", u"-80", u"-1087"});
        QTest::newRow("negative 1007 rounded") << TwoRateDate << ex << true << L({u"-1007*"})
                                          << L({u"0", u"0", u"0", u"-1007", u"-81", u"-1088", u"-1007", u"-81", u"-1088"});
        // -5 at 10 % is a tax of exactly -0.5, which rounding takes to -1, for a gross of -6.
        QTest::newRow("negative half rounds down") << TwoRateDate << ex << true << L({u"-5"})
                                          << L({u"-5", u"-1", u"-6", u"0", u"0", u"0", u"-5", u"-1", u"-6"});
        // The expected figures show each row amount rounded half to even before summing. 0.5
        // becomes 0, and 2.5 becomes 2 twice, for a base of 4 whose 0.4 tax cuts to 0.
        QTest::newRow("0.5 + 0.5 to even") << TwoRateDate << ex << false << L({u"0.5", u"0.5"})
                                          << L({u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"0"});
        QTest::newRow("2.5 + 2.5 absorbed row by row") << TwoRateDate << ex << false << L({u"2.5", u"2.5"})
                                          << L({u"4", u"0", u"4", u"0", u"0", u"0", u"4", u"0", u"4"});
        QTest::newRow("inclusive 1100") << TwoRateDate << in << false << L({u"1100"})
                                        << L({u"1000", u"100", u"1100", u"0", u"0", u"0", u"1000", u"100", u"1100"});
        QTest::newRow("inclusive 108 reduced") << TwoRateDate << in << false << L({u"108*"})
                                        << L({u"0", u"0", u"0", u"100", u"8", u"108", u"100", u"8", u"108"});
        QTest::newRow("inclusive -1100") << TwoRateDate << in << false << L({u"-1100"})
                                        << L({u"-1000", u"-100", u"-1100", u"0", u"0", u"0", u"-1000", u"-100", u"-1100"});
        // -1000 / 1.1 = -909.09 rounds to -909 like its positive twin, leaving -91 tax.
        QTest::newRow("inclusive -1000 rounds magnitude") << TwoRateDate << in << false << L({u"-1000"})
                                        << L({u"-909", u"-91", u"-1000", u"0", u"0", u"0", u"-909", u"-91", u"-1000"});
        // 503326 / 1.08 = 466042.59 rounds to 466043, and 503327 / 1.08 = 466043.52 rounds to
        // 466044. The tax stays 37283 in both cases.
        QTest::newRow("inclusive 503326 at 8%") << TwoRateDate << in << false << L({u"503326*"})
                                        << L({u"0", u"0", u"0", u"466043", u"37283", u"503326", u"466043", u"37283", u"503326"});
        QTest::newRow("inclusive 503327 at 8% exact") << TwoRateDate << in << false << L({u"503327*"})
                                        << L({u"0", u"0", u"0", u"466044", u"37283", u"503327", u"466044", u"37283", u"503327"});
        // 2306870 / 1.1 = 2097154.55 rounds to 2097155. This gross and 503327 at 8 % are the
        // thresholds used by exactBaseKeepsSmallTotals.
        QTest::newRow("inclusive 2306870 at 10% exact") << TwoRateDate << in << false << L({u"2306870"})
                                        << L({u"2097155", u"209715", u"2306870", u"0", u"0", u"0", u"2097155", u"209715", u"2306870"});
        QTest::newRow("inclusive 100,000,000 exact") << TwoRateDate << in << false << L({u"100000000"})
                                        << L({u"90909091", u"9090909", u"100000000", u"0", u"0", u"0", u"90909091", u"9090909", u"100000000"});
        // Fourteen digits still split exactly: 99999999999999 / 1.08 = 92592592592591.67 rounds up
        // to 92592592592592, leaving 7407407407407 tax.
        QTest::newRow("inclusive 14 digits exact") << TwoRateDate << in << false << L({u"99999999999999*"})
                                        << L({u"0", u"0", u"0", u"92592592592592", u"7407407407407", u"99999999999999",
                                              u"92592592592592", u"7407407407407", u"99999999999999"});
        // Both per-rate rows fill at once. 1100 gives 1000 + 100 at 10 %, the marked 540 gives 500
        // + 40 at 8 %, and row 2 sums them to 1500, 140 and 1640.
        QTest::newRow("inclusive both rates") << TwoRateDate << in << true << L({u"1100", u"540*"})
                                        << L({u"1000", u"100", u"1100", u"500", u"40", u"540", u"1500", u"140", u"1640"});
        // Before the start date the mark is ignored and every row sums into totals row 1 at 8 %,
        // so 2000 yields 160 tax.
        QTest::newRow("one rate before the start") << OneRateDate << ex << false << L({u"1000", u"1000*"})
                                        << L({u"0", u"0", u"0", u"2000", u"160", u"2160", u"2000", u"160", u"2160"});
        // A date that does not read as a number lands on the one-rate side, so 1000 exclusive
        // gives 80 tax in row 1.
        QTest::newRow("date not a number is one rate") << QStringLiteral("令和元年") << ex << false << L({u"1000"})
                                        << L({u"0", u"0", u"0", u"1000", u"80", u"1080", u"1000", u"80", u"1080"});
        // An unpadded day still counts as the start date. The unmarked 1080 goes to row 0 at 10 %,
        // where 1080 / 1.1 = 981.8 rounds to 982.
        QTest::newRow("unpadded date has two rates") << QStringLiteral("2019/10/1") << in << false << L({u"1080"})
                                        << L({u"982", u"98", u"1080", u"0", u"0", u"0", u"982", u"98", u"1080"});
        // This era-style date also lands on the one-rate side, where 1080 / 1.08 = 1000 exactly.
        QTest::newRow("era date before the start is one rate") << QStringLiteral("平成31年4月30日") << in << false << L({u"1080"})
                                        << L({u"0", u"0", u"0", u"1000", u"80", u"1080", u"1000", u"80", u"1080"});
        // Each amount is read up to its first non-numeric character and rounded per row: 12.5kg
        // gives 12, abc gives 0 and 1,000 gives 1. The base is therefore 13, and the cut 10 % tax
        // is 1.
        QTest::newRow("text amounts read as leading number") << TwoRateDate << ex << false << L({u"12.5kg", u"abc", u"1,000"})
                                        << L({u"13", u"1", u"14", u"0", u"0", u"0", u"13", u"1", u"14"});
    }
    void totals()
    {
        QFETCH(QString, date);
        QFETCH(TaxMode, mode);
        QFETCH(bool, roundHalfUp);
        QFETCH(QStringList, amounts);
        QFETCH(QStringList, expected);
        // ComputeTotals returns the totals together with an overflow flag, and none of these
        // ordinary cases may set it.
        const TotalsResult result = ComputeTotals(slipWith(date, mode, amounts), TaxRates(), roundHalfUp);
        QCOMPARE(totalsTexts(result.totals), expected);
        QVERIFY(!result.overflow);
    }

    void inclusiveBase_data()
    {
        // InclusiveBase rounds a quotient half away from zero by its first decimal digit: 90.49
        // gives 90, 90.5 gives 91, -90.9 gives -91 and -90.4 gives -90.
        QTest::addColumn<double>("quotient");
        QTest::addColumn<double>("base");
        QTest::newRow("whole") << 1000.0 << 1000.0;
        QTest::newRow("first digit 4") << 90.49 << 90.0;
        QTest::newRow("first digit 5") << 90.5 << 91.0;
        QTest::newRow("negative 9") << -90.9 << -91.0;
        QTest::newRow("negative 4") << -90.4 << -90.0;
        QTest::newRow("15 digits carry") << 0.99999999999999999 << 1.0;
    }
    void inclusiveBase()
    {
        QFETCH(double, quotient);
        QFETCH(double, base);
        QCOMPARE(InclusiveBase(quotient), base);
    }

    // Below the totals where the single-precision divisor of older versions first erred (503,327 at 8 %,
    // 2,306,870 at 10 %), the exact base is the one those versions printed, so filed slips keep their figures.
    void exactBaseKeepsSmallTotals()
    {
        for (const auto &[rate, threshold] : {std::pair{8, 503327}, std::pair{10, 2306870}}) {
            // The divisor is 1 + rate / 100 rounded to float precision and widened back to double.
            // For every tested gross the exact base must equal what this divisor gives.
            const double divisor = static_cast<double>(static_cast<float>(1.0 + rate / 100.0));
            // Steps of 97 run strictly inside ±threshold and cross zero. That is about 10,000
            // values at 8 % and 47,000 at 10 %.
            for (std::int64_t gross = -threshold + 1; gross < threshold; gross += 97) {
                const double older = InclusiveBase(static_cast<double>(gross) / divisor);
                // ExactInclusiveBase returns something tested and dereferenced like an optional,
                // and it must hold a value throughout this range.
                QCOMPARE(static_cast<double>(*ExactInclusiveBase(gross, rate)), older);
            }
        }
        QVERIFY(!ExactInclusiveBase(1'000'000'000'000'000, 10)); // 16 digits: past the exact range
    }

    void warningsLetCalculationGoOn()
    {
        // The editor's warnings are read back from prompt.messages, with their title, text, icon
        // and buttons.
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);
        SlipEditor editor;
        editor.setSlipDate(TwoRateDate);
        editor.setTaxMode(TaxMode::Exclusive);
        editor.setRecalcGate(Gate::Running);
        // 9999999 × 999999999 = 9999998990000001, sixteen digits. The stored text keeps fifteen
        // significant digits, drops the trailing zeros and uses exponent form.
        editor.setQuantity(4, QStringLiteral("9999999"));
        editor.setUnitPrice(4, QStringLiteral("999999999"));
        const QString amount = editor.document().row(4).Amount;
        QCOMPARE(amount, QStringLiteral("9.99999899E+15")); // 15 significant digits, exponent form
        // There are two warnings: one for the row amount, named by its one-based number 5 for
        // index 4, and one for the totals.
        QCOMPARE(prompt.messages.size(), 2);
        QCOMPARE(prompt.messages[0].title, AppTitle());
        QCOMPARE(prompt.messages[0].text, QStringLiteral("5行目の金額欄が桁数オーバーです\n正しく印刷できません"));
        QCOMPARE(prompt.messages[0].icon, PromptIcon::Exclamation);
        QCOMPARE(prompt.messages[0].buttons, PromptButtons::Ok);
        QCOMPARE(prompt.messages[1].text, QStringLiteral("合計欄が桁数オーバーです\n正しく印刷できません"));
        QCOMPARE(prompt.messages[1].icon, PromptIcon::Exclamation);
        // The totals are written all the same.
        QCOMPARE(editor.document().totals(0).Base, QStringLiteral("9.99999899E+15"));
        // Tax is 10 % of the base, and with fifteen digits it is written out in full rather than
        // in exponent form.
        QCOMPARE(editor.document().totals(0).Tax, QStringLiteral("999999899000000"));

        // 11 characters is still fine; 12 warns.
        prompt.messages.clear();
        // Quantity 1 makes the amount equal to the price text. Clearing the messages first leaves
        // only the warnings from these edits to count.
        editor.setQuantity(4, QStringLiteral("1"));
        editor.setUnitPrice(4, QStringLiteral("12345678901"));
        QCOMPARE(prompt.messages.size(), 0);
        // The minus sign counts toward the length, so the same digits with a sign reach 12
        // characters and raise one warning.
        editor.setUnitPrice(4, QStringLiteral("-12345678901"));
        QCOMPARE(prompt.messages.size(), 1);
    }

    void hugeAmountsDoNotOverflow()
    {
        ScriptedPrompt prompt;
        PromptGuard guard(&prompt);
        for (TaxMode mode : {TaxMode::Exclusive, TaxMode::Inclusive}) {
            // Amounts of 1E+300 in two standard rows and a negative reduced row must set the
            // overflow flag in both modes. The grand gross must still be written.
            const TotalsResult r = ComputeTotals(slipWith(TwoRateDate, mode, {QStringLiteral("1E+300"),
                                                 QStringLiteral("1E+300"), QStringLiteral("-1E+300*")}),
                                                 TaxRates(), true);
            QVERIFY(r.overflow);
            QVERIFY(!r.totals[2].Gross.isEmpty());
        }
    }

    // Which events recalculate, by gate. Each case starts from totals marked "X".
    void triggers_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<Gate>("gate");
        QTest::addColumn<bool>("recalculates");
        // The index in names is the action code that the switch in triggers performs.
        const char *names[] = {"exclusive tax rounding", "tax mode", "reduced mark", "quantity", "unit price",
                               "amount typed", "amount key released", "date", "remarks", "message", "total typed"};
        // open says which actions recalculate under Running and StartingUp. loading covers the
        // Loading gate, where only the exclusive tax rounding switch recalculates.
        const bool open[] = {true, true, true, true, true, false, true, true, false, false, false};
        const bool loading[] = {true, false, false, false, false, false, false, false, false, false, false};
        // 11 actions × 3 gates give 33 data rows.
        for (int a = 0; a < 11; ++a) {
            QTest::addRow("%s, running", names[a]) << a << Gate::Running << open[a];
            QTest::addRow("%s, starting up", names[a]) << a << Gate::StartingUp << open[a];
            QTest::addRow("%s, loading", names[a]) << a << Gate::Loading << loading[a];
        }
    }
    void triggers()
    {
        QFETCH(int, action);
        QFETCH(Gate, gate);
        QFETCH(bool, recalculates);
        SlipEditor editor;
        editor.setSlipDate(TwoRateDate);
        editor.setTaxMode(TaxMode::Inclusive);
        // The amount is entered under the editor's starting gate. The gate under test is set only
        // afterwards, so it governs just the X marker and the action.
        editor.setAmount(0, QStringLiteral("1100"));
        editor.setRecalcGate(gate);
        // For the cases that expect no recalculation to pass, writing X into the grand base must
        // leave it there. Any later recalculation replaces it.
        editor.setBase(2, QStringLiteral("X"));
        switch (action) {
        case 0: editor.setRoundsExclusiveTax(true); break;
        case 1: editor.setTaxMode(TaxMode::Exclusive); break;
        case 2: editor.setReducedRate(1, 1); break;
        case 3: editor.setQuantity(1, QStringLiteral("2")); break;
        case 4: editor.setUnitPrice(1, QStringLiteral("2")); break;
        case 5: editor.setAmount(1, QStringLiteral("5")); break;
        // Releasing the amount key on row 0, which holds 1100, recalculates, even though typing an
        // amount (case 5) does not.
        case 6: editor.amountKeyReleased(0); break;
        case 7: editor.setSlipDate(QStringLiteral("2019/10/02")); break;
        case 8: editor.setRemarks(0, QStringLiteral("r")); break;
        case 9: editor.setMessage(QStringLiteral("m")); break;
        case 10: editor.setTax(2, QStringLiteral("5")); break;
        }
        QCOMPARE(editor.document().totals(2).Base != QStringLiteral("X"), recalculates);
        // A recalculation must also fill the grand gross, not just replace the base.
        if (recalculates)
            QVERIFY(!editor.document().totals(2).Gross.isEmpty());
        // The row amount follows quantity and price whatever the gate.
        if (action == 3 || action == 4)
            QCOMPARE(editor.document().row(1).Amount, QStringLiteral("0"));
        // No action may change the gate.
        QCOMPARE(editor.RecalcGate(), gate);
    }

    void dateRegime()
    {
        SlipEditor editor;
        editor.setRecalcGate(Gate::Running);
        // Counts regimeApplied over the three date changes below.
        QSignalSpy regime(&editor, &SlipEditor::regimeApplied);
        editor.setSlipDate(TwoRateDate);
        QVERIFY(editor.twoRatesShown());
        QVERIFY(editor.totalsRowShown(0) && editor.totalsRowShown(1));
        // In the default seven-row layout, index 6 is the last shown row, so its reduced mark is
        // shown.
        QVERIFY(editor.reducedRateMarkShown(6));
        QVERIFY(!editor.reducedRateMarkShown(7)); // hidden row under the 7-row layout
        QCOMPARE(editor.reducedRateNote(), QStringLiteral("※軽減税率(8%)適用商品"));
        QCOMPARE(editor.totalsCaption(0), QStringLiteral("10%対象"));
        // The marked 1000 in exclusive mode gives 80 tax in totals row 1.
        editor.setTaxMode(TaxMode::Exclusive);
        editor.setAmount(0, QStringLiteral("1000"));
        editor.setReducedRate(0, 1);
        QCOMPARE(editor.document().totals(1).Tax, QStringLiteral("80"));

        // Moving to a one-rate date hides both per-rate totals rows, clears row 0's mark and
        // recomputes. The 1000 now counts at 8 % in row 1 without any mark.
        editor.setSlipDate(OneRateDate);
        QVERIFY(!editor.twoRatesShown());
        QVERIFY(!editor.totalsRowShown(0) && !editor.totalsRowShown(1) && editor.totalsRowShown(2));
        QCOMPARE(editor.document().row(0).ReducedRate, 0);
        QCOMPARE(totalsTexts(editor.document()),
                 QStringList({QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1000"),
                              QStringLiteral("80"), QStringLiteral("1080"), QStringLiteral("1000"),
                              QStringLiteral("80"), QStringLiteral("1080")}));

        // Back on a two-rate date the cleared mark is not restored, so the 1000 counts at 10 % in
        // row 0.
        editor.setSlipDate(TwoRateDate);
        QVERIFY(editor.twoRatesShown());
        QCOMPARE(editor.document().row(0).ReducedRate, 0); // shown again, empty
        QCOMPARE(editor.document().totals(0).Tax, QStringLiteral("100"));
        // The three date changes must emit regimeApplied at least three times in all.
        QVERIFY(regime.count() >= 3);
    }

    void layoutSwitch_data()
    {
        // A layout change made under Running empties the rows the new layout hides. One made under
        // Loading keeps them as they are.
        QTest::addColumn<Gate>("gate");
        QTest::addColumn<bool>("emptied");
        QTest::newRow("typing") << Gate::Running << true;
        QTest::newRow("file load") << Gate::Loading << false;
    }
    void layoutSwitch()
    {
        QFETCH(Gate, gate);
        QFETCH(bool, emptied);
        SlipEditor editor;
        editor.setRecalcGate(Gate::Running);
        editor.setSlipDate(TwoRateDate);
        editor.setTaxMode(TaxMode::Exclusive);
        // SwitchRowLayout is used only for setup. setLayout is the change under test and is
        // watched through layoutApplied.
        editor.SwitchRowLayout(RowLayout::FullSheet28);
        QVERIFY(editor.rowShown(27));
        editor.setAmount(0, QStringLiteral("100"));
        editor.setProductName(9, QStringLiteral("煎茶"));
        editor.setAmount(9, QStringLiteral("1000")); // typed by hand: no quantity or price
        editor.setReducedRate(9, 1);
        // Releasing the key recalculates, so the grand base becomes 100 + 1000 = 1100.
        editor.amountKeyReleased(9);
        QCOMPARE(editor.document().totals(2).Base, QStringLiteral("1100"));

        editor.setRecalcGate(gate);
        QSignalSpy layout(&editor, &SlipEditor::layoutApplied);
        // Row 9 lies beyond the seven rows that ThirdSheet7 shows.
        editor.setLayout(RowLayout::ThirdSheet7);
        QCOMPARE(layout.count(), 1);
        QCOMPARE(editor.document().Layout, RowLayout::ThirdSheet7);
        QVERIFY(!editor.rowShown(9));
        QCOMPARE(editor.document().row(9) == SlipRow(), emptied);
        // The totals follow the emptied row.
        QCOMPARE(editor.document().totals(2).Base, emptied ? QStringLiteral("100") : QStringLiteral("1100"));
        editor.setRecalcGate(Gate::Running);
        // Returning to 28 rows does not bring an emptied row back.
        editor.setLayout(RowLayout::FullSheet28);
        QCOMPARE(editor.document().row(9) == SlipRow(), emptied);
    }

    void newSlipKeepsIssuerDateAndMessage()
    {
        SlipEditor editor;
        editor.setRecalcGate(Gate::Running);
        editor.setSlipDate(TwoRateDate);
        editor.setSlipKind(QStringLiteral("納品書"));
        editor.setSlipNumber(QStringLiteral("000012"));
        editor.setHonorific(QStringLiteral("御中"));
        // Each of the PartyLineCount lines is tagged with its index, so kept and cleared lines can
        // be told apart.
        for (int i = 0; i < PartyLineCount; ++i)
            editor.setPartyLine(i, QStringLiteral("line%1").arg(i));
        editor.setMessage(QStringLiteral("毎度ありがとうございます"));
        editor.setTaxMode(TaxMode::Exclusive);
        editor.SwitchRowLayout(RowLayout::FullSheet28);
        editor.setQuantity(0, QStringLiteral("2"));
        editor.setUnitPrice(0, QStringLiteral("500"));
        editor.setAmount(20, QStringLiteral("300"));
        editor.setReducedRate(20, 1);
        editor.setRemarks(3, QStringLiteral("備考"));

        editor.NewSlip();
        const SlipDocument &doc = editor.document();
        for (int i = 0; i < 5; ++i)
            QVERIFY(doc.Party[i].isEmpty());
        for (int i = 5; i < PartyLineCount; ++i)
            QCOMPARE(doc.Party[i], QStringLiteral("line%1").arg(i));
        QVERIFY(doc.SlipNumber.isEmpty());
        for (const SlipRow &row : doc.Rows)
            QVERIFY(row == SlipRow());
        QCOMPARE(doc.Honorific, QStringLiteral("様"));
        QCOMPARE(doc.SlipKind, QStringLiteral("納品書"));
        QCOMPARE(doc.SlipDate, TwoRateDate);
        QCOMPARE(doc.Message, QStringLiteral("毎度ありがとうございます"));
        QCOMPARE(doc.TaxMode, TaxMode::Exclusive);
        QCOMPARE(doc.Layout, RowLayout::FullSheet28);
        // With every row empty, the grand gross is 0 rather than blank.
        QCOMPARE(doc.totals(2).Gross, QStringLiteral("0"));
    }

    void startsEmptyDatedToday()
    {
        SlipEditor editor;
        // A new editor starts at StartingUp, which triggers_data shows recalculates on the same
        // edits as Running.
        QCOMPARE(editor.RecalcGate(), Gate::StartingUp);
        // The date is today as fixed by init, written as yyyy/MM/dd.
        QCOMPARE(editor.document().SlipDate, QStringLiteral("2020/04/01"));
        QCOMPARE(editor.document().SlipKind, QStringLiteral("納品・領収証"));
        QCOMPARE(editor.document().Honorific, QStringLiteral("様"));
        QCOMPARE(editor.document().TaxMode, TaxMode::Inclusive);
        // The default layout is the seven-row HalfSheet7, which hides index 7 in dateRegime.
        QCOMPARE(editor.document().Layout, RowLayout::HalfSheet7);
        QVERIFY(editor.twoRatesShown());
        QCOMPARE(editor.document().totals(2).Gross, QStringLiteral("0"));
    }

    void loadNeverRecalculates()
    {
        SlipEditor editor;
        editor.setRecalcGate(Gate::Running);
        // A filed slip whose figures disagree with its rows: quantity 3 with no price, and totals
        // written by hand.
        SlipDocument file = slipWith(TwoRateDate, TaxMode::Exclusive, {QStringLiteral("1000"), QStringLiteral("500*")});
        file.Layout = RowLayout::ThirdSheet7;
        file.row(0).Quantity = QStringLiteral("3"); // amount stays as filed, not 3 × price
        file.totals(2) = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}; // edited by hand
        file.Message = QStringLiteral("a\r\nb");
        file.SlipNumber = QStringLiteral("000007");
        file.row(15).Amount = QStringLiteral("999"); // a hidden row of a 7-row slip is loaded as filed
        QSignalSpy changes(&editor, &SlipEditor::fieldChanged);
        // loadDocument must apply every field without recalculating, leave the gate as it found it
        // and still emit fieldChanged.
        editor.loadDocument(file);
        QCOMPARE(editor.RecalcGate(), Gate::Running);
        QCOMPARE(editor.document().totals(2), file.totals(2));
        QCOMPARE(editor.document().row(0).Amount, QStringLiteral("1000"));
        QCOMPARE(editor.document().row(1).ReducedRate, 1);
        QCOMPARE(editor.document().row(15).Amount, QStringLiteral("999")); // not emptied during the load
        QCOMPARE(editor.document().Layout, RowLayout::ThirdSheet7);
        QCOMPARE(editor.document().Message, file.Message);
        QVERIFY(changes.count() > 0);

        // A slip dated before the reduced rate keeps no marks.
        file.SlipDate = OneRateDate;
        // Loading a one-rate dated slip drops the marks but keeps the filed totals.
        editor.loadDocument(file);
        QCOMPARE(editor.document().row(1).ReducedRate, 0);
        QCOMPARE(editor.document().totals(2), file.totals(2));
    }
};

PELMO_TEST_GUILESS_MAIN(TestCore)
#include "tst_core.moc"
