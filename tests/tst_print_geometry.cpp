// The slip form's geometry: the ruled frame must follow from the field positions, in both layouts.
#include "TestHome.h"

#include "print/forms/SlipFormGeometry.h"

using namespace SlipFormGeometry;

class TestPrintGeometry : public QObject
{
    Q_OBJECT

private slots:
    void frameFollowsFields_data()
    {
        QTest::addColumn<int>("layout");
        QTest::newRow("full sheet") << int(RowLayout::FullSheet28);
        QTest::newRow("half sheet") << int(RowLayout::HalfSheet7);
        QTest::newRow("third sheet") << int(RowLayout::ThirdSheet7);
    }

    void frameFollowsFields()
    {
        QFETCH(int, layout);
        const auto l = RowLayout(layout);
        namespace F = SlipFrameGeometry;
        // Table: from the first header's left - 1 to the right edge marker - 1 + 20; 2 mm above the headers.
        QCOMPARE(F::TableLeft, Caption(0, l).left - 1.0);
        QVERIFY(qAbs(F::TableRight - (Caption(5, l).left - 1.0 + PaperShift)) < 1e-9);
        QVERIFY(qAbs(F::BandTop - (Caption(0, l).top - 2.0)) < 1e-9);
        // Each row rule 0.5 mm above its row; the bottom 0.5 mm below the last live row.
        for (int i = 0; i <= LastRow(l); ++i)
            QVERIFY(qAbs(F::RowRule(i) - (RowTop(i) - 0.5)) < 1e-3);
        QVERIFY(qAbs(F::TableBottom(l) - (RowTop(LastRow(l)) + RowHeight + 0.5)) < 1e-3);
        // Column rule i lies 1 mm left of header i, plus 20 mm.
        for (int i = 1; i <= 4; ++i)
            QVERIFY(qAbs(F::ColumnRules[std::size_t(i - 1)] - (Caption(i, l).left - 1.0 + PaperShift)) < 1e-9);
        // Totals box: 1 mm left of the row captions, 1 mm right of the gross column, 3 mm below the captions'
        // top, 5 mm below the last totals row.
        QVERIFY(qAbs(F::TotalsLeft - (Caption(14, l).left - 1.0)) < 1e-9);
        const FieldBox gross2 = TotalsField(TotalsColumn::Gross, 2, l);
        QVERIFY(qAbs(F::TotalsRight - (gross2.left + gross2.width + 1.0)) < 1e-9);
        QVERIFY(qAbs(F::TotalsTop(l) - (Caption(8, l).top + 3.0)) < 1e-3);
        QVERIFY(qAbs(F::TotalsBottom(l) - (gross2.top + gross2.height + 5.0)) < 2e-3);
        for (int k = 0; k < 3; ++k)
            QVERIFY(qAbs(F::TotalsRowRule(k, l) - (TotalsField(TotalsColumn::Base, k, l).top + 5.0)) < 1e-3);
        // Totals column rules 1 mm left of 消費税額, 本体, 税込.
        QVERIFY(qAbs(F::TotalsColumnRules[0] - (Caption(7, l).left - 1.0)) < 1e-9);
        QVERIFY(qAbs(F::TotalsColumnRules[1] - (Caption(8, l).left - 1.0)) < 1e-9);
        QVERIFY(qAbs(F::TotalsColumnRules[2] - (Caption(9, l).left - 1.0)) < 1e-9);
        QVERIFY(qAbs(F::SideBoxRight - (gross2.left + gross2.width + 6.0)) < 1e-9);
    }

    void fieldsDoNotOverlapTheirRules()
    {
        // On screen every row field ends left of the next column rule (rules are 20 mm further left there).
        const std::array<RowColumn, 4> cols{RowColumn::Quantity, RowColumn::UnitPrice, RowColumn::Amount,
                                            RowColumn::Remarks};
        for (std::size_t c = 0; c < cols.size(); ++c) {
            const FieldBox f = RowField(cols[c], 0);
            const double nextRule = c + 1 < cols.size() ? SlipFrameGeometry::ColumnRules[c + 1]
                                                        : SlipFrameGeometry::TableRight;
            QVERIFY2(f.left + f.width <= nextRule - PaperShift, qPrintable(QString::number(int(c))));
            QVERIFY(f.left > SlipFrameGeometry::ColumnRules[c] - PaperShift);
        }
        QVERIFY(!Caption(12, RowLayout::FullSheet28).valid);
        QCOMPARE(Party(9).top + Party(9).height, 35.718);
    }

    void typefaceMarker()
    {
        SlipFormFonts f = SlipFormFonts::designed();
        QCOMPARE(f.party[3], (FieldFont{PMinchoFontName(), 11.25, false}));
        QCOMPARE(f.slipKind.size, 14.25);
        f.applyTypefaceMarker();
        QCOMPARE(f.party[3], (FieldFont{PGothicFontName(), 11.25, false}));
        QCOMPARE(f.message.name, PGothicFontName());
        QCOMPARE(f.row, (FieldFont{GothicFontName(), 9.0, false}));
        QCOMPARE(f.totals.name, GothicFontName());
        QCOMPARE(f.party[9].name, PGothicFontName());
    }
};

PELMO_TEST_GUILESS_MAIN(TestPrintGeometry)
#include "tst_print_geometry.moc"
