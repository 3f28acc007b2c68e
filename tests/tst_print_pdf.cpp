// End to end: slips rendered into real PDF files, positions and fonts read back with poppler's tools.
// With PELMO_PRINT_SAMPLES set to a folder, the sample slips of every layout are also written there.
#include "TestHome.h"

#include "PrintFixture.h"
#include "print/fonts/PrintFonts.h"
#include "print/surfaces/QtPageSurface.h"
#include "print/surfaces/RecordingSurface.h"
#include "print/forms/SlipPrintOptions.h"
#include "print/forms/SlipPrinter.h"

#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// One word of pdftotext's bounding-box output, with its position converted to millimetres so it
// can be compared directly with RecordingSurface items.
struct Word
{
    QString text;
    double x; // mm
    double y; // mm, top of the glyph box
};

// Renders slips into a PDF file with the Qt surface, as the PDF printer does (no margins).
bool renderPdf(const QString &path, const QList<SlipDocument> &slips, const SlipPrintOptions &options,
               int extraNewPages = 0)
{
    QPdfWriter writer(path);
    // At 1200 dpi one device pixel is 25.4 / 1200 ≈ 0.021 mm, far below the 0.3 mm tolerance that
    // positions are checked against.
    writer.setResolution(1200);
    // Zero margins put the page origin at the sheet's corner; printerOriginIsThePrintableArea
    // covers the case where margins shift everything.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QtPageSurface surface(&writer);
    for (const SlipDocument &slip : slips) {
        PrintSlip(surface, slip, options);
        // noBlankSheets passes 2 here, and its page count shows whether these extra breaks add
        // sheets.
        for (int i = 0; i < extraNewPages; ++i)
            surface.NewPage();
    }
    // ok() is read after EndDoc, so the result also covers the finishing of the document.
    surface.EndDoc();
    return surface.ok();
}

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // A run longer than 30 s or a non-zero exit gives an empty string, so words returns an empty
    // list and pageCount returns -1, and the checks fail instead of hanging.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QList<Word> words(const QString &pdf)
{
    // With -bbox the output is an HTML page with one <word> element per word, in PDF points; "-"
    // sends it to standard output.
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // Only xMin, yMin and the text are captured; the expression is static, so it is compiled once.
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    QList<Word> out;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // Only &amp; is unescaped, and none of the compared texts holds another entity. Points
        // become millimetres by 25.4 / 72; for example, 72 pt gives 25.4 mm.
        out.append({m.captured(3).replace(QStringLiteral("&amp;"), QStringLiteral("&")),
                    m.captured(1).toDouble() * 25.4 / 72.0, m.captured(2).toDouble() * 25.4 / 72.0});
    }
    return out;
}

int pageCount(const QString &pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // -1 when pdfinfo failed or printed no Pages line, so it can never equal a real page count.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

bool havePoppler()
{
    // Both tools must be found on the PATH, or initTestCase skips the class.
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty();
}

} // namespace

