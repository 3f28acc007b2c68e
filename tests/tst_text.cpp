/*
 * Checks the slip-text helpers with Qt Test: half- to full-width conversion, number patterns, slip
 * date parsing, stepping and tax-regime keys, CP932 encoding and decoding, and CRLF text files.
 * Each slot ending in _data fills a table of named rows, and Qt Test runs the slot of the same
 * name without the suffix once per row, reading the columns with QFETCH in the order they were
 * added. init pins today's date before every test, so dates typed without a year and the fallback
 * for unreadable dates stay fixed. File tests work inside QTemporaryDir, which removes its folder
 * when it goes out of scope.
 */
#include "TestHome.h"

#include "core/Clock.h"
#include "core/NumberFormat.h"
#include "core/SlipDates.h"
#include "core/SlipText.h"
#include "storage/Cp932.h"
#include "storage/TextFile.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace {
// Builds a QString from a UTF-8 literal, so table rows holding kana and kanji read the same as the
// expected output.
QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}
// Turns a braced list of UTF-8 literals into a QStringList; an empty brace list gives an empty
// list.
QStringList L(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *s : items)
        list << S(s);
    return list;
}
} // namespace

// Q_OBJECT and the private slots section are what let Qt Test find each slot by name and run it.
class TestText : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row; with today as 2020-04-01, "10/1"
    // resolves to 2020-10-01 and an unreadable date reformats to 2020/04/01.
    void init() { SetToday(QDate(2020, 4, 1)); }

    void narrowToWide_data()
    {
        QTest::addColumn<QString>("narrow");
        QTest::addColumn<QString>("wide");
        // Spaces become the ideographic space, and ASCII letters and symbols move to their
        // full-width forms.
        QTest::newRow("ascii") << QStringLiteral("A/B Co") << QStringLiteral("Ａ／Ｂ　Ｃｏ");
        QTest::newRow("digits and symbols") << QStringLiteral("1-2,3;*?<>|:") << QStringLiteral("１－２，３；＊？＜＞｜：");
        QTest::newRow("backslash is the yen sign") << QStringLiteral("a\\b") << QStringLiteral("ａ￥ｂ");
        QTest::newRow("quotes") << QStringLiteral("\"x'") << QStringLiteral("”ｘ’");
        QTest::newRow("katakana") << QStringLiteral("ｱｲｳｴｵｰｯ｡｢｣､･ｦﾝ") << QStringLiteral("アイウエオーッ。「」、・ヲン");
        // A half-width kana followed by a separate voiced mark joins into one full-width voiced
        // kana, so two input characters become one.
        QTest::newRow("voiced") << QStringLiteral("ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞ")
                                << QStringLiteral("ガギグゲゴザジズゼゾダヂヅデド");
        QTest::newRow("h row voiced and semi-voiced") << QStringLiteral("ﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ")
                                                      << QStringLiteral("バビブベボパピプペポ");
        QTest::newRow("vu") << QStringLiteral("ｳﾞｨｰﾅｽ") << QStringLiteral("ヴィーナス");
        // Where no voiced or semi-voiced form exists, the mark is kept as its own full-width
        // character rather than dropped.
        QTest::newRow("mark that cannot join") << QStringLiteral("ｱﾞﾏﾟﾞ") << QStringLiteral("ア゛マ゜゛");
        QTest::newRow("wide and kanji stay") << QStringLiteral("山田ガ１") << QStringLiteral("山田ガ１");
        QTest::newRow("empty") << QString() << QString();
    }
    void narrowToWide()
    {
        QFETCH(QString, narrow);
        QFETCH(QString, wide);
        QCOMPARE(NarrowToWide(narrow), wide);
        // Every converted string must also be fully encodable in CP932, so it can be written to a
        // slip file without '?' substitutions.
        QVERIFY(FirstUnencodable(NarrowToWide(narrow)).isEmpty());
    }

    void numberPatterns_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("grouped");       // #,##0
        QTest::addColumn<QString>("decimals");      // #,##0.## as the pattern writes it
        QTest::addColumn<QString>("orEmpty");       // #,###
        QTest::addColumn<QString>("six");           // 000000
        QTest::addColumn<QString>("three");         // 000
        // Zero gives "0." in the decimals pattern because the fraction digits are optional but the
        // point stays; the or-empty pattern gives an empty string for a rounded zero.
        QTest::newRow("0") << 0.0 << S("0") << S("0.") << S("") << S("000000") << S("000");
        QTest::newRow("12") << 12.0 << S("12") << S("12.") << S("12") << S("000012") << S("012");
        QTest::newRow("1234") << 1234.0 << S("1,234") << S("1,234.") << S("1,234") << S("001234") << S("1234");
        // Halves round away from zero: 12.5 gives 13 and -1234.5 gives -1,235, while the
        // two-decimal pattern keeps 12.5 as it is.
        QTest::newRow("12.5") << 12.5 << S("13") << S("12.5") << S("13") << S("000013") << S("013");
        QTest::newRow("0.125") << 0.125 << S("0") << S("0.13") << S("") << S("000000") << S("000");
        // 1.005 is stored in binary just below 1.005, so two-decimal rounding has to work on its
        // 15-significant-digit form to reach 1.01 rather than 1.00.
        QTest::newRow("1.005 at 15 digits") << 1.005 << S("1") << S("1.01") << S("1") << S("000001") << S("001");
        QTest::newRow("0.4") << 0.4 << S("0") << S("0.4") << S("") << S("000000") << S("000");
        QTest::newRow("-1234.5") << -1234.5 << S("-1,235") << S("-1,234.5") << S("-1,235") << S("-001235") << S("-1235");
        // A negative value that rounds to zero loses its sign in every whole-number pattern, while
        // the decimals pattern still shows -0.4.
        QTest::newRow("-0.4") << -0.4 << S("0") << S("-0.4") << S("") << S("000000") << S("000");
        // 9999.999 rounds up to 10,000 in every pattern; with two decimals it becomes 10,000.00,
        // and the zero decimals are dropped, leaving the bare point.
        QTest::newRow("9999.999") << 9999.999 << S("10,000") << S("10,000.") << S("10,000") << S("010000") << S("10000");
        // The zero-padded patterns only set a minimum width: a seven-digit value is printed in
        // full, not cut to six.
        QTest::newRow("1000000") << 1e6 << S("1,000,000") << S("1,000,000.") << S("1,000,000") << S("1000000") << S("1000000");
        QTest::newRow("1E+20") << 1e20 << S("100,000,000,000,000,000,000") << S("100,000,000,000,000,000,000.")
                               << S("100,000,000,000,000,000,000") << S("100000000000000000000")
                               << S("100000000000000000000");
    }
    void numberPatterns()
    {
        QFETCH(double, value);
        QFETCH(QString, grouped);
        QFETCH(QString, decimals);
        QFETCH(QString, orEmpty);
        QFETCH(QString, six);
        QFETCH(QString, three);
        QCOMPARE(FormatGrouped(value), grouped);
        QCOMPARE(FormatGroupedDecimalsPattern(value), decimals);
        // FormatGroupedDecimals gives the same text as the pattern form, except that a trailing
        // point with no decimals after it is removed, so "12." becomes "12".
        QCOMPARE(FormatGroupedDecimals(value), decimals.endsWith(u'.') ? decimals.chopped(1) : decimals);
        QCOMPARE(FormatGroupedOrEmpty(value), orEmpty);
        QCOMPARE(FormatSixDigits(value), six);
        QCOMPARE(FormatThreeDigits(value), three);
    }

    void parseDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date"); // invalid = not a date
        const QDate oct1(2019, 10, 1);
        QTest::newRow("yyyy/MM/dd") << QStringLiteral("2019/10/01") << oct1;
        QTest::newRow("y/M/d") << QStringLiteral("2019/10/1") << oct1;
        QTest::newRow("hyphens") << QStringLiteral("2019-10-1") << oct1;
        QTest::newRow("dots") << QStringLiteral("2019.10.1") << oct1;
        QTest::newRow("kanji") << QStringLiteral("2019年10月1日") << oct1;
        QTest::newRow("kanji with blanks") << QStringLiteral(" 2019年 10月 1日 ") << oct1;
        QTest::newRow("full-width") << QStringLiteral("２０１９／１０／１") << oct1;
        QTest::newRow("compact") << QStringLiteral("20191001") << oct1;
        // A two-digit year is read within the current century: 19 becomes 2019.
        QTest::newRow("two-digit year") << QStringLiteral("19/10/1") << oct1;
        QTest::newRow("month and day this year") << QStringLiteral("10/1") << QDate(2020, 10, 1);
        QTest::newRow("kanji month and day") << QStringLiteral("10月1日") << QDate(2020, 10, 1);
        // Era years count the era's first year as 1, which may also be written with its name:
        // Reiwa 1 is 2019, Heisei 1 is 1989, Showa 64 is 1989 and Taisho 15 is 1926.
        QTest::newRow("reiwa gannen") << QStringLiteral("令和元年10月1日") << oct1;
        QTest::newRow("reiwa 1") << QStringLiteral("令和1年10月1日") << oct1;
        // Era letters are accepted in either case and in full width, with any of the accepted
        // separators.
        QTest::newRow("R1/10/1") << QStringLiteral("R1/10/1") << oct1;
        QTest::newRow("r1.10.1") << QStringLiteral("r1.10.1") << oct1;
        QTest::newRow("full-width R") << QStringLiteral("Ｒ１／１０／１") << oct1;
        QTest::newRow("H31/4/30") << QStringLiteral("H31/4/30") << QDate(2019, 4, 30);
        QTest::newRow("heisei") << QStringLiteral("平成31年4月30日") << QDate(2019, 4, 30);
        QTest::newRow("heisei gannen") << QStringLiteral("平成元年1月8日") << QDate(1989, 1, 8);
        QTest::newRow("showa") << QStringLiteral("昭和64年1月7日") << QDate(1989, 1, 7);
        QTest::newRow("S64.1.7") << QStringLiteral("S64.1.7") << QDate(1989, 1, 7);
        QTest::newRow("taisho") << QStringLiteral("大正15年12月24日") << QDate(1926, 12, 24);
        // Out-of-range days and months give no date, instead of being rolled over into the next
        // month or year.
        QTest::newRow("not a day") << QStringLiteral("2019/02/30") << QDate();
        QTest::newRow("month 13") << QStringLiteral("2019/13/01") << QDate();
        QTest::newRow("era year 0") << QStringLiteral("R0/10/1") << QDate();
        // The separators in one date must match, so a slash followed by a hyphen is rejected.
        QTest::newRow("mixed separators") << QStringLiteral("2019/10-1") << QDate();
        QTest::newRow("word") << QStringLiteral("あした") << QDate();
        QTest::newRow("empty") << QString() << QDate();
        QTest::newRow("unknown era letter") << QStringLiteral("X1/10/1") << QDate();
    }
    void parseDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        const auto parsed = ParseSlipDate(text);
        QCOMPARE(parsed.has_value(), date.isValid());
        if (parsed)
            QCOMPARE(*parsed, date);
        // ReformattedSlipDate writes a readable date in the slip format and replaces an unreadable
        // one with today's date, here the fixed 2020/04/01 from init.
        QCOMPARE(ReformattedSlipDate(text), date.isValid() ? FormatSlipDate(date) : QStringLiteral("2020/04/01"));
    }

    // Every rule that depends on a date reads it through the one reader: the tax regime follows the date in
    // whatever form it was typed, filed or handed over.
    void dateKeyAndRegime_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("key"); // -1 = none
        QTest::addColumn<bool>("twoRates");
        // The key is the date as the number yyyymmdd, so 2019/09/30 gives 20190930; the two-rate
        // regime starts on 2019/10/01, the first row in which twoRates is true.
        QTest::newRow("day before") << S("2019/09/30") << 20190930 << false;
        QTest::newRow("first day") << S("2019/10/01") << 20191001 << true;
        QTest::newRow("first day not padded") << S("2019/10/1") << 20191001 << true;
        QTest::newRow("y/M/d") << S("2024/7/1") << 20240701 << true;
        QTest::newRow("hyphens") << S("2024-07-01") << 20240701 << true;
        QTest::newRow("dots") << S("2024.07.01") << 20240701 << true;
        QTest::newRow("kanji") << S("2024年7月1日") << 20240701 << true;
        QTest::newRow("reiwa") << S("令和6年7月1日") << 20240701 << true;
        QTest::newRow("R6/07/01") << S("R6/07/01") << 20240701 << true;
        QTest::newRow("reiwa gannen") << S("令和元年10月1日") << 20191001 << true;
        QTest::newRow("last heisei day") << S("H31/4/30") << 20190430 << false;
        QTest::newRow("compact") << S("20191001") << 20191001 << true;
        QTest::newRow("full width") << S("２０２４／０７／０１") << 20240701 << true;
        // The leading ideographic space and the full-width digits are folded before the key is
        // built.
        QTest::newRow("full width, ideographic space") << S("　２０１９／０９／３０") << 20190930 << false;
        QTest::newRow("half and full mixed") << S("2019／10/０1") << 20191001 << true;
        // An era with no month and day is not a complete date, so it has no key and counts as
        // outside the two-rate regime.
        QTest::newRow("era alone") << S("令和元年") << -1 << false;
        QTest::newRow("not a day") << S("2019/10/32") << -1 << false;
        // Eleven digits do not fit the compact yyyymmdd form, so the whole text is rejected rather
        // than read from its first eight digits.
        QTest::newRow("digits beyond a date") << S("20191001999") << -1 << false;
        QTest::newRow("empty") << QString() << -1 << false;
    }
    void dateKeyAndRegime()
    {
        QFETCH(QString, date);
        QFETCH(int, key);
        QFETCH(bool, twoRates);
        const auto k = DateKey(date);
        // A missing key is mapped to -1 so that one int column can hold both cases.
        QCOMPARE(k.has_value() ? *k : -1, key);
        // The regime is decided from the same text, so a text with no key gives false.
        QCOMPARE(TwoRateRegime(date), twoRates);
    }

    void dateStep_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("byMonth");
        QTest::addColumn<QString>("result"); // empty = unchanged
        // down steps to a later date and up to an earlier one; the result is always zero-padded,
        // so "2019/10/1" stepped one day down gives "2019/10/02".
        QTest::newRow("up a day over the start") << S("2019/10/01") << false << false << S("2019/09/30");
        QTest::newRow("down a day") << S("2019/09/30") << true << false << S("2019/10/01");
        QTest::newRow("down over the year") << S("2019/12/31") << true << false << S("2020/01/01");
        // A month step onto a shorter month lands on its last day: 2020/01/31 plus one month gives
        // 2020/02/29 in that leap year, and 2019/03/31 minus one month gives 2019/02/28.
        QTest::newRow("month to leap february") << S("2020/01/31") << true << true << S("2020/02/29");
        QTest::newRow("month back to short month") << S("2019/03/31") << false << true << S("2019/02/28");
        QTest::newRow("unpadded text") << S("2019/10/1") << true << false << S("2019/10/02");
        QTest::newRow("not a date") << S("abc") << true << false << S("");
    }
    void dateStep()
    {
        QFETCH(QString, text);
        QFETCH(bool, down);
        QFETCH(bool, byMonth);
        QFETCH(QString, result);
        const auto stepped = SteppedSlipDate(text, down, byMonth);
        // No value means the text was not a date, which the table marks with an empty result.
        QCOMPARE(stepped.has_value(), !result.isEmpty());
        if (stepped)
            QCOMPARE(*stepped, result);
    }

    void yymmdd()
    {
        QCOMPARE(FormatYymmdd(QStringLiteral("2019/10/01")), QStringLiteral("191001"));
        QCOMPARE(FormatYymmdd(QStringLiteral("令和元年10月1日")), QStringLiteral("191001"));
        // Text that is not a date passes through unchanged, and an empty string stays empty.
        QCOMPARE(FormatYymmdd(QStringLiteral("abc")), QStringLiteral("abc"));
        QCOMPARE(FormatYymmdd(QString()), QString());
    }

    void lineBreaks()
    {
        // CR LF, a lone CR and a lone LF are all removed, not turned into spaces.
        QCOMPARE(WithoutLineBreaks(QStringLiteral("a\r\nb\rc\nd")), QStringLiteral("abcd"));
        bool comma = false;
        // NumericFieldText drops line breaks and thousands commas, and sets the flag when it
        // removed a comma.
        QCOMPARE(NumericFieldText(QStringLiteral("1,2\r\n34,5"), &comma), QStringLiteral("12345"));
        QVERIFY(comma);
        // The flag is written on every call: it was still true from the previous call and must
        // come back false when no comma is present.
        QCOMPARE(NumericFieldText(QStringLiteral("12\r\n"), &comma), QStringLiteral("12"));
        QVERIFY(!comma);
    }

    // --- CP932 ---------------------------------------------------------------------------------------

    void cp932RoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // Each row gives a string and the exact bytes expected for it; encoding must report
        // success, and decoding those bytes must give back the same string with clean set.
        QTest::newRow("slip") << QStringLiteral("納品書") << QByteArray("\x94\x5b\x95\x69\x8f\x91");
        QTest::newRow("wave dash") << QStringLiteral("～") << QByteArray("\x81\x60");
        QTest::newRow("minus") << QStringLiteral("－") << QByteArray("\x81\x7c");
        QTest::newRow("yen") << QStringLiteral("￥") << QByteArray("\x81\x8f");
        QTest::newRow("circled one") << QStringLiteral("①") << QByteArray("\x87\x40");
        QTest::newRow("taka") << QStringLiteral("髙") << QByteArray("\xfb\xfc");
        QTest::newRow("kabu") << QStringLiteral("㈱") << QByteArray("\x87\x8a");
        QTest::newRow("numero") << QStringLiteral("№") << QByteArray("\x87\x82");
        // The backslash maps to byte 0x5C and back as a backslash, although NarrowToWide turns it
        // into the full-width yen sign.
        QTest::newRow("backslash byte") << QStringLiteral("\\100") << QByteArray("\x5c" "100");
        QTest::newRow("half-width kana") << QStringLiteral("ｶﾞ") << QByteArray("\xb6\xde");
    }
    void cp932RoundTrip()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        bool ok = false;
        QCOMPARE(EncodeCp932(text, &ok), bytes);
        QVERIFY(ok);
        const DecodedText decoded = DecodeCp932(bytes);
        QCOMPARE(decoded.text, text);
        QVERIFY(decoded.clean);
    }

    void lookalikes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("twin");
        // The typed character and its twin encode to the same bytes, and decoding yields the twin,
        // so a round trip replaces the typed form.
        QTest::newRow("wave dash") << QStringLiteral("〜") << QStringLiteral("～");
        QTest::newRow("minus sign") << QStringLiteral("−") << QStringLiteral("－");
        QTest::newRow("double vertical line") << QStringLiteral("‖") << QStringLiteral("∥");
        QTest::newRow("cent pound not") << QStringLiteral("¢£¬") << QStringLiteral("￠￡￢");
    }
    void lookalikes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, twin);
        bool ok = false;
        const QByteArray bytes = EncodeCp932(typed, &ok);
        QVERIFY(ok);
        QCOMPARE(bytes, EncodeCp932(twin));
        QCOMPARE(DecodeCp932(bytes).text, twin);
        // FirstUnencodable does not report these characters, because the encoder accepts them.
        QVERIFY(FirstUnencodable(typed).isEmpty());
    }

    void unencodable()
    {
        bool ok = true;
        const QString text = QStringLiteral("a😀b\u4E02c"); // an emoji and a kanji outside CP932
        // Each unencodable character becomes a single '?', the emoji included although it takes
        // two UTF-16 units, and ok is cleared.
        QCOMPARE(EncodeCp932(text, &ok), QByteArray("a?b?c"));
        QVERIFY(!ok);
        // FirstUnencodable returns the first offending character whole, here both halves of the
        // surrogate pair.
        QCOMPARE(FirstUnencodable(text), QStringLiteral("😀"));

        // A high surrogate without its low half stands alone: the character after it is kept.
        const QString broken = QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b");
        QCOMPARE(EncodeCp932(broken), QByteArray("a?b"));
        QCOMPARE(FirstUnencodable(broken), QString(QChar(0xD83D)));
    }

    void badBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        const QString R(QChar::ReplacementCharacter);
        // A lead byte with nothing after it becomes one replacement character at the end.
        QTest::newRow("truncated at the end") << QByteArray("ab\x94") << QStringLiteral("ab") + R;
        // When the second byte is not a valid trail byte, only the lead byte is replaced, and the
        // following byte is decoded on its own, here as a space.
        QTest::newRow("bad trail byte") << QByteArray("\x94\x20x") << R + QStringLiteral(" x");
        // A bad pair in the middle must not swallow the CR LF after it, so the line structure
        // survives the damage.
        QTest::newRow("bad between good") << QByteArray("\x94\x5b\x81\x0d\x0a\x95\x69")
                                          << QStringLiteral("納") + R + QStringLiteral("\r\n品");
        // A well-formed pair with no assigned character is replaced as one unit, consuming both
        // bytes.
        QTest::newRow("unassigned pair") << QByteArray("a\x85\x40" "b\x82\xa0") << QStringLiteral("a") + R + QStringLiteral("bあ");
        // Bytes that can be neither a single character nor a lead give one replacement each.
        QTest::newRow("lone trail range") << QByteArray("\xfd\xfe\xff") << R + R + R;
    }
    void badBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const DecodedText decoded = DecodeCp932(bytes);
        QCOMPARE(decoded.text, text);
        // Any replacement clears clean, which lets callers tell a damaged file from a good one.
        QVERIFY(!decoded.clean);
    }

    void anyBytesDecode()
    {
        // Every pair of bytes, and every lead byte cut off: no crash, every byte accounted for.
        QByteArray all;
        // Lead values 0 to 255 paired with trail values 0, 7, ..., 252 give 256 × 37 = 9472 pairs,
        // or 18944 bytes.
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; b += 7)
                all.append(char(a)).append(char(b));
        // A final lead byte with no trail tests truncation after all the pairs, and must show up
        // as the last character.
        all.append('\x81');
        const DecodedText decoded = DecodeCp932(all);
        QVERIFY(!decoded.clean);
        QVERIFY(decoded.text.size() > 0);
        QVERIFY(decoded.text.endsWith(QChar::ReplacementCharacter));
    }

    void splitCrLf_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        // Only CR LF ends a line, and a final CR LF does not add an empty line after it.
        QTest::newRow("two lines") << QStringLiteral("a\r\nb\r\n") << L({"a", "b"});
        QTest::newRow("no final break") << QStringLiteral("a\r\nb") << L({"a", "b"});
        QTest::newRow("empty lines kept") << QStringLiteral(">\r\n\r\n>x\r\n") << L({">", "", ">x"});
        // A lone CR or LF does not end a line and stays inside it.
        QTest::newRow("lone CR and LF stay inside") << QStringLiteral("a\rb\nc\r\n") << L({"a\rb\nc"});
        // Empty text gives no lines at all, whereas a single CR LF gives one empty line.
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("one empty line") << QStringLiteral("\r\n") << L({""});
    }
    void splitCrLf()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(SplitCrLf(text), lines);
    }

    void writeAndReadBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("slip.txt"));
        // The empty last string still gets its own CR LF, so the file ends with two of them.
        const QStringList lines{QStringLiteral("[Ver.20191001]"), QStringLiteral(">山田〜商店"), QString()};
        QVERIFY(WriteTextLines(path, lines));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Lines are written as CP932 with CR LF after each one, including the last; the typed wave
        // dash is written with its lookalike's bytes.
        QCOMPARE(file.readAll(), QByteArray("[Ver.20191001]\r\n>\x8eR\x93\x63\x81\x60\x8f\xa4\x93\x58\r\n\r\n"));
        const TextFileContent read = ReadTextLines(path);
        QVERIFY(read.opened && read.clean);
        // Reading back gives the full-width tilde in place of the typed wave dash, as the
        // lookalike rows predict.
        QCOMPARE(read.lines, (QStringList{QStringLiteral("[Ver.20191001]"), QStringLiteral(">山田～商店"), QString()}));
        // A missing file is reported through opened, not as a successful read with no lines.
        QVERIFY(!ReadTextLines(dir.filePath(QStringLiteral("missing"))).opened);
    }

    // A write that fails (here: the file size limit stands in for a full disk) leaves the old file whole.
    void failedWriteKeepsOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("keep.txt"));
        QVERIFY(WriteTextLines(path, {QStringLiteral("old")}));

        // The current limits are saved so they can be put back exactly.
        struct rlimit saved {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Going past the file size limit raises SIGXFSZ, which by default ends the process;
        // ignoring it makes the write fail with an error instead.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        // Only the soft limit is lowered, to 1024 bytes, below the at least 5000 bytes that 5000
        // 'x' characters need; the hard limit stays, so the saved soft limit can be restored.
        small.rlim_cur = 1024;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        QString error;
        const bool written = WriteTextLines(path, {QString(5000, u'x')}, &error);
        // The limit and the handler are restored before any check, because a failing QVERIFY
        // returns from the slot and would leave the lowered limit in place for later tests.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);

        QVERIFY(!written);
        QVERIFY(!error.isEmpty());
        QCOMPARE(ReadTextLines(path).lines, QStringList{QStringLiteral("old")});
        // Only the original file remains in the folder, so a failed write leaves no extra file
        // behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.txt")});

        // A folder that does not exist: nothing written, no crash.
        QVERIFY(!WriteTextLines(dir.filePath(QStringLiteral("no/such/file.txt")), {QStringLiteral("x")}));
    }
};

PELMO_TEST_GUILESS_MAIN(TestText)
#include "tst_text.moc"
