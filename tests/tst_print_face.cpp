// The print fonts' faces shaped from their files against Qt's text layout: glyphs, positions and metrics
// for every form typeface, weight and a range of sizes over a broad set of texts; characters the faces lack
// drawn by fallback faces; damaged and hostile face files; and the remembered face files.
#include "TestHome.h"

#include "BatchRun.h"
#include "PrintFixture.h"
#include "print/fonts/FontFiles.h"
#include "print/pdf/PdfFileWriter.h"
#include "print/pdf/PdfShapedText.h"
#include "print/fonts/PrintFace.h"
#include "print/fonts/PrintFaceFiles.h"
#include "print/fonts/PrintFonts.h"
#include "print/fonts/ShapedLine.h"
#include "storage/Cp932.h"
#include "storage/SlipFileFormat.h"
#include "storage/TextFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTemporaryDir>
#include <QtEndian>

#include <numeric>

namespace {

const QStringList &formNames()
{
    static const QStringList names{QStringLiteral("ＭＳ 明朝"),   QStringLiteral("ＭＳ ゴシック"),
                                   QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("ＭＳ Ｐゴシック"),
                                   QStringLiteral("MS Mincho"),   QStringLiteral("MS Gothic"),
                                   QStringLiteral("MS PMincho"),  QStringLiteral("MS PGothic")};
    return names;
}

// Point sizes the printouts set, and sizes a text shrunk to fit its box gets.
const QList<double> &sizes()
{
    static const QList<double> all{6,  7,  7.5,     8,  8.37, 9,  9.91, 10, 10.5,
                                   11, 12, 13.3333, 14, 16,   18, 20,   24, 36};
    return all;
}

// JIS X 0208 row (1-8, 16-84) as text, through the code page the program's files use.
QString jisRow(int row)
{
    QByteArray bytes;
    for (int cell = 1; cell <= 94; ++cell) {
        const int j1 = 0x20 + row, j2 = 0x20 + cell;
        const int s1 = ((j1 + 1) >> 1) + (j1 <= 0x5e ? 0x70 : 0xb0);
        const int s2 = j2 + ((j1 & 1) ? (j2 >= 0x60 ? 0x20 : 0x1f) : 0x7e);
        bytes.append(char(s1)).append(char(s2));
    }
    QString text = DecodeCp932(bytes).text;
    text.remove(QChar(0xfffd));
    return text;
}

QStringList corpus()
{
    QStringList texts{
        QStringLiteral(" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"),
        QStringLiteral("abcdefghijklmnopqrstuvwxyz{|}~"),
        QStringLiteral("1,234,567 12,000 -3,500 0"),
        QStringLiteral("¥1,234,567 ￥12,000 ※ 〒123-4567 ℡ ・ ･"),
        QStringLiteral("｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝ"),
        QStringLiteral(
            "ＡＢＣａｂｃ０１２３４５６７８９！＂＃＄％＆＇（）＊＋，－．／：；＜＝＞？［＼］＾＿｀｛｜｝～"),
        QStringLiteral("納品書 合計請求書 領収証 御中 様 税込 8%対象 軽減税率 ﾃｽﾄ商事(株) 〜 − ‖"),
        QStringLiteral("  leading and trailing spaces  "),
        QStringLiteral("全角　空白　入り"),
        QStringLiteral("か゛き゜ハ゜")};
    for (int row = 1; row <= 84; ++row) {
        if (row >= 9 && row <= 15) continue;
        const QString text = jisRow(row);
        if (!text.isEmpty()) texts.append(text);
    }
    return texts;
}

// Qt's layout of a text as one run of glyphs of a single face, or an empty list when Qt needed more.
struct QtLine
{
    QString family;
    double pixelSize = 0;
    double lineThickness = 0;
    QList<quint32> glyphs;
    QList<QPointF> positions;
};
QtLine qtLine(const QString &text, const QFont &font)
{
    QtLine line;
    for (const QGlyphRun &run : LayOutWithQt(text, font)) {
        const QRawFont raw = run.rawFont();
        if (!line.family.isEmpty() && line.family != raw.familyName()) return {};
        line.family = raw.familyName();
        line.pixelSize = raw.pixelSize();
        line.lineThickness = raw.lineThickness();
        line.glyphs += run.glyphIndexes();
        line.positions += run.positions();
    }
    // Runs come in visual order of their items; the glyphs in order of their x.
    QList<int> order(line.glyphs.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return line.positions[a].x() < line.positions[b].x(); });
    QtLine sorted = line;
    for (int i = 0; i < order.size(); ++i) {
        sorted.glyphs[i] = line.glyphs[order[i]];
        sorted.positions[i] = line.positions[order[i]];
    }
    return sorted;
}

