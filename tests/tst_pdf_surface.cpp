// The PDF surface against the Qt painter on a QPdfWriter (as the PDF printer drew until now): the same
// printouts are drawn through both, rendered with poppler and compared as pictures, as extracted text and
// by their fonts. With PELMO_PDF_SAMPLES set to a folder, both PDFs and renderings of every case stay there.
#include "TestHome.h"

#include "PrintFixture.h"
#include "catalogue/ProductCatalogue.h"
#include "print/forms/CatalogueListPrinter.h"
#include "print/forms/InvoiceForm.h"
#include "print/forms/InvoicePrinter.h"
#include "print/pdf/PdfPageSurface.h"
#include "print/fonts/PrintFaceFiles.h"
#include "print/fonts/PrintFonts.h"
#include "print/surfaces/QtPageSurface.h"
#include "print/forms/ReceiptPrinter.h"
#include "print/surfaces/RecordingSurface.h"
#include "print/fonts/ShapedLine.h"
#include "print/forms/SlipPrintOptions.h"
#include "print/forms/SlipPrinter.h"
#include "print/pdf/TrueTypeSubset.h"
#include "receipt/ReceiptDocument.h"

#include <QBuffer>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QRawFont>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

namespace {

using Drawing = std::function<void(PageSurface &)>;

// Builds a 90 × 90 ARGB picture with a transparent background, a red ring and a bar. The
// transparency is why a mask is embedded with it. Each call returns a new QImage with the same
// pixels.
QImage sealPicture()
{
    QImage seal(90, 90, QImage::Format_ARGB32);
    seal.fill(Qt::transparent);
    QPainter p(&seal);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(220, 0, 0), 6));
    p.drawEllipse(QRectF(5, 5, 80, 80));
    p.drawLine(20, 45, 70, 45);
    return seal;
}

// The three copy flags keep the first copy always on, and the other two follow allCopies. The seal
// is set and shown in either case.
SlipPrintOptions slipOptions(bool allCopies)
{
    SlipPrintOptions options;
    options.copies = {true, allCopies, allCopies};
    SetSlipSeal(options, sealPicture());
    options.sealShown = true;
    return options;
}

// Only Party slots 0, 3 and 8 are filled, and the rest stay empty. Twelve detail rows give the
// invoice form a table to lay out.
CombinedInvoice sampleInvoice()
{
    CombinedInvoice inv;
    inv.Month = QStringLiteral("10月");
    inv.Party[0] = QStringLiteral("123-4567");
    inv.Party[3] = QStringLiteral("山田商店");
    inv.Honorific = QStringLiteral("御中");
    inv.Party[8] = QStringLiteral("Qavo商会");
    inv.Amounts = {QStringLiteral("5000"), QStringLiteral("12000"), QStringLiteral("960"),
                   QStringLiteral("17000")};
    inv.Totals = {TotalsRow{QStringLiteral("10000"), QStringLiteral("1000"), QStringLiteral("11000")},
                  TotalsRow{QStringLiteral("1000"), QStringLiteral("80"), QStringLiteral("1080")},
                  TotalsRow{QStringLiteral("11000"), QStringLiteral("1080"), QStringLiteral("12080")}};
    // Rows are named 品1 to 品12. Each has a full-width space in its fourth column and an empty last
    // column.
    for (int i = 1; i <= 12; ++i)
        inv.Details.append(InvoiceDetailRow{QStringLiteral("2019/10/01"), QStringLiteral("000001"),
                                            QStringLiteral("品") + QString::number(i), QStringLiteral("　"),
                                            QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("100"),
                                            QString()});
    return inv;
}

