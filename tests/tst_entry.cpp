/*
 * Checks the editor's keyboard rules without a window: where Enter leads from each field under
 * each row layout, how the slip number steps, and how stepping, retyping and reformatting the date
 * moves between the one-rate and two-rate regimes. init pins today to 2020/04/01 before every
 * test, and that is the date an unreadable entry falls back to. Each slip-number case runs through
 * SlipNumberStep and through the editor's stepSlipNumber, so the two must agree.
 */
#include "TestHome.h"

#include "core/Clock.h"
#include "core/EntryRules.h"
#include "core/SlipEditor.h"

#include <QCoreApplication>

// Lets these types serve as QTest data columns and QFETCH values.
Q_DECLARE_METATYPE(EntryField)
Q_DECLARE_METATYPE(RowLayout)

class TestEntry : public QObject
{
    Q_OBJECT

private slots:
    void init() { SetToday(QDate(2020, 4, 1)); }

    void enterPath()
    {
        // Walk the whole customer path from the date and back, under each layout.
        for (RowLayout layout : {RowLayout::HalfSheet7, RowLayout::FullSheet28, RowLayout::ThirdSheet7}) {
            QList<EntryField> path;
            EntryField f{EntryKind::Day, 0};
            // The 200-step cap keeps a path that never returns to the date from looping forever;
            // the walk ends on the date, which is not recorded.
            for (int step = 0; step < 200; ++step) {
                const auto next = NextOnEnter(f, layout);
                QVERIFY(next);
                f = *next;
                if (f == EntryField{EntryKind::Day, 0})
                    break;
                path << f;
            }
            const int rows = LiveRows(layout);
            // 2 for kind and number, 5 party lines, 1 honorific, then 5 fields per live row: with
            // the 7 rows of the half sheet, 8 + 35 = 43.
            QCOMPARE(path.size(), 2 + 5 + 1 + rows * 5);
            QCOMPARE(path[0], (EntryField{EntryKind::SlipKind, 0}));
            QCOMPARE(path[1], (EntryField{EntryKind::SlipNumber, 0}));
            QCOMPARE(path[2], (EntryField{EntryKind::Party, 0}));
            QCOMPARE(path[5], (EntryField{EntryKind::Party, 3}));
            QCOMPARE(path[6], (EntryField{EntryKind::Honorific, 0}));
            // The honorific sits between the fourth and fifth party lines.
            QCOMPARE(path[7], (EntryField{EntryKind::Party, 4}));
            QCOMPARE(path[8], (EntryField{EntryKind::ProductName, 0}));
            QCOMPARE(path[9], (EntryField{EntryKind::Quantity, 0}));
            QCOMPARE(path[10], (EntryField{EntryKind::UnitPrice, 0}));
            QCOMPARE(path[11], (EntryField{EntryKind::Amount, 0}));
            QCOMPARE(path[12], (EntryField{EntryKind::Remarks, 0}));
            QCOMPARE(path[13], (EntryField{EntryKind::ProductName, 1}));
            QCOMPARE(path.last(), (EntryField{EntryKind::Remarks, rows - 1}));
        }
    }

    void enterSteps_data()
    {
        QTest::addColumn<EntryField>("from");
        QTest::addColumn<RowLayout>("layout");
        // A Message field here is only a marker that NextOnEnter must return nothing.
        QTest::addColumn<EntryField>("to"); // Message kind = no Enter handling
        const EntryField none{EntryKind::Message, -1};
        QTest::newRow("row 7 remarks, half sheet") << EntryField{EntryKind::Remarks, 6} << RowLayout::HalfSheet7
                                                    << EntryField{EntryKind::Day, 0};
        QTest::newRow("row 7 remarks, third sheet") << EntryField{EntryKind::Remarks, 6} << RowLayout::ThirdSheet7
                                                     << EntryField{EntryKind::Day, 0};
        // The full sheet has rows past index 6, so Enter goes on to row 7 instead of back to the
        // date.
        QTest::newRow("row 7 remarks, full sheet") << EntryField{EntryKind::Remarks, 6} << RowLayout::FullSheet28
                                                    << EntryField{EntryKind::ProductName, 7};
        QTest::newRow("row 28 remarks") << EntryField{EntryKind::Remarks, 27} << RowLayout::FullSheet28
                                        << EntryField{EntryKind::Day, 0};
        QTest::newRow("issuer 5") << EntryField{EntryKind::Party, 5} << RowLayout::HalfSheet7
                                  << EntryField{EntryKind::Party, 6};
        QTest::newRow("issuer 8") << EntryField{EntryKind::Party, 8} << RowLayout::HalfSheet7
                                  << EntryField{EntryKind::Party, 9};
        QTest::newRow("issuer last") << EntryField{EntryKind::Party, 9} << RowLayout::HalfSheet7
                                     << EntryField{EntryKind::ProductName, 0};
        QTest::newRow("totals") << EntryField{EntryKind::Total, 2} << RowLayout::HalfSheet7 << none;
        QTest::newRow("message") << EntryField{EntryKind::Message, 0} << RowLayout::HalfSheet7 << none;
    }
    void enterSteps()
    {
        QFETCH(EntryField, from);
        QFETCH(RowLayout, layout);
        QFETCH(EntryField, to);
        const auto next = NextOnEnter(from, layout);
        // *next is read only where a field is expected; marker rows require an empty result.
        if (to.kind == EntryKind::Message)
            QVERIFY(!next);
        else
            QCOMPARE(*next, to);
    }

