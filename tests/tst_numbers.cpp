/*
 * Data-driven Qt tests for LeadingNumber, which reads a number from the start of a text, and
 * PlainNumberText, which turns a double into text. Each _data slot builds a table of named rows.
 * Qt's test runner then calls the matching test slot once per row. There QFETCH pulls that row's
 * columns, and QCOMPARE checks the helper's result against the expected value.
 */
#include "TestHome.h"

#include "core/Numbers.h"

#include <QCoreApplication>
#include <limits>

class TestNumbers : public QObject
{
    Q_OBJECT

private slots:
    // The rows pin down the reading rules. A text with no digits gives 0. Reading stops at the
    // first character that cannot continue the number. Spaces, tabs and line feeds between digits
    // are skipped. Full-width digits, signs and points read like ASCII ones, and so does U+2212.
    // Only one sign is taken. An E with no digits after it is not an exponent. A value too large
    // for a double reads as 0.
    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("empty") << QString() << 0.0;
        QTest::newRow("letters") << QStringLiteral("abc") << 0.0;
        QTest::newRow("lone minus") << QStringLiteral("-") << 0.0;
        QTest::newRow("unit after number") << QStringLiteral("12.5kg") << 12.5;
        QTest::newRow("leading space") << QStringLiteral(" 7") << 7.0;
        // The comma is not taken as a thousands separator, so "1,234" stops after the 1. The
        // full-width comma row further down shows the same for "１，２３４".
        QTest::newRow("comma ends the number") << QStringLiteral("1,234") << 1.0;
        QTest::newRow("blanks inside") << QStringLiteral(" 1 2\t3") << 123.0;
        QTest::newRow("negative fraction") << QStringLiteral("-0.5") << -0.5;
        QTest::newRow("second point ends") << QStringLiteral("1.2.3") << 1.2;
        QTest::newRow("exponent") << QStringLiteral("1.5E3") << 1500.0;
        QTest::newRow("bare E is not an exponent") << QStringLiteral("2E") << 2.0;
        QTest::newRow("point only") << QStringLiteral(".") << 0.0;
        QTest::newRow("overflow reads as 0") << QStringLiteral("1e999") << 0.0;
        QTest::newRow("full-width digits") << QStringLiteral("１２") << 12.0;
        QTest::newRow("full-width minus and point") << QStringLiteral("－１２．５個") << -12.5;
        QTest::newRow("minus sign U+2212") << QStringLiteral("−３") << -3.0;
        QTest::newRow("full-width comma ends the number") << QStringLiteral("１，２３４") << 1.0;
        QTest::newRow("plus sign") << QStringLiteral("+5") << 5.0;
        // A second sign cannot start a number, so "--5" reads as 0 rather than 5 or -5.
        QTest::newRow("two signs") << QStringLiteral("--5") << 0.0;
        QTest::newRow("blank after sign") << QStringLiteral("- 5") << -5.0;
        QTest::newRow("line feed inside") << QStringLiteral("1\n2") << 12.0;
        QTest::newRow("leading point") << QStringLiteral(".5") << 0.5;
        // The exponent takes its own sign, and the x then ends the number: 25 × 10^-1 = 2.5.
        QTest::newRow("negative exponent") << QStringLiteral("25E-1x") << 2.5;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        // QCOMPARE on doubles compares fuzzily, so an expectation such as 1.2 matches the value
        // parsed from "1.2.3" despite binary rounding.
        QCOMPARE(LeadingNumber(text), value);
    }

    // The rows fix the output format. At most 15 significant digits are kept, rounded. Trailing
    // zeros are dropped, so 3 * 0.3 = 0.8999999999999999 prints as "0.9". Magnitudes from 1E+15 up
    // switch to mantissa and E+exponent. NaN and negative zero both print "0". Small fractions
    // such as 1e-5 stay in plain decimal form.
    void plainNumberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0");
        QTest::newRow("negative zero") << -0.0 << QStringLiteral("0");
        QTest::newRow("integer") << 1000.0 << QStringLiteral("1000");
        QTest::newRow("3 x 0.3") << 3 * 0.3 << QStringLiteral("0.9");
        QTest::newRow("1.5 x 99") << 1.5 * 99 << QStringLiteral("148.5");
        QTest::newRow("negative") << -90.9 << QStringLiteral("-90.9");
        QTest::newRow("15 digits") << 123456789012345.0 << QStringLiteral("123456789012345");
        QTest::newRow("1E+15") << 1e15 << QStringLiteral("1E+15");
        QTest::newRow("rounded mantissa") << 1234567890123456789.0 << QStringLiteral("1.23456789012346E+18");
        QTest::newRow("small fraction") << 0.000123 << QStringLiteral("0.000123");
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << QStringLiteral("0");
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << QStringLiteral("0.3");
        QTest::newRow("one third") << 1.0 / 3 << QStringLiteral("0.333333333333333");
        QTest::newRow("two thirds rounds") << 2.0 / 3 << QStringLiteral("0.666666666666667");
        // Rounding to 15 digits turns 999999999999999.9 into 1000000000000000, so the exponent
        // form is chosen after rounding, not before.
        QTest::newRow("rounds up into 1E+15") << 999999999999999.9 << QStringLiteral("1E+15");
        QTest::newRow("negative exponent form") << -2.5e16 << QStringLiteral("-2.5E+16");
        // 123456789.123456789 has 9 integer digits, which leaves 6 fraction digits: .123456|789
        // rounds up to .123457.
        QTest::newRow("fraction cut to 15 digits") << 123456789.123456789 << QStringLiteral("123456789.123457");
        QTest::newRow("tiny") << 1e-5 << QStringLiteral("0.00001");
    }
    void plainNumberText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        // QString comparison is exact, so any stray zero, sign or exponent spelling fails the row.
        QCOMPARE(PlainNumberText(value), text);
    }

};

// Including the .moc file is needed because the Q_OBJECT class is declared in this .cpp file.
// Without it, the slots' meta-object code would be missing at link time.
PELMO_TEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