// Renders slips into real PDF files and reads them back with poppler's tools, checking each text
// against the position the same slip gives on a RecordingSurface.
class TestPrintPdf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Called before any slip is drawn, because the font names checked through pdffonts depend
        // on the faces that get embedded.
        installFontSubstitutions();
        // A QSKIP in initTestCase skips every test of the class.
        if (!havePoppler())
            QSKIP("poppler-utils (pdftotext, pdffonts) are not installed");
    }

    void positionsReadBack_data()
    {
        QTest::addColumn<int>("layout");
        QTest::newRow("full sheet") << int(RowLayout::FullSheet28);
        QTest::newRow("half sheet") << int(RowLayout::HalfSheet7);
        QTest::newRow("third sheet") << int(RowLayout::ThirdSheet7);
    }

    void positionsReadBack()
    {
        QFETCH(int, layout);
        const SlipDocument slip = SampleSlip(RowLayout(layout));
        SlipPrintOptions options;
        options.printLineNumbers = true;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("slip.pdf"));
        QVERIFY(renderPdf(pdf, {slip}, options));

        // The same slip drawn on a RecordingSurface gives the position the printing code asked for
        // each text, so no coordinates are hard-coded here.
        RecordingSurface rec;
        PrintSlip(rec, slip, options);
        const QList<Word> found = words(pdf);
        QVERIFY(!found.isEmpty());
        // Texts without blanks are one word each in the PDF: their first occurrence on the first page.
        int compared = 0;
        // Only texts without blanks are used, because pdftotext splits at spaces and each text
        // must come back as a single word.
        for (const QString &t : {QStringLiteral("000123"), QStringLiteral("2019/10/01"), QStringLiteral("納品書"),
                                 QStringLiteral("商品1"), QStringLiteral("備考1"), QStringLiteral("有限会社テスト工房"),
                                 QStringLiteral("100-0001"), QStringLiteral("消費税額"), QStringLiteral("伝票No"),
                                 QStringLiteral("外税表示です"), QStringLiteral("※軽減税率(8%)適用商品")}) {
            const RecordingSurface::Item *want = rec.findText(t);
            QVERIFY2(want, qPrintable(t));
            // find_if takes the first match in reading order, so a text that is printed more than
            // once is compared at its first occurrence.
            auto it = std::find_if(found.begin(), found.end(), [&](const Word &w) { return w.text == t; });
            QVERIFY2(it != found.end(), qPrintable(t));
            QVERIFY2(qAbs(it->x - want->x) < 0.3 && qAbs(it->y - want->y) < 0.3,
                     qPrintable(QStringLiteral("%1 at %2,%3, expected %4,%5").arg(t).arg(it->x).arg(it->y)
                                    .arg(want->x).arg(want->y)));
            ++compared;
        }
        // The count shows that the loop ran over all 11 texts and did not stop early.
        QCOMPARE(compared, 11);

        const QString fonts = run(QStringLiteral("pdffonts"), {pdf});
        // All four IPA faces must be listed by pdffonts, so each was used and embedded.
        for (const char *face : {"IPAMincho", "IPAGothic", "IPAPMincho", "IPAPGothic"})
            QVERIFY2(fonts.contains(QLatin1String(face)), face);
    }

    // A printer's page starts at its printable area: everything moves by the printer's margins.
    void printerOriginIsThePrintableArea()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("printer.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // 4.2 mm left and right and 5.0 mm top and bottom; the expected position below adds these
        // margins.
        printer.setPageMargins(QMarginsF(4.2, 5.0, 4.2, 5.0), QPageLayout::Millimeter);
        {
            // The surface has its own scope, so it is destroyed before the PDF is read back.
            QtPageSurface surface(&printer);
            PrintSlip(surface, SampleSlip(RowLayout::HalfSheet7), SlipPrintOptions());
            surface.EndDoc();
            QVERIFY(surface.ok());
        }
        const QList<Word> found = words(pdf);
        auto it = std::find_if(found.begin(), found.end(), [](const Word &w) { return w.text == QStringLiteral("000123"); });
        QVERIFY(it != found.end());
        // Expected x = 4.2 + 11 + 23.283 = 38.483 mm and y = 5.0 + 14 + 2.117 = 21.117 mm, each
        // the margin plus the text's place on a page without margins.
        QVERIFY2(qAbs(it->x - (4.2 + 11 + 23.283)) < 0.3 && qAbs(it->y - (5.0 + 14 + 2.117)) < 0.3,
                 qPrintable(QStringLiteral("%1,%2").arg(it->x).arg(it->y)));
        QCOMPARE(pageCount(pdf), 1);
    }

    void noBlankSheets()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("run.pdf"));
        SlipPrintOptions options;
        // Two of the three copy switches are on, which per the comment below gives each slip two
        // sheets in this layout.
        options.copies = {true, true, false};
        // Two slips of a continuous run, each followed by a page break, in the half-sheet layout: the
        // slip and 控1 share a sheet, 控2 has the next, and the break after the last slip adds nothing.
        QVERIFY(renderPdf(pdf, {SampleSlip(RowLayout::HalfSheet7), SampleSlip(RowLayout::HalfSheet7)}, options, 2));
        // 2 slips × 2 sheets = 4, so the extra page breaks after each slip added no sheets.
        QCOMPARE(pageCount(pdf), 4);
    }

    // Writes the sample slips of every layout to $PELMO_PRINT_SAMPLES for a look (pdftoppm -png -r 100).
    void writeSamples()
    {
        // Empty when the variable is unset, and then the test skips.
        const QString out = qEnvironmentVariable("PELMO_PRINT_SAMPLES");
        if (out.isEmpty())
            QSKIP("set PELMO_PRINT_SAMPLES to a folder to write sample slips");
        QDir().mkpath(out);
        const QList<QPair<QString, RowLayout>> layouts{{QStringLiteral("half"), RowLayout::HalfSheet7},
                                                       {QStringLiteral("third"), RowLayout::ThirdSheet7},
                                                       {QStringLiteral("full"), RowLayout::FullSheet28}};
        // A 76 × 76 transparent picture with a red ring and text, set as the seal on every sample.
        QImage seal(76, 76, QImage::Format_ARGB32);
        seal.fill(Qt::transparent);
        {
            QPainter p(&seal);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(220, 0, 0), 4));
            p.drawEllipse(QRectF(4, 4, 68, 68));
            p.setFont(PrintFont(GothicFontName(), 16, true));
            p.setPen(QColor(220, 0, 0));
            p.drawText(QRectF(4, 4, 68, 68), Qt::AlignCenter, QStringLiteral("テスト"));
        }
        for (const auto &[name, layout] : layouts) {
            SlipDocument slip = SampleSlip(layout);
            // The long product name, long remark and three-line message (CRLF breaks) make the
            // samples show shrunk text and a multi-line message.
            slip.row(1).ProductName = QStringLiteral("とても長い商品名がここに入りますので小さくなって収まるはずです");
            slip.row(2).Remarks = QStringLiteral("長い備考欄のテキストも縮小");
            slip.Message = QStringLiteral("毎度ありがとうございます。\r\n二行目のメッセージ\r\n三行目");
            SlipPrintOptions options;
            options.copies = {true, true, true};
            options.printLineNumbers = true;
            SetSlipSeal(options, seal);
            QVERIFY(renderPdf(out + QStringLiteral("/slip-%1.pdf").arg(name), {slip}, options));
            // The second file has white rules, all copies off and a date one day before the
            // sample's 2019/10/01.
            options.ruleColour = Qt::white;
            options.copies = {false, false, false};
            slip.SlipDate = QStringLiteral("2019/09/30");
            QVERIFY(renderPdf(out + QStringLiteral("/slip-%1-eco-oldrate.pdf").arg(name), {slip}, options));
        }
    }
};

PELMO_TEST_MAIN(TestPrintPdf)
#include "tst_print_pdf.moc"