    void slipNumberStep_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QString>("result");
        QTest::newRow("down") << QStringLiteral("000009") << true << QStringLiteral("000010");
        QTest::newRow("up") << QStringLiteral("000010") << false << QStringLiteral("000009");
        QTest::newRow("up to zero") << QStringLiteral("000001") << false << QStringLiteral("000000");
        QTest::newRow("up stays at zero") << QStringLiteral("000000") << false << QStringLiteral("000000");
        // 999999 wraps to 000000 on Down instead of growing a seventh digit.
        QTest::newRow("down wraps") << QStringLiteral("999999") << true << QStringLiteral("000000");
        // An empty number counts as zero: Down gives 000001, and Up stays at 000000.
        QTest::newRow("down from empty") << QString() << true << QStringLiteral("000001");
        QTest::newRow("up from empty") << QString() << false << QStringLiteral("000000");
        // 12abc steps as 12 would and comes back padded to six digits: 000013.
        QTest::newRow("down from text") << QStringLiteral("12abc") << true << QStringLiteral("000013");
        // A seven-digit number keeps its width: Up from 1000001 gives 1000000.
        QTest::newRow("up from seven digits") << QStringLiteral("1000001") << false << QStringLiteral("1000000");
        QTest::newRow("negative") << QStringLiteral("-5") << true << QStringLiteral("000000");
    }
    void slipNumberStep()
    {
        QFETCH(QString, number);
        QFETCH(bool, down);
        QFETCH(QString, result);
        QCOMPARE(SlipNumberStep(number, down), result);
        SlipEditor editor;
        editor.setSlipNumber(number);
        editor.stepSlipNumber(down);
        QCOMPARE(editor.document().SlipNumber, result);
    }

    // Up on 2019/10/01 goes to 2019/09/30 and clears the marks; Down shows them again, empty.
    void dateStepFollowsRegime()
    {
        SlipEditor editor;
        editor.setRecalcGate(Gate::Running);
        editor.setSlipDate(QStringLiteral("2019/10/01"));
        editor.setTaxMode(TaxMode::Exclusive);
        editor.setAmount(0, QStringLiteral("1000"));
        editor.setReducedRate(0, 1);
        // Up steps back a day to 2019/09/30, before two rates: the reduced mark is cleared, and
        // ¥1,000 with tax added at the single 8 % rate gives 80.
        editor.stepDate(false, false);
        QCOMPARE(editor.document().SlipDate, QStringLiteral("2019/09/30"));
        QVERIFY(!editor.twoRatesShown());
        QCOMPARE(editor.document().row(0).ReducedRate, 0);
        QCOMPARE(editor.document().totals(2).Tax, QStringLiteral("80"));
        // Down returns to 2019/10/01; the marks show again but stay cleared, so the ¥1,000 is
        // taxed at 10 %: 100.
        editor.stepDate(true, false);
        QVERIFY(editor.twoRatesShown());
        QCOMPARE(editor.document().row(0).ReducedRate, 0);
        QCOMPARE(editor.document().totals(2).Tax, QStringLiteral("100"));

        editor.setSlipDate(QStringLiteral("2020/01/31"));
        // The second argument steps by a month: 2020/01/31 plus one month ends on the leap-year
        // day 2020/02/29.
        editor.stepDate(true, true);
        QCOMPARE(editor.document().SlipDate, QStringLiteral("2020/02/29"));
        editor.setSlipDate(QStringLiteral("いつか"));
        // Text that is not a date is left as it stands.
        editor.stepDate(true, false);
        QCOMPARE(editor.document().SlipDate, QStringLiteral("いつか"));
    }

    // Typing 2019/10/1 over a one-rate date keeps the regime until the field is left; leaving rewrites the
    // date and switches to two rates.
    void reformatSwitchesRegime()
    {
        SlipEditor editor;
        editor.setRecalcGate(Gate::Running);
        editor.setSlipDate(QStringLiteral("2019/09/30"));
        editor.typeSlipDate(QStringLiteral("2019/10/1"));
        QVERIFY(!editor.twoRatesShown());
        // Only reformatDate settles the typed date: it pads the day to 01 and turns on two rates.
        editor.reformatDate();
        QCOMPARE(editor.document().SlipDate, QStringLiteral("2019/10/01"));
        QVERIFY(editor.twoRatesShown());

        editor.setSlipDate(QStringLiteral("H31/4/30"));
        editor.reformatDate();
        QCOMPARE(editor.document().SlipDate, QStringLiteral("2019/04/30"));

        editor.setSlipDate(QStringLiteral("xyz"));
        editor.reformatDate();
        // Unreadable text becomes today, 2020/04/01 as init pinned it.
        QCOMPARE(editor.document().SlipDate, QStringLiteral("2020/04/01"));

        editor.setSlipDate(QStringLiteral("2019/01/01"));
        editor.setDateToday();
        QCOMPARE(editor.document().SlipDate, QStringLiteral("2020/04/01"));
    }
};

PELMO_TEST_GUILESS_MAIN(TestEntry)
#include "tst_entry.moc"
