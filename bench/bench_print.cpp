// Printing speed: one 28-row slip with its three copies (four sheets), into a PDF written by our own PDF
// surface, into a PDF through Qt's PDF writer (what PDF files were made with before, for comparison) and
// into the recording surface (the layout work alone).
#include "../tests/PrintFixture.h"
#include "print/pdf/PdfPageSurface.h"
#include "print/fonts/PrintFaceFiles.h"
#include "print/fonts/PrintFonts.h"
#include "print/surfaces/QtPageSurface.h"
#include "print/surfaces/RecordingSurface.h"
#include "print/forms/SlipPrintOptions.h"
#include "print/forms/SlipPrinter.h"
#include "print/pdf/TrueTypeSubset.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>

#include <benchmark/benchmark.h>
#include <hb-subset.h>
#include <hb.h>

#include <algorithm>

namespace {

SlipPrintOptions threeCopies()
{
    SlipPrintOptions o;
    o.copies = {true, true, true};
    o.printLineNumbers = true;
    QImage seal(76, 76, QImage::Format_RGB32);
    seal.fill(Qt::red);
    SetSlipSeal(o, seal);
    return o;
}

// The same slip printed a number of times, each on sheets of its own, then the document ended.
void printSlips(PageSurface &surface, const SlipDocument &slip, const SlipPrintOptions &options, qint64 slips)
{
    for (qint64 i = 0; i < slips; ++i) {
        PrintSlip(surface, slip, options);
        surface.NewPage();
    }
    surface.EndDoc();
}

void reportPdf(benchmark::State &state, qint64 bytes, qint64 slips)
{
    state.counters["pdf_bytes"] = static_cast<double>(bytes);
    state.counters["per_slip"] = benchmark::Counter(static_cast<double>(state.iterations() * slips),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

// state.range(0) slips into one document; the time is per document, the counter per slip.
static void BM_SlipWithThreeCopiesToPdf(benchmark::State &state)
{
    const SlipDocument slip = SampleSlip(RowLayout::FullSheet28);
    const SlipPrintOptions options = threeCopies();
    const auto slips = state.range(0);
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QtPageSurface surface(&writer);
        printSlips(surface, slip, options, slips);
        bytes = buffer.size();
    }
    reportPdf(state, bytes, slips);
}
BENCHMARK(BM_SlipWithThreeCopiesToPdf)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

static void BM_SlipWithThreeCopiesToOwnPdf(benchmark::State &state)
{
    const SlipDocument slip = SampleSlip(RowLayout::FullSheet28);
    const SlipPrintOptions options = threeCopies();
    const auto slips = state.range(0);
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        PdfPageSurface surface(&buffer, QStringLiteral("bench"), QStringLiteral("Pelmo"));
        printSlips(surface, slip, options, slips);
        bytes = buffer.size();
    }
    reportPdf(state, bytes, slips);
}
BENCHMARK(BM_SlipWithThreeCopiesToOwnPdf)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

static void BM_SlipWithThreeCopiesRecorded(benchmark::State &state)
{
    const SlipDocument slip = SampleSlip(RowLayout::FullSheet28);
    const SlipPrintOptions options = threeCopies();
    for (auto _ : state) {
        RecordingSurface rec;
        PrintSlip(rec, slip, options);
        benchmark::DoNotOptimize(rec.items().size());
    }
}
BENCHMARK(BM_SlipWithThreeCopiesRecorded)->Unit(benchmark::kMillisecond);

// The embedded subset of one face: the glyphs of a slip's texts (about 140) from IPAMincho, made by the
// own TrueType subsetter and by HarfBuzz's subsetter (glyphs renumbered, layout tables dropped, as a PDF
// wants it): the numbers that decide which one makes the TrueType subsets.
std::vector<quint32> slipGlyphs(const PrintFace &face)
{
    const QString text = QStringLiteral("納品書（控）伝票No 〒530-0001 大阪府大阪市北区梅田1-1 鈴木工務店 殿 発行元株式会社"
                                        "品名数量単価金額備考工事一式材料費前払い八行目二十八行目末外税表示です本体消費税額"
                                        "税込合計 ¥1,234,567- 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz"
                                        "様御中軽減税率対象登録番号T1234567890123りんご箱お茶");
    PrintFace::Shaped shaped;
    face.shape(text, 0, text.size(), 150, shaped);
    std::vector<quint32> glyphs{0};
    for (quint32 g : shaped.glyphs)
        if (std::find(glyphs.begin(), glyphs.end(), g) == glyphs.end()) glyphs.push_back(g);
    return glyphs;
}

static void BM_TrueTypeSubsetOwn(benchmark::State &state)
{
    const auto face = PrintFaceFor(QStringLiteral("IPAMincho"));
    const std::vector<quint32> glyphs = slipGlyphs(*face);
    const TrueTypeFace tables(face);
    qint64 bytes = 0;
    for (auto _ : state) {
        std::vector<quint32> asked = glyphs;
        bytes = tables.subset(asked).size();
    }
    state.counters["glyphs"] = double(glyphs.size());
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_TrueTypeSubsetOwn)->Unit(benchmark::kMillisecond);

static void BM_TrueTypeSubsetHarfBuzz(benchmark::State &state)
{
    const auto face = PrintFaceFor(QStringLiteral("IPAMincho"));
    const std::vector<quint32> glyphs = slipGlyphs(*face);
    qint64 bytes = 0;
    for (auto _ : state) {
        hb_subset_input_t *input = hb_subset_input_create_or_fail();
        hb_set_clear(hb_subset_input_unicode_set(input));
        for (quint32 g : glyphs)
            hb_set_add(hb_subset_input_glyph_set(input), g);
        hb_set_t *drop = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
        for (const char *tag : {"GSUB", "GPOS", "GDEF", "vhea", "vmtx", "cmap", "name", "post", "OS/2"})
            hb_set_add(drop, HB_TAG(tag[0], tag[1], tag[2], tag[3]));
        hb_face_t *subset = hb_subset_or_fail(face->hbFace(), input);
        hb_blob_t *blob = hb_face_reference_blob(subset);
        bytes = hb_blob_get_length(blob);
        hb_blob_destroy(blob);
        hb_face_destroy(subset);
        hb_subset_input_destroy(input);
    }
    state.counters["glyphs"] = double(glyphs.size());
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_TrueTypeSubsetHarfBuzz)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    installFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