// Bold, colours, every line style, a landscape sheet after a portrait one, a picture drawn twice.
void drawSampler(PageSurface &s)
{
    // The surface is driven like a stateful canvas. Font, size, colour and position fields are set
    // first, and printText and Line then draw with whatever they hold.
    s.FontName = QStringLiteral("ＭＳ 明朝");
    s.FontSize = 12;
    s.CurrentX = 10;
    s.CurrentY = 10;
    s.printText(QStringLiteral("明朝 12pt 普通 ABC abc 123"));
    s.FontBold = true;
    s.CurrentY = 20;
    s.CurrentX = 10;
    s.printText(QStringLiteral("明朝 太字 納品書 合計請求書 Total ¥1,234"));
    s.FontName = QStringLiteral("ＭＳ Ｐゴシック");
    s.FontSize = 10.5;
    s.ForeColor = QColor(0, 0, 192);
    s.CurrentX = 10;
    s.CurrentY = 30;
    // One call carries tabs and a CR LF. Both surfaces must place the columns and the second line
    // the same way for the picture comparison to pass.
    s.printText(QStringLiteral("Ｐゴシック 太字 青\t列2\t列3\r\n二行目"));
    s.FontBold = false;
    s.ForeColor = QColor(200, 30, 30);
    s.CurrentX = 10;
    s.CurrentY = 45;
    s.printText(QStringLiteral("赤い文字 ＭＳ Ｐゴシック"));
    const PageSurface::LineStyle styles[] = {
        PageSurface::LineStyle::Solid,      PageSurface::LineStyle::Dash,
        PageSurface::LineStyle::Dot,        PageSurface::LineStyle::DashDot,
        PageSurface::LineStyle::DashDotDot, PageSurface::LineStyle::InsideSolid};
    double y = 60;
    // Six styles times two widths gives twelve lines, each 4 units below the last, from y = 60 to
    // y = 104.
    for (PageSurface::LineStyle style : styles) {
        s.DrawStyle = style;
        for (int width : {1, 3}) {
            s.DrawWidth = width;
            s.Line(10, y, 190, y, QColor(0, 0, 192));
            y += 4;
        }
    }
    s.DrawStyle = PageSurface::LineStyle::Solid;
    s.DrawWidth = 2;
    // A Box outlines the rectangle between the two corners. A FilledBox at 104 fills its rectangle
    // with a pale colour.
    s.Line(20, 120, 90, 160, Qt::black, PageSurface::LineKind::Box);
    s.Line(100, 120, 170, 160, QColor(255, 230, 230), PageSurface::LineKind::FilledBox);
    const QImage seal = sealPicture();
    s.PaintPicture(seal, 30, 170);
    // The same QImage is drawn a second time with an explicit width and height. This checks that a
    // repeated picture with a new size is placed correctly.
    s.PaintPicture(seal, 120, 170, 40, 20);
    // The landscape size is set before NewPage, so the second page comes out landscape. Portrait
    // is restored afterwards.
    s.setPageA4(PageSurface::Orientation::Landscape);
    s.NewPage();
    s.FontName = QStringLiteral("ＭＳ ゴシック");
    s.FontSize = 9;
    s.ForeColor = Qt::black;
    s.CurrentX = 200;
    s.CurrentY = 150;
    s.printText(QStringLiteral("横向きの頁 ゴシック"));
    s.Line(5, 5, 280, 190, Qt::black, PageSurface::LineKind::Box);
    s.PaintPicture(seal, 250, 10);
    s.setPageA4(PageSurface::Orientation::Portrait);
}

// One PDF as poppler sees it: a greyscale image of each page from pdftoppm and the laid-out text
// from pdftotext.
struct Rendering
{
    QList<QImage> pages;
    QString text;
};

// On a timeout after 60 s, a crash or a non-zero exit, this returns a marker such as "<pdftotext
// failed>" instead of output. A failing tool then shows up in the compared text rather than as two
// equal empty strings.
QString runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(program);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// pdftoppm at 100 dpi in grey writes one .pgm per page under the prefix. The loop reads pages in
// order and stops at the first page number with no file, so the page count is whatever pdftoppm
// produced.
Rendering render(const QString &pdf)
{
    Rendering r;
    const QString prefix = pdf + QStringLiteral(".page");
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"), pdf, prefix});
    for (int page = 1;; ++page) {
        QImage image;
        // pdftoppm zero-pads the page number to the width of the last page's number, so a 9-page
        // file gives "-1" and a 12-page file gives "-01". Trying both widths covers files of up to
        // 99 pages.
        for (const QString &digits : {QString::number(page), QString::number(page).rightJustified(2, u'0')}) {
            if (image.load(prefix + QLatin1Char('-') + digits + QStringLiteral(".pgm"))) break;
        }
        if (image.isNull()) break;
        r.pages.append(image.convertToFormat(QImage::Format_Grayscale8));
    }
    r.text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    return r;
}