// A copy of a face file with one kind of damage: "truncate" (cut after its table directory), "flip" (every
// byte after the header inverted), or the name of a table overwritten with hostile bytes (a GSUB of
// coverage tables with 65,535 ranges each, elsewhere all bits set).
QByteArray DamagedFace(const QString &path, const QString &damage)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = file.readAll();
    const int tables = qFromBigEndian<quint16>(bytes.constData() + 4);
    if (damage == QStringLiteral("truncate")) return bytes.left(12 + 16 * tables + 64);
    if (damage == QStringLiteral("flip")) {
        for (qsizetype i = 12; i < bytes.size(); ++i)
            bytes[i] = char(~bytes[i]);
        return bytes;
    }
    for (int t = 0; t < tables; ++t) {
        const char *entry = bytes.constData() + 12 + 16 * t;
        if (QByteArray(entry, 4) != damage.toLatin1()) continue;
        const quint32 offset = qFromBigEndian<quint32>(entry + 8);
        const quint32 length = qFromBigEndian<quint32>(entry + 12);
        static const char coverage[] = {0x00, 0x02, char(0xff), char(0xff), 0x00, 0x00, char(0xff), char(0xff)};
        for (quint32 i = 0; i < length; ++i)
            bytes[offset + i] = damage == QStringLiteral("GSUB") && i >= 4 ? coverage[i % 8] : char(0xff);
        return bytes;
    }
    return {};
}

// Marks a face as a later revision than any installed (its header's font revision), so that fontconfig
// prefers it to the installed face of the same family.
void MarkNewerRevision(QByteArray &bytes)
{
    const int tables = qFromBigEndian<quint16>(bytes.constData() + 4);
    for (int t = 0; t < tables; ++t) {
        const char *entry = bytes.constData() + 12 + 16 * t;
        if (QByteArray(entry, 4) != "head") continue;
        const quint32 offset = qFromBigEndian<quint32>(entry + 8);
        qToBigEndian<quint32>(0x7fff0000u, bytes.data() + offset + 4);
    }
}

} // namespace

