// Printing speed: one 28-row slip with its three copies (four sheets), into a PDF written by our own PDF
// surface, into a PDF through Qt's PDF writer (what PDF files were made with before, for comparison) and
// into the recording surface (the layout work alone).
#include "../tests/PrintFixture.h"
#include "print/PdfPageSurface.h"
#include "print/PrintFonts.h"
#include "print/QtPageSurface.h"
#include "print/RecordingSurface.h"
#include "print/SlipPrintOptions.h"
#include "print/SlipPrinter.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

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