// Pixels that differ by more than a quarter of the grey scale: edges antialiased a little differently
// differ by less, a text or line moved or drawn otherwise by more.
int differingPixels(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar *pa = a.constScanLine(y);
        const uchar *pb = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x)
            count += std::abs(int(pa[x]) - int(pb[x])) > 64 ? 1 : 0;
    }
    return count;
}

// A page in cells of 4 x 4 pixels (a quarter of a millimetre), each the mean grey of its pixels. Bold
// from a regular face is filled and stroked here, where Qt's writer drew it twice: the renderer draws the
// stroked glyphs as shapes and the filled ones from its glyph cache, on positions rounded otherwise, so
// edges differ by a fraction of a pixel. A glyph missing, drawn in another face or moved by a stroke's
// width still changes a cell; where the glyphs go is compared exactly by their positions
// (printoutTextsAreLaidOutAsQtDoes).
QImage cells(const QImage &page)
{
    // Integer division of the size drops leftover pixels. An 827-pixel-wide page gives 206 cells,
    // and the last 3 columns fall out.
    return page.scaled(page.size() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Counts pixels darker than mid-grey (below 128). It is used to prove a page actually shows
// something.
int darkPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *p = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            count += p[x] < 128 ? 1 : 0;
    }
    return count;
}

// All three poppler tools must be on the PATH. The picture and text tests skip rather than fail
// without them.
bool havePoppler()
{
    for (const char *tool : {"pdftoppm", "pdftotext", "pdffonts"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return false;
    }
    return true;
}

// A device that takes a number of bytes and then refuses every write, as a full disk does.
class FullDevice : public QIODevice
{
public:
    // The device opens itself write-only in the constructor, so the PDF surface receives an
    // already open device.
    explicit FullDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }
    qint64 written = 0;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // A write that would go past the room is refused whole and not counted. With room 3000 and
    // 2900 written, a 200-byte write returns -1 and written stays 2900, so written never exceeds
    // room.
    qint64 writeData(const char *, qint64 len) override
    {
        if (written + len > m_room) return -1;
        written += len;
        return len;
    }

private:
    qint64 m_room;
};

// Draws through the Qt painter on a QPdfWriter set up as the PDF printer set it up (A4, its default
// margins, 1200 dpi) and through the PDF surface, into two files.
void drawBoth(const Drawing &draw, const QString &name, const QString &qtPdf, const QString &ownPdf)
{
    {
        // The Qt writer and its file live in this block. Their destruction finishes and closes the
        // Qt PDF before the second one is written and before anything reads it.
        QFile file(qtPdf);
        // QVERIFY failing in a void helper only returns from the helper. Callers check
        // QTest::currentTestFailed afterwards.
        QVERIFY(file.open(QIODevice::WriteOnly));
        QPdfWriter writer(&file);
        writer.setTitle(name);
        writer.setCreator(QStringLiteral("Pelmo"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        QtPageSurface surface(&writer);
        draw(surface);
        surface.EndDoc();
    }
    QFile file(ownPdf);
    QVERIFY(file.open(QIODevice::WriteOnly));
    PdfPageSurface surface(&file, name, QStringLiteral("Pelmo"));
    draw(surface);
    surface.EndDoc();
    // Both state checks come after EndDoc, so they cover the whole write, trailer included.
    QVERIFY(surface.ok());
    QVERIFY(!surface.writeFailed());
}

void compareRenderings(const Rendering &own, const Rendering &qt)
{
    // Both PDFs must render the same number of pages with equal sizes. Each Qt page must have more
    // than 500 dark pixels, so two blank renderings cannot pass. At most 2 cells per page may
    // differ.
    QVERIFY(!qt.pages.isEmpty());
    QCOMPARE(own.pages.size(), qt.pages.size());
    for (qsizetype p = 0; p < qt.pages.size(); ++p) {
        QCOMPARE(own.pages[p].size(), qt.pages[p].size());
        QVERIFY2(darkPixels(qt.pages[p]) > 500, "the page shows something");
        const int differing = differingPixels(cells(own.pages[p]), cells(qt.pages[p]));
        QVERIFY2(differing <= 2,
                 qPrintable(QStringLiteral("page %1: %2 cells differ").arg(p + 1).arg(differing)));
    }
}

// The surface sits in an inner scope so that its destructor has run before the buffer's bytes are
// taken.
QByteArray drawToBuffer(const Drawing &draw)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        PdfPageSurface surface(&buffer, QStringLiteral("テスト"), QStringLiteral("Pelmo"));
        draw(surface);
        surface.EndDoc();
    }
    return buffer.data();
}

