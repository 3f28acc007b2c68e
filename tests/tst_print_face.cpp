// The print fonts' faces read from their files against Qt's text layout: glyphs, positions and metrics for
// every form typeface, weight and a range of sizes over a broad set of texts, the texts left to Qt, and
// the remembered face files.
#include "TestHome.h"

#include "print/FontFiles.h"
#include "print/PdfFileWriter.h"
#include "print/PdfShapedText.h"
#include "print/PrintFace.h"
#include "print/PrintFaceFiles.h"
#include "print/PrintFonts.h"
#include "storage/Cp932.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTemporaryDir>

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
        QSet<QChar> leftToQt;
        for (double size : sizes()) {
            const QFont font = PrintFont(name, size, bold);
            const auto face = PrintFaceOf(font);
            QVERIFY2(face, "the print font's face is read from its file");
            QCOMPARE(face->familyName(), PrintFontFamily(name));
            const int pixelSize = PrintFace::pixelSizeFor(size, PdfLayoutResolution);
            for (QString text : texts) {
                QList<quint32> glyphs;
                std::vector<qint64> x64;
                // Characters the face declines are taken out, one by one, and remembered.
                if (!face->layout(text, pixelSize, glyphs, x64)) {
                    QString kept;
                    for (QChar c : text) {
                        if (face->layout(QString(c), pixelSize, glyphs, x64))
                            kept.append(c);
                        else
                            leftToQt.insert(c);
                    }
                    text = kept;
                    QVERIFY2(face->layout(text, pixelSize, glyphs, x64), qPrintable(text));
                }
                const QtLine qt = qtLine(text, font);
                QCOMPARE(qt.family, face->familyName());
                QCOMPARE(qt.pixelSize, double(pixelSize));
                QCOMPARE(glyphs, qt.glyphs);
                for (qsizetype i = 0; i < glyphs.size(); ++i) {
                    if (double(x64[size_t(i)]) / 64.0 != qt.positions[i].x() || qt.positions[i].y() != 0)
                        QFAIL(qPrintable(QStringLiteral("%1 at %2 pt: glyph %3 at %4, Qt %5,%6")
                                             .arg(text.mid(i, 1))
                                             .arg(size)
                                             .arg(i)
                                             .arg(double(x64[size_t(i)]) / 64.0)
                                             .arg(qt.positions[i].x())
                                             .arg(qt.positions[i].y())));
                }
                if (bold) QVERIFY(double(face->lineThickness64(pixelSize)) / 64.0 == qt.lineThickness);
            }
        }
        // Every character of these texts is laid out from the file.
        QString declined;
        for (QChar c : std::as_const(leftToQt))
            declined.append(c);
        QVERIFY2(declined.isEmpty(), qPrintable(declined));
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
            QVERIFY(AscentMm(font) == qt.ascent() * em / 4096);
            for (const QString &text : corpus())
                QVERIFY2(TextWidthMm(font, text) == qt.horizontalAdvance(text) * em / 4096, qPrintable(text));
        }
    }

    // Texts the faces cannot lay out alone come out of Qt's layout unchanged, fallback faces included.
    void leavesToQtWhatNeedsMore_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("needsFallbackFont");
        QTest::newRow("emoji") << QStringLiteral("納品書 \U0001F600 済") << true;
        QTest::newRow("Georgian") << QStringLiteral("請求 ქართული") << true;
        QTest::newRow("tone letters the face joins") << QStringLiteral("˥˩˥") << false;
        QTest::newRow("combining sound mark") << QStringLiteral("か\u3099") << false;
        QTest::newRow("no-break space") << QStringLiteral("1\u00a0234") << false;
        QTest::newRow("tab") << QStringLiteral("a\tb") << false;
    }
    void leavesToQtWhatNeedsMore()
    {
        QFETCH(QString, text);
        QFETCH(bool, needsFallbackFont);
        const QFont font = PrintFont(QStringLiteral("ＭＳ 明朝"), 10.5, false);
        const auto face = PrintFaceOf(font);
        QVERIFY(face);
        QList<quint32> glyphs;
        std::vector<qint64> x64;
        QVERIFY(!face->layout(text, PrintFace::pixelSizeFor(10.5, PdfLayoutResolution), glyphs, x64));
        const QList<QGlyphRun> qt = LayOutWithQt(text, font);
        if (needsFallbackFont) {
            bool fallback = false;
            for (const QGlyphRun &run : qt)
                fallback = fallback || run.rawFont().familyName() != face->familyName();
            if (!fallback) QSKIP("no installed font has these characters");
        }
        // What the PDF gets is Qt's layout, run by run.
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        PdfFileWriter file(&sink);
        PdfFontSet fonts;
        const std::vector<PdfGlyphRun> runs = ShapeForPdf(text, font, fonts, file);
        QCOMPARE(qsizetype(runs.size()), qt.size());
        for (qsizetype i = 0; i < qt.size(); ++i) {
            QCOMPARE(runs[size_t(i)].positions, qt[i].positions());
            QCOMPARE(runs[size_t(i)].size, qt[i].rawFont().pixelSize());
            QCOMPARE(runs[size_t(i)].glyphs.size(), qt[i].glyphIndexes().size());
            if (!runs[size_t(i)].face) QCOMPARE(runs[size_t(i)].glyphs, qt[i].glyphIndexes());
        }
    }

    // The file found through Qt is remembered; a remembered file is used while its size and time and the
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

    // One document embeds a face once whether its texts were laid out from the file or by Qt; a
    // different face under the same name (another revision) is kept apart.
    void sharesAFaceOnlyWithItself()
    {
        const QFont font = PrintFont(QStringLiteral("ＭＳ 明朝"), 10.5, false);
        const auto fromFile = PrintFaceOf(font);
        QVERIFY(fromFile);
        const QRawFont qtFont = LayOutWithQt(QStringLiteral("納品書"), font).first().rawFont();
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        PdfFileWriter file(&sink);
        PdfFontSet fonts;
        PdfFontSet::Face *face = fonts.face(fromFile, file);
        QVERIFY(face);
        QCOMPARE(fonts.face(qtFont, file), face);

        QTemporaryDir dir;
        const QString copy = dir.path() + QStringLiteral("/other.ttf");
        QFile source(fromFile->path());
        QVERIFY(source.open(QIODevice::ReadOnly));
        QByteArray bytes = source.readAll();
        const FontTableSpan head = FindFontTable(reinterpret_cast<const uchar *>(bytes.constData()),
                                                 bytes.size(), fromFile->index(), "head");
        QVERIFY(head.length >= 54);
        bytes[head.offset + 7] = char(bytes[head.offset + 7] ^ 1); // another font revision
        QFile target(copy);
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.write(bytes);
        target.close();
        const auto other = PrintFace::open(copy, fromFile->index());
        QVERIFY(other);
        QCOMPARE(other->familyName(), fromFile->familyName());
        PdfFontSet apart;
        PdfFontSet::Face *otherFace = apart.face(other, file);
        PdfFontSet::Face *qtFace = apart.face(qtFont, file);
        QVERIFY(otherFace && qtFace);
        QVERIFY(otherFace != qtFace);
        QCOMPARE(apart.face(other, file), otherFace);
        QCOMPARE(apart.face(qtFont, file), qtFace);
    }

    void readsNoOtherFamily()
    {
        QVERIFY(!PrintFaceFor(QStringLiteral("DejaVu Sans")));
        QVERIFY(!PrintFaceOf(QFont(QStringLiteral("IPAMincho"), 9, QFont::Light)));
        QVERIFY(!PrintFace::open(QStringLiteral("/nonexistent/face.ttf"), 0));
    }
};

TestHome testHome;
QTEST_MAIN(TestPrintFace)
#include "tst_print_face.moc"