class TestPrintFace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installFontSubstitutions(); }

    void laysOutAsQtDoes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bold");
        for (const QString &name : formNames()) {
            QTest::newRow(qPrintable(name)) << name << false;
            QTest::newRow(qPrintable(name + QStringLiteral(" bold"))) << name << true;
        }
    }

    // Exactly the same glyph ids and positions (whole 1/64 pixels at 1200 dpi) as Qt's glyph runs, for
    // every text of a broad set: JIS X 0208 row by row, ASCII, half-width kana, full-width forms, amounts.
    void laysOutAsQtDoes()
    {
        QFETCH(QString, name);
        QFETCH(bool, bold);
        const QStringList texts = corpus();
        for (double size : sizes()) {
            const QFont font = PrintFont(name, size, bold);
            const auto face = PrintFaceOf(font);
            QVERIFY2(face, "the print font's face is read from its file");
            QCOMPARE(face->familyName(), PrintFontFamily(name));
            const int pixelSize = PrintFace::pixelSizeFor(size, PdfLayoutResolution);
            for (const QString &text : texts) {
                const ShapedLine line = ShapeLine(text, font.family(), bold, pixelSize);
                QCOMPARE(line.runs.size(), size_t(1));
                QCOMPARE(line.runs.front().face, face);
                const PrintFace::Shaped &own = line.runs.front().glyphs;
                const QtLine qt = qtLine(TextAsDrawn(text, *face), font);
                QCOMPARE(qt.family, face->familyName());
                QCOMPARE(qt.pixelSize, double(pixelSize));
                QCOMPARE(QList<quint32>(own.glyphs.begin(), own.glyphs.end()), qt.glyphs);
                for (qsizetype i = 0; i < qt.glyphs.size(); ++i) {
                    const QPointF at(double(own.x64[size_t(i)]) / 64.0, -double(own.y64[size_t(i)]) / 64.0);
                    if (at != qt.positions[i])
                        QFAIL(qPrintable(QStringLiteral("%1 at %2 pt: glyph %3 at %4, Qt %5,%6")
                                             .arg(text)
                                             .arg(size)
                                             .arg(i)
                                             .arg(at.x())
                                             .arg(qt.positions[i].x())
                                             .arg(qt.positions[i].y())));
                }
                if (bold) QVERIFY(double(face->lineThickness64(pixelSize)) / 64.0 == qt.lineThickness);
            }
        }
    }

    // The millimetre metrics the printouts align with are Qt's to the last bit.
    void measuresAsQtDoes_data() { laysOutAsQtDoes_data(); }
    void measuresAsQtDoes()
    {
        QFETCH(QString, name);
        QFETCH(bool, bold);
        for (double size : {9.0, 10.5, 13.3333}) {
            const QFont font = PrintFont(name, size, bold);
            QFont big(font);
            big.setPixelSize(4096);
            const QFontMetricsF qt(big);
            const double em = size * 25.4 / 72.0;
            const auto face = PrintFaceOf(font);
            QVERIFY(face);
            QVERIFY(AscentMm(font) == qt.ascent() * em / 4096);
            for (const QString &text : corpus())
                QVERIFY2(TextWidthMm(font, text) == qt.horizontalAdvance(TextAsDrawn(text, *face)) * em / 4096,
                         qPrintable(text));
        }
    }

    // The yen sign of an amount is drawn as the form typefaces draw it, with the half-width glyph at 0x5C:
    // the same glyphs at the same places as the backslash that amounts were printed with, so that every
    // character after it stays where it was; its text is still the yen sign. A face that shows a
    // backslash there keeps its own yen sign.
    void drawsTheYenSignHalfWidth_data() { laysOutAsQtDoes_data(); }
    void drawsTheYenSignHalfWidth()
    {
        QFETCH(QString, name);
        QFETCH(bool, bold);
        const QFont font = PrintFont(name, 12.6, bold);
        const auto face = PrintFaceOf(font);
        QVERIFY(face);
        QVERIFY(ShowsYenAtBackslash(*face));
        const quint32 yenGlyph = face->glyphOf(0xA5), backslashGlyph = face->glyphOf(0x5C);
        QVERIFY2(face->advanceUnits(backslashGlyph) < face->advanceUnits(yenGlyph), "the face's U+00A5 is wider");
        const int pixelSize = PrintFace::pixelSizeFor(12.6, PdfLayoutResolution);
        const QString amount = QStringLiteral("¥1,100- ¥196,000-");
        const QString asBefore = QStringLiteral("\\1,100- \\196,000-");
        const ShapedLine yen = ShapeLine(amount, font.family(), bold, pixelSize);
        const ShapedLine backslash = ShapeLine(asBefore, font.family(), bold, pixelSize);
        QCOMPARE(yen.runs.size(), size_t(1));
        QCOMPARE(backslash.runs.size(), size_t(1));
        const PrintFace::Shaped &y = yen.runs.front().glyphs, &b = backslash.runs.front().glyphs;
        QCOMPARE(y.glyphs, b.glyphs);
        QCOMPARE(y.x64, b.x64);
        QCOMPARE(y.clusters, b.clusters);
        QCOMPARE(yen.advance64, backslash.advance64);
        QCOMPARE(y.glyphs.front(), backslashGlyph);
        QVERIFY(TextWidthMm(font, amount) == TextWidthMm(font, asBefore));

        // A face of another family draws U+00A5 with its own glyph.
        const auto other = PrintFaceFor(QStringLiteral("DejaVu Sans"), bold);
        if (!other || IsPrintFontFamily(other->familyName())) QSKIP("no face of another family");
        QVERIFY(!ShowsYenAtBackslash(*other));
        QCOMPARE(TextAsDrawn(amount, *other), amount);
        const ShapedLine own = ShapeLine(amount, QStringLiteral("DejaVu Sans"), bold, pixelSize);
        QVERIFY(!own.runs.empty());
        QCOMPARE(own.runs.front().glyphs.glyphs.front(), other->glyphOf(0xA5));
    }

    // Marks, separators and characters the print face lacks: every character is drawn by a face that has
    // it, in the order of the text; what the print face draws itself lands where Qt puts it.
    void shapesWhatNeedsMore_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("needsFallbackFace");
        QTest::newRow("emoji") << QStringLiteral("納品書 \U0001F600 済") << true;
        QTest::newRow("Georgian") << QStringLiteral("請求 ქართული") << true;
        QTest::newRow("tone letters the face joins") << QStringLiteral("˥˩˥") << false;
        QTest::newRow("combining sound mark") << QStringLiteral("か\u3099") << false;
        QTest::newRow("no-break space") << QStringLiteral("1\u00a0234") << false;
        QTest::newRow("beyond the basic plane") << QStringLiteral("\U0001D400\U0001D401") << true;
    }
    void shapesWhatNeedsMore()
    {
        QFETCH(QString, text);
        QFETCH(bool, needsFallbackFace);
        const QFont font = PrintFont(QStringLiteral("ＭＳ 明朝"), 10.5, false);
        const auto face = PrintFaceOf(font);
        QVERIFY(face);
        const int pixelSize = PrintFace::pixelSizeFor(10.5, PdfLayoutResolution);
        const ShapedLine line = ShapeLine(text, font.family(), false, pixelSize);
        QVERIFY(!line.runs.empty());
        qsizetype covered = 0;
        qint64 x = 0;
        bool fallback = false;
        for (const ShapedRun &run : line.runs) {
            QCOMPARE(run.from, covered); // runs follow the text
            covered += run.length;
            fallback = fallback || run.face != face;
            for (size_t i = 0; i < run.glyphs.glyphs.size(); ++i) {
                QVERIFY2(run.glyphs.x64[i] >= x || run.glyphs.y64[i] != 0, "glyphs go left to right");
                x = std::max(x, run.glyphs.x64[i]);
            }
        }
        QCOMPARE(covered, text.size());
        QCOMPARE(fallback, needsFallbackFace && FallbackFaceFor(font.family(), false, text.right(2)) != nullptr);
        if (!needsFallbackFace) {
            const QtLine qt = qtLine(text, font);
            if (qt.family != face->familyName()) QSKIP("Qt draws these with another face");
            const PrintFace::Shaped &own = line.runs.front().glyphs;
            QCOMPARE(QList<quint32>(own.glyphs.begin(), own.glyphs.end()), qt.glyphs);
            QVERIFY(std::find(own.glyphs.begin(), own.glyphs.end(), 0u) == own.glyphs.end());
        }
    }

    // Damaged and hostile face files are refused or shaped within bounds, never hang or crash: truncated,
    // overwritten tables, layout tables full of huge ranges.
    void copesWithDamagedFaces_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("usable");
        QTest::newRow("truncated after its directory") << QStringLiteral("truncate") << false;
        QTest::newRow("character map overwritten") << QStringLiteral("cmap") << false;
        QTest::newRow("advances overwritten") << QStringLiteral("hmtx") << true;
        QTest::newRow("layout rules of huge ranges") << QStringLiteral("GSUB") << true;
        QTest::newRow("outlines overwritten") << QStringLiteral("glyf") << true;
        QTest::newRow("every byte after the header flipped") << QStringLiteral("flip") << false;
    }
    void copesWithDamagedFaces()
    {
        QFETCH(QString, damage);
        QFETCH(bool, usable);
        const auto good = PrintFaceFor(QStringLiteral("IPAMincho"));
        QVERIFY(good);
        const QByteArray bytes = DamagedFace(good->path(), damage);
        QVERIFY(!bytes.isEmpty());
        const auto face = PrintFace::fromData(bytes, 0);
        QCOMPARE(bool(face), usable);
        if (!face) return;
        PrintFace::Shaped shaped;
        const QString text = QStringLiteral("納品書 ¥1,234- か\u3099");
        face->shape(text, 0, text.size(), 150, shaped);
        QVERIFY(!shaped.glyphs.empty());
        // What the PDF embeds of it is made without fault too.
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        PdfFileWriter file(&sink);
        PdfFontSet fonts;
        PdfFontSet::Face *embedded = fonts.face(face, file);
        for (quint32 g : shaped.glyphs)
            embedded->use(g);
        std::vector<quint32> glyphs = embedded->glyphs;
        embedded->tables.subset(glyphs);
    }

    // A face with hostile layout rules installed under a print font's name, preferred by fontconfig over
    // the installed face, does not stop a slip from printing, nor change its text.
    void printsWithAHostileInstalledFace()
    {
        if (!QFileInfo(tool()).isExecutable()) QSKIP("pelmo-batch is not built");
        const auto good = PrintFaceFor(QStringLiteral("IPAMincho"));
        QVERIFY(good);
        QTemporaryDir home;
        const QString fonts = home.path() + QStringLiteral("/.local/share/fonts");
        QVERIFY(QDir().mkpath(fonts));
        QByteArray bytes = DamagedFace(good->path(), QStringLiteral("GSUB"));
        if (bytes.isEmpty()) QSKIP("the installed face has no GSUB table");
        MarkNewerRevision(bytes);
        const QString installed = fonts + QStringLiteral("/ipam-hostile.ttf");
        QFile file(installed);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        const QString slip = home.path() + QStringLiteral("/slip");
        QVERIFY(WriteTextLines(slip, SlipFileLines(SampleSlip(RowLayout::FullSheet28))));
        const QString out = home.path() + QStringLiteral("/slip.pdf");

        const QByteArray savedHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        const QString chosen = runProgram(QStringLiteral("fc-match"),
                                          {QStringLiteral("-f"), QStringLiteral("%{file}"), QStringLiteral("IPAMincho")});
        const Run run = runTool({QStringLiteral("pdf"), slip, QStringLiteral("-o"), out});
        qputenv("HOME", savedHome);
        QCOMPARE(chosen, installed); // the hostile face is the one the printout gets
        QCOMPARE(run.status, 0);
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        const QString text = runProgram(QStringLiteral("pdftotext"), {out, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("納品書")), qPrintable(text));
    }

    // A remembered face file that can no longer be used (damaged in place) is passed over with a line on
    // standard error; the face fontconfig finds next draws.
    void passesOverAFaceThatCannotBeUsed()
    {
        const QString family = QStringLiteral("IPAPGothic");
        const auto good = FindPrintFace(family);
        QVERIFY(good);
        QTemporaryDir dir;
        const QString damaged = dir.path() + QStringLiteral("/damaged.ttf");
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(DamagedFace(good->path(), QStringLiteral("cmap")));
        file.close();
        const QFileInfo info(damaged);
        QFile cache(PrintFaceCacheFile());
        QVERIFY(cache.open(QIODevice::ReadOnly));
        QByteArray line;
        for (const QByteArray &l : cache.readAll().split('\n'))
            if (l.startsWith((family + u'\t').toUtf8())) line = l;
        cache.close();
        const QList<QByteArray> fields = line.split('\t');
        QCOMPARE(fields.size(), 6);
        QVERIFY(cache.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cache.write((family + u'\t' + damaged + QStringLiteral("\t0\t") + QString::number(info.size()) + u'\t' +
                     QString::number(info.lastModified().toMSecsSinceEpoch()) + u'\t' +
                     QString::fromUtf8(fields[5]) + u'\n')
                        .toUtf8());
        cache.close();
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("damaged\\.ttf.*cannot be used.*IPAPGothic")));
        const auto face = FindPrintFace(family);
        QVERIFY(face);
        QCOMPARE(face->path(), good->path());
    }

    // The file found through fontconfig is remembered; a remembered file is used while its size and time and the
    // time the installed fonts last changed stay, and looked up again when any of them changed or the
    // file went away.
    void remembersTheFaceFile()
    {
        const QString family = QStringLiteral("IPAGothic");
        const auto found = FindPrintFace(family);
        QVERIFY(found);
        QFile cache(PrintFaceCacheFile());
        QVERIFY2(cache.open(QIODevice::ReadOnly), qPrintable(cache.fileName()));
        QByteArray line;
        for (const QByteArray &l : cache.readAll().split('\n'))
            if (l.startsWith((family + u'\t').toUtf8())) line = l;
        cache.close();
        const QList<QByteArray> fields = line.split('\t');
        QCOMPARE(fields.size(), 6);
        QCOMPARE(QString::fromUtf8(fields[1]), found->path());
        const qint64 fontsChanged = fields[5].toLongLong();

        // A copy of the face stands in for the remembered file.
        QTemporaryDir dir;
        const QString copy = dir.path() + QStringLiteral("/copy.ttf");
        QVERIFY(QFile::copy(found->path(), copy));
        const QFileInfo info(copy);
        const qint64 time = info.lastModified().toMSecsSinceEpoch();

        struct Case
        {
            const char *what;
            QString path;
            qint64 time;
            qint64 fontsChanged;
            QString expected;
        };
        const QList<Case> cases{
            {"unchanged: the remembered file", copy, time, fontsChanged, copy},
            {"the file changed since", copy, time - 1000, fontsChanged, found->path()},
            {"fonts were installed since", copy, time, fontsChanged - 1000, found->path()},
            {"the file went away", dir.path() + QStringLiteral("/gone.ttf"), time, fontsChanged,
             found->path()},
        };
        for (const Case &c : cases) {
            QVERIFY(cache.open(QIODevice::WriteOnly | QIODevice::Truncate));
            cache.write((family + u'\t' + c.path + u'\t' + QString::number(found->index()) + u'\t' +
                         QString::number(info.size()) + u'\t' + QString::number(c.time) + u'\t' +
                         QString::number(c.fontsChanged) + u'\n')
                            .toUtf8());
            cache.close();
            const auto face = FindPrintFace(family);
            QVERIFY2(face, c.what);
            QVERIFY2(face->path() == c.expected, c.what);
            QVERIFY(cache.open(QIODevice::ReadOnly));
            QVERIFY2(cache.readAll().contains((family + u'\t' + c.expected).toUtf8()), c.what);
            cache.close();
        }
    }

    // One document embeds a face once, whatever size and weight it is drawn in; a fallback face is a
    // font of its own.
    void embedsAFaceOnce()
    {
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        PdfFileWriter file(&sink);
        PdfFontSet fonts;
        QSet<PdfFontSet::Face *> used;
        for (const QFont &font : {PrintFont(QStringLiteral("ＭＳ 明朝"), 9, false),
                                  PrintFont(QStringLiteral("ＭＳ 明朝"), 12, true),
                                  PrintFont(QStringLiteral("MS Mincho"), 20, false)}) {
            for (const PdfGlyphRun &run : ShapeForPdf(QStringLiteral("納品書"), font, fonts, file))
                used.insert(run.face);
        }
        QCOMPARE(used.size(), 1);
        const std::vector<PdfGlyphRun> mixed =
            ShapeForPdf(QStringLiteral("納品書 ქართული"), PrintFont(QStringLiteral("ＭＳ 明朝"), 9, false), fonts, file);
        if (mixed.size() < 2) QSKIP("no installed face has Georgian letters");
        QVERIFY(used.contains(mixed.front().face));
        QVERIFY(!used.contains(mixed.back().face));
    }

    void readsNoFaceFromNothing()
    {
        QVERIFY(!PrintFace::open(QStringLiteral("/nonexistent/face.ttf"), 0));
        QVERIFY(!PrintFace::fromData(QByteArray(), 0));
        QVERIFY(!PrintFace::fromData(QByteArray(100000, 'x'), 0));
        const auto good = PrintFaceFor(QStringLiteral("IPAGothic"));
        QVERIFY(good);
        QVERIFY(!PrintFace::open(good->path(), 7)); // no such face in the file
    }
};

TestHome testHome;
QTEST_MAIN(TestPrintFace)
#include "tst_print_face.moc"