// The printouts both writers draw: a row name, a file name and the drawing.
struct Printout
{
    // newRow takes a const char *. The rows are string literals, so the pointer stays valid for
    // the whole run.
    const char *row;
    QString name;
    Drawing draw;
};
// This is called by both the data function and the layout test. Each call builds a fresh list of
// drawings, so every test runs the same printouts.
QList<Printout> comparisonPrintouts()
{
    QList<Printout> all;
    // The lambda captures the list by reference and appends one printout per call.
    auto add = [&all](const char *row, const QString &name, const Drawing &draw) {
        all.append({row, name, draw});
    };
    add("half sheet, three copies, seal", QStringLiteral("half"),
        Drawing([](PageSurface &s) { PrintSlip(s, SampleSlip(RowLayout::HalfSheet7), slipOptions(true)); }));
    add("full sheet, three copies, seal", QStringLiteral("full"),
        Drawing([](PageSurface &s) { PrintSlip(s, SampleSlip(RowLayout::FullSheet28), slipOptions(true)); }));
    add("third sheet, copy, seal", QStringLiteral("third"), Drawing([](PageSurface &s) {
            PrintSlip(s, SampleSlip(RowLayout::ThirdSheet7), slipOptions(false));
        }));
    // Adds a registration number and line numbers to the half-sheet slip, on the options used for
    // a single copy.
    add("two rates with marks and registration", QStringLiteral("rates"), Drawing([](PageSurface &s) {
            SlipPrintOptions options = slipOptions(false);
            options.registrationNumber = QStringLiteral("T1234567890123");
            options.printLineNumbers = true;
            PrintSlip(s, SampleSlip(RowLayout::HalfSheet7), options);
        }));
    add("combined invoice, first sheet", QStringLiteral("invoice"), Drawing([](PageSurface &s) {
            InvoicePrintOptions options;
            SetInvoiceSeal(options, sealPicture());
            PrintInvoice(s, sampleInvoice(), options);
        }));
    add("receipt", QStringLiteral("receipt"), Drawing([](PageSurface &s) {
            ReceiptPrintOptions options;
            SetReceiptSeal(options, sealPicture());
            options.sealShown = true;
            options.revenueStampBox = true;
            PrintReceipt(s, SampleReceipt(false), options);
        }));
    add("receipt, reduced", QStringLiteral("reduced"),
        Drawing([](PageSurface &s) { PrintReceipt(s, SampleReceipt(true), ReceiptPrintOptions{}); }));
    // The temporary folder lives only while the drawing runs. The catalogue is prepared in it,
    // gets two products (the second with an empty fourth field and a true flag), and its first
    // page is printed.
    add("catalogue list", QStringLiteral("catalogue"), Drawing([](PageSurface &s) {
            QTemporaryDir dir;
            ProductCatalogue catalogue;
            PrepareCatalogue(dir.path() + u'/', catalogue);
            catalogue.registerProduct(RegisteredProduct{1, QStringLiteral("高級玉露ギフトセット"),
                                                        QStringLiteral("12000"), QStringLiteral("箱入り"),
                                                        false});
            catalogue.registerProduct(
                RegisteredProduct{2, QStringLiteral("煎茶"), QStringLiteral("120"), QString(), true});
            PrintCatalogueListPage(s, catalogue, 0, QStringLiteral("ＭＳ ゴシック"));
            s.EndDoc();
        }));
    add("bold, colours, line styles, landscape", QStringLiteral("sampler"), Drawing(drawSampler));
    return all;
}

} // namespace

class TestPdfSurface : public QObject
{
    Q_OBJECT

private slots:
    // Qt runs initTestCase once before the first test slot, so every test draws with the same
    // fonts.
    void initTestCase() { installFontSubstitutions(); }

