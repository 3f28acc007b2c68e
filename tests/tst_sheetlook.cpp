// The slip sheet as it looks on screen: the slip title's size, the totals captions clear of the rules,
// and the header band's rules under eco printing.
#include "TestHome.h"

#include "app/common/ScreenUnits.h"
#include "app/slip/SlipSheet.h"

#include <QComboBox>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

namespace F = SlipFrameGeometry;
namespace G = SlipFormGeometry;

class TestSheetLook : public QObject
{
    Q_OBJECT

private slots:
    void slipTitleIsDrawnAtItsSize()
    {
        SlipSheet sheet(nullptr);
        // What is typed and shown is the combo box's edit field, which must not fall back to the sheet's font.
        QLineEdit *title = sheet.kindField()->lineEdit();
        QVERIFY(title);
        QCOMPARE(title->font().pointSizeF(), 14.25);
        QVERIFY(QFontInfo(title->font()).family().startsWith(QStringLiteral("IPA")));
        QCOMPARE(sheet.honorificField()->lineEdit()->font().pointSizeF(), 11.25);
    }

    void totalsCaptionsStandBetweenTheRules_data()
    {
        QTest::addColumn<RowLayout>("layout");
        QTest::newRow("half sheet") << RowLayout::HalfSheet7;
        QTest::newRow("full sheet") << RowLayout::FullSheet28;
    }
    void totalsCaptionsStandBetweenTheRules()
    {
        QFETCH(RowLayout, layout);
        SlipSheet sheet(nullptr);
        sheet.applyLayout(layout, true);
        const double d = G::TotalsOffset(layout);
        const int rowsRule = Mm(193.675 + d); // the rule under the rows
        const int boxRule = Mm(197.600 + d);  // the totals box's top rule
        for (std::size_t i : {7u, 8u, 9u}) {
            const QRect box = sheet.caption(i)->geometry();
            QVERIFY2(box.top() > rowsRule && box.bottom() < boxRule, qPrintable(sheet.caption(i)->text()));
            // The caption's text fits the box it is drawn in.
            QVERIFY(sheet.caption(i)->fontMetrics().ascent() + sheet.caption(i)->fontMetrics().descent()
                    <= box.height());
        }
    }

    void ecoPrintingShowsTheBandsRules_data()
    {
        QTest::addColumn<quint32>("ruleColour");
        QTest::addColumn<QColor>("band");
        QTest::addColumn<QColor>("rule");
        // Colours are &H00BBGGRR. A coloured band hides its rules, as on paper; a white band shows them
        // in the text colour.
        QTest::newRow("blue rules") << quint32(0x800000) << QColor(0, 0, 0x80) << QColor(0, 0, 0x80);
        QTest::newRow("eco (white rules)") << quint32(0xFFFFFF) << QColor(Qt::white) << QColor(0x20, 0x40, 0x60);
    }
    void ecoPrintingShowsTheBandsRules()
    {
        QFETCH(quint32, ruleColour);
        QFETCH(QColor, band);
        QFETCH(QColor, rule);
        SlipSheet sheet(nullptr);
        sheet.applyRuleColour(ruleColour, 0x604020);
        const QImage image = sheet.grab().toImage();
        const int y = Mm((F::BandTop + F::BandBottom) / 2);
        const int ruleX = Mm(F::ColumnRules[1] - G::PaperShift);
        // A point of the band between the captions and the column rules.
        const int bandX = Mm(F::TableLeft + 1.0);
        QCOMPARE(image.pixelColor(bandX, y), band);
        QCOMPARE(image.pixelColor(ruleX, y), rule);
    }
};

PELMO_TEST_MAIN(TestSheetLook)
#include "tst_sheetlook.moc"