    void showsTheSameAsTheQtWriter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Drawing>("draw");
        // Each printout becomes one data row, named by its row text, with its file name and
        // drawing as columns.
        for (const Printout &p : comparisonPrintouts())
            QTest::newRow(p.row) << p.name << p.draw;
    }

    // Every text the printouts draw is shaped from the print font's file, with the same glyphs at the
    // same positions (exactly, in 1/64 dots at 1200 dpi) as Qt's text layout gives.
    void printoutTextsAreLaidOutAsQtDoes()
    {
        // Each drawing is recorded instead of written. Every recorded text is then shaped by the
        // PDF code into a throwaway buffer and laid out by Qt, and the glyph ids and positions of
        // the two must match exactly.
        int texts = 0;
        for (const Printout &printout : comparisonPrintouts()) {
            RecordingSurface recording;
            printout.draw(recording);
            for (const RecordingSurface::Item &item : recording.texts()) {
                const QFont font = PrintFont(item.fontName, item.fontSize, item.bold);
                const auto face = PrintFaceOf(font);
                // A text whose font has no print face fails here, with the font name as the
                // message.
                QVERIFY2(face, qPrintable(item.fontName));

                QBuffer sink;
                sink.open(QIODevice::WriteOnly);
                PdfFileWriter file(&sink);
                PdfFontSet fonts;
                const std::vector<PdfGlyphRun> own = ShapeForPdf(item.text, font, fonts, file);
                QList<quint32> glyphs;
                QList<QPointF> positions;
                for (const PdfGlyphRun &run : own) {
                    QVERIFY(run.face);
                    for (quint32 g : run.glyphs)
                        glyphs.append(run.face->glyphs[g]);
                    positions += run.positions;
                }
                QList<quint32> qtGlyphs;
                QList<QPointF> qtPositions;
                for (const QGlyphRun &run : LayOutWithQt(TextAsDrawn(item.text, *face), font)) {
                    QCOMPARE(run.rawFont().familyName(), face->familyName());
                    // The first PDF run's size is compared with every Qt run's pixel size. For
                    // bold, its stroke shift must be half of Qt's line thickness.
                    QCOMPARE(own.front().size, run.rawFont().pixelSize());
                    if (item.bold) QCOMPARE(own.front().boldShift, 0.5 * run.rawFont().lineThickness());
                    qtGlyphs += run.glyphIndexes();
                    qtPositions += run.positions();
                }
                QCOMPARE(glyphs, qtGlyphs);
                QCOMPARE(positions, qtPositions);
                ++texts;
            }
        }
        // More than 200 compared texts shows the recording actually captured the printouts' text.
        QVERIFY(texts > 200);
    }

    void showsTheSameAsTheQtWriter()
    {
        QFETCH(QString, name);
        QFETCH(Drawing, draw);
        // Without poppler, pictures and text cannot be read back, so the row is skipped rather
        // than failed.
        if (!havePoppler()) QSKIP("poppler-utils are not installed");
        QTemporaryDir temp;
        const QString samples = qEnvironmentVariable("PELMO_PDF_SAMPLES");
        // With PELMO_PDF_SAMPLES set, both PDFs and the page images pdftoppm writes next to them
        // stay in that folder. Otherwise they go into the temporary folder removed at the end.
        const QString folder = samples.isEmpty() ? temp.path() : samples;
        const QString qtPdf = folder + u'/' + name + QStringLiteral("-qt.pdf");
        const QString ownPdf = folder + u'/' + name + QStringLiteral("-own.pdf");
        drawBoth(draw, name, qtPdf, ownPdf);
        // drawBoth and compareRenderings report failures only by returning early. Stopping here
        // keeps later checks from running on missing or broken output.
        if (QTest::currentTestFailed()) return;
        const Rendering qt = render(qtPdf);
        const Rendering own = render(ownPdf);
        compareRenderings(own, qt);
        if (QTest::currentTestFailed()) return;
        // Qt's writer names a glyph by the character its font maps to it: the yen sign drawn with the
        // 0x5C glyph reads back as a backslash there (the printouts print no backslash of their own).
        QVERIFY2(!own.text.contains(u'\\'), qPrintable(own.text));
        QCOMPARE(own.text, QString(qt.text).replace(u'\\', QChar(0xA5)));

        // pdffonts prints two header lines, then one line per font.
        const QStringList fonts =
            runTool(QStringLiteral("pdffonts"), {ownPdf}).split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(fonts.size() > 2, "the PDF has fonts");
        // Columns are counted from the end because font names and types can contain spaces. In a
        // line ending "Identity-H yes yes yes 12 0", the object number and generation come last,
        // so emb, sub and uni are the 5th, 4th and 3rd from the end.
        for (const QString &line : fonts.mid(2)) {
            const QStringList columns = line.split(u' ', Qt::SkipEmptyParts);
            QVERIFY2(columns.size() >= 7, qPrintable(line));
            QCOMPARE(columns.at(columns.size() - 5), QStringLiteral("yes")); // emb
            QCOMPARE(columns.at(columns.size() - 4), QStringLiteral("yes")); // sub
            QCOMPARE(columns.at(columns.size() - 3), QStringLiteral("yes")); // uni
        }
    }

    // A CFF-based OpenType face is embedded as a subset (FontFile3) like the TrueType faces: it looks the
    // same as Qt draws it, and its text copies back.
    void embedsACffFace()
    {
        if (!havePoppler()) QSKIP("poppler-utils are not installed");
        // PrintFaceFor may hand back another family when C059 is missing, so the family and CFF
        // outlines are checked before the test goes on.
        const auto cff = PrintFaceFor(QStringLiteral("C059"));
        if (!cff || !cff->hasCffOutlines() || cff->familyName() != QStringLiteral("C059"))
            QSKIP("no CFF-based OpenType face installed");
        QTemporaryDir temp;
        const Drawing draw = [](PageSurface &s) {
            s.FontName = QStringLiteral("C059");
            s.FontSize = 20;
            s.FontBold = false;
            s.CurrentX = 20;
            s.CurrentY = 20;
            s.printText(QStringLiteral("Outline Text 123"));
            s.FontName = QStringLiteral("ＭＳ 明朝");
            s.CurrentX = 20;
            s.CurrentY = 40;
            s.printText(QStringLiteral("明朝の文字"));
        };
        const QString samples = qEnvironmentVariable("PELMO_PDF_SAMPLES");
        const QString folder = samples.isEmpty() ? temp.path() : samples;
        const QString qtPdf = folder + QStringLiteral("/cff-qt.pdf");
        const QString ownPdf = folder + QStringLiteral("/cff-own.pdf");
        drawBoth(draw, QStringLiteral("cff"), qtPdf, ownPdf);
        const Rendering own = render(ownPdf);
        const Rendering qt = render(qtPdf);
        compareRenderings(own, qt);
        QVERIFY(own.text.contains(QStringLiteral("Outline Text 123")));
        QVERIFY(own.text.contains(QStringLiteral("明朝の文字")));
        const QString fonts = runTool(QStringLiteral("pdffonts"), {ownPdf});
        // The one font line must name C059 as a CID Type 0C (OT) font with Identity-H encoding,
        // embedded, subset and with a Unicode map.
        QVERIFY2(fonts.contains(QRegularExpression(QStringLiteral("C059\\S*\\s+CID Type 0C \\(OT\\)\\s+Identity-H\\s+yes yes yes"))),
                 qPrintable(fonts));
    }

    // What a PDF shows is what a viewer copies and finds: combining marks, glyphs two characters share,
    // full-width forms, characters beyond the basic plane, bold (once), amounts with the yen sign.
    void copiesBackWhatIsPrinted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        QTest::newRow("combining sound marks") << QStringLiteral("か\u3099き\u309Aは") << false;
        QTest::newRow("yen signs sharing a glyph") << QStringLiteral("¥100 ￥100 ¥200") << false;
        QTest::newRow("yen signs and a backslash sharing a glyph") << QStringLiteral("¥100 C:\\伝票 ¥200") << false;
        QTest::newRow("wave dashes") << QStringLiteral("〜～〜") << false;
        QTest::newRow("dashes") << QStringLiteral("―—―") << false;
        QTest::newRow("full-width forms") << QStringLiteral("ＡＢＣ１２３（株）") << false;
        QTest::newRow("beyond the basic plane") << QStringLiteral("𠮷野家") << false;
        QTest::newRow("radicals") << QStringLiteral("⼀⺀一") << false;
        QTest::newRow("bold") << QStringLiteral("外甥 合計請求書") << true;
        QTest::newRow("bold yen") << QStringLiteral("¥1,100-") << true;
        // Line and paragraph separators pasted into a one-line field: the whole text, a space for each.
        QTest::newRow("line separators") << QStringLiteral("山田\u2028商店\u2029様") << false;
    }
    void copiesBackWhatIsPrinted()
    {
        QFETCH(QString, text);
        QFETCH(bool, bold);
        if (!havePoppler()) QSKIP("poppler-utils are not installed");
        QTemporaryDir temp;
        const QString pdf = temp.path() + QStringLiteral("/text.pdf");
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        {
            PdfPageSurface surface(&file, QStringLiteral("text"), QStringLiteral("Pelmo"));
            surface.FontName = QStringLiteral("ＭＳ 明朝");
            surface.FontSize = 12;
            surface.FontBold = bold;
            surface.CurrentX = 20;
            surface.CurrentY = 20;
            surface.printText(text);
            surface.EndDoc();
        }
        file.close();
        // simplified() collapses runs of whitespace and trims the ends, so line ends and the
        // trailing page break from the tools do not count.
        auto trimmed = [](const QString &out) { return out.simplified(); };
        text.replace(QChar(0x2028), u' ').replace(QChar(0x2029), u' ');
        QCOMPARE(trimmed(runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})), text);
        // mutool is a second, optional reader. When it is installed, its text must match too.
        if (!QStandardPaths::findExecutable(QStringLiteral("mutool")).isEmpty())
            QCOMPARE(trimmed(runTool(QStringLiteral("mutool"), {QStringLiteral("draw"), QStringLiteral("-q"),
                                                                QStringLiteral("-F"), QStringLiteral("txt"), pdf})),
                     text);
    }

    // Amounts carry the yen sign (U+00A5), not the backslash.
    void printsAmountsWithTheYenSign()
    {
        if (!havePoppler()) QSKIP("poppler-utils are not installed");
        QTemporaryDir temp;
        const QString pdf = temp.path() + QStringLiteral("/slip.pdf");
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        {
            PdfPageSurface surface(&file, QStringLiteral("slip"), QStringLiteral("Pelmo"));
            PrintSlip(surface, SampleSlip(RowLayout::HalfSheet7), slipOptions(false));
            surface.EndDoc();
        }
        file.close();
        const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        // Amounts must read back as ¥ followed by digits and commas and a closing minus, for
        // example "¥1,234-", and no backslash may appear anywhere.
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("¥[0-9,]+-"))), qPrintable(text));
        QVERIFY2(!text.contains(u'\\'), qPrintable(text));
    }

    void writesNothingUntilSomethingIsDrawn()
    {
        // An empty text and a page break with nothing drawn must leave the output empty: zero
        // bytes, not even a header.
        QCOMPARE(drawToBuffer([](PageSurface &s) {
                     s.CurrentX = 10;
                     s.printText(QString());
                     s.NewPage();
                 }).size(),
                 0);
        // A new page asked for after the last drawing adds no blank sheet.
        const QByteArray pdf = drawToBuffer([](PageSurface &s) {
            s.Line(10, 10, 20, 20, Qt::black);
            s.NewPage();
            s.NewPage();
            s.Line(10, 10, 20, 20, Qt::black);
            s.NewPage();
        });
        QVERIFY(pdf.startsWith("%PDF-1.4"));
        QVERIFY(pdf.endsWith("%%EOF\n"));
        // "/Type /Page/" matches page objects but not the "/Type /Pages" tree, so this counts
        // exactly two sheets. The repeated and trailing NewPage calls added none.
        QCOMPARE(pdf.count("/Type /Page/"), 2);
        QVERIFY(pdf.contains("/Count 2 >>"));
    }

    void embedsAPictureOnce()
    {
        const QByteArray pdf = drawToBuffer([](PageSurface &s) {
            for (int copy = 0; copy < 3; ++copy) {
                // Each copy is a new QImage with the same pixels. The count below only holds if
                // equal pictures are embedded once and reused on each page.
                s.PaintPicture(sealPicture(), 10,
                               10 + copy * 40); // a new QImage with the same pixels each time
                s.NewPage();
            }
            QImage opaque(8, 8, QImage::Format_RGB32);
            opaque.fill(QColor(10, 200, 10));
            s.PaintPicture(opaque, 10, 10);
        });
        QCOMPARE(pdf.count("/Subtype /Image"), 3); // the seal, its transparency and the opaque square
        // Each "/SMask " mention that is not "/SMask /None" is a link to a real mask. Only the
        // transparent seal has one, so the opaque square must not.
        QCOMPARE(pdf.count("/SMask ") - pdf.count("/SMask /None"), 1);
    }

    void reportsARefusedWrite_data()
    {
        QTest::addColumn<qint64>("room");
        // Room 0 refuses the very first write. Room 3000 lets the start through and refuses a
        // later write partway.
        QTest::newRow("nothing fits") << qint64(0);
        QTest::newRow("first page fits") << qint64(3000);
    }
    void reportsARefusedWrite()
    {
        QFETCH(qint64, room);
        FullDevice device(room);
        PdfPageSurface surface(&device, QStringLiteral("full"), QStringLiteral("Pelmo"));
        for (int page = 0; page < 5; ++page) {
            PrintSlip(surface, SampleSlip(RowLayout::HalfSheet7), slipOptions(false));
            surface.NewPage();
        }
        surface.EndDoc();
        // The surface must notice the refusal however late it comes, and the device's counter
        // shows nothing beyond the room was accepted.
        QVERIFY(surface.writeFailed());
        QVERIFY(device.written <= room);
    }

    void subsetRenumbersGlyphsAndKeepsComponents()
    {
        // Plain glyphs of the print font, and an accented letter that is a composite glyph in the fallback
        // face.
        for (const QString &family : {QStringLiteral("IPAMincho"), QStringLiteral("DejaVu Sans")}) {
            QFont font(family);
            font.setPixelSize(100);
            const QRawFont raw = QRawFont::fromFont(font);
            // Families not installed resolve to some other face and are skipped.
            if (raw.familyName() != family) continue;
            const auto printFace = PrintFaceFor(family);
            QVERIFY(printFace && printFace->familyName() == family);
            TrueTypeFace face(printFace);
            QVERIFY(face.hasOutlines());
            // Glyph 0 comes first, so the asked glyphs start at index 1.
            std::vector<quint32> glyphs{0};
            for (quint32 g : raw.glyphIndexesForString(QStringLiteral("納品é")))
                glyphs.push_back(g);
            const size_t asked = glyphs.size();
            // The subset renumbers glyphs: the glyph at index i of the list becomes glyph i in the
            // subset. The list can grow when composite glyphs pull in their components.
            const QByteArray data = face.subset(glyphs);
            QVERIFY(!data.isEmpty());
            // Staying under 20000 bytes shows only the asked glyphs went in, not the whole font.
            QVERIFY(data.size() < 20000);
            QRawFont subset(data, 100);
            QVERIFY(subset.isValid());
            QVERIFY(glyphs.size() >= asked);
            for (size_t i = 1; i < glyphs.size(); ++i) {
                // Asked glyphs must have outlines of their own. Entries appended as components are
                // exempt.
                QVERIFY(!raw.pathForGlyph(glyphs[i]).isEmpty() || i >= asked);
                QCOMPARE(subset.pathForGlyph(quint32(i)), raw.pathForGlyph(glyphs[i]));
                QCOMPARE(subset.advancesForGlyphIndexes(QList<quint32>{quint32(i)}),
                         raw.advancesForGlyphIndexes(QList<quint32>{glyphs[i]}));
            }
            // In DejaVu Sans, é is a composite glyph, so its parts must have been appended after
            // the asked ones.
            if (family == QStringLiteral("DejaVu Sans"))
                QVERIFY2(glyphs.size() > asked, "the components of é come along");
        }
    }
};

PELMO_TEST_MAIN(TestPdfSurface)
#include "tst_pdf_surface.moc"
