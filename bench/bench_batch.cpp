// Speed of the headless PDF output: `pelmo-batch pdf` of 1,000 filed slips into one PDF, run as a user
// would run it, in a temporary home with default settings (控1 ticked: every slip prints with one copy).

#include "core/SlipDocument.h"
#include "storage/SlipFileFormat.h"
#include "storage/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Finds the tool beside this benchmark: it resolves the running binary through /proc/self/exe,
// then looks for ../src/pelmo-batch relative to that binary's folder, so the layout of the build
// tree decides where the tool must be.
QString toolPath()
{
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(exe).dir().filePath(QStringLiteral("../src/pelmo-batch"));
}

// Makes the same slip as the fixture's fullSlip but with a given row layout. Only that layout's
// LiveRows are filled, so the half-sheet run writes fewer rows per slip than the full-sheet run.
SlipDocument sampleSlip(int n, RowLayout layout)
{
    SlipDocument doc;
    doc.SlipKind = QStringLiteral("納品書");
    doc.SlipNumber = QString::number(n);
    doc.SlipDate = QStringLiteral("2024/05/01");
    doc.Honorific = QStringLiteral("様");
    doc.Party[0] = QStringLiteral("100-0001");
    doc.Party[1] = QStringLiteral("東京都千代田区千代田1-1");
    doc.Party[3] = QStringLiteral("株式会社山田商店 %1").arg(n);
    doc.Party[4] = QStringLiteral("03-1234-5678");
    doc.Party[8] = QStringLiteral("Qavo商会");
    doc.TaxMode = TaxMode::Exclusive;
    doc.Layout = layout;
    const int rows = LiveRows(layout);
    long long base[2] = {0, 0};
    for (int i = 0; i < rows; ++i) {
        const int reduced = i % 3 == 0 ? 1 : 0;
        const int quantity = 1 + i % 5;
        const int price = 120 * (i + 1);
        doc.row(i) = {QStringLiteral("商品その%1 特選品 箱入り").arg(i + 1), QString::number(quantity),
                      QString::number(price), QString::number(quantity * price), QStringLiteral("備考%1").arg(i), reduced};
        base[reduced] += quantity * price;
    }
    const long long tax[2] = {base[0] / 10, base[1] * 8 / 100};
    for (int k = 0; k < 2; ++k)
        doc.totals(k) = {QString::number(base[k]), QString::number(tax[k]), QString::number(base[k] + tax[k])};
    doc.totals(2) = {QString::number(base[0] + base[1]), QString::number(tax[0] + tax[1]),
                     QString::number(base[0] + base[1] + tax[0] + tax[1])};
    doc.Message = QStringLiteral("毎度ありがとうございます。");
    return doc;
}

void runBatch(benchmark::State &state, RowLayout layout)
{
    const int count = int(state.range(0));
    // The temporary home and every file in it are removed when runBatch returns. Only an empty
    // config folder is made and no settings file is written.
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("config"));
    QDir(home.path()).mkpath(QStringLiteral("slips"));
    // The arguments are pdf, then every slip path in number order, then -o and the output file.
    QStringList args{QStringLiteral("pdf")};
    for (int n = 1; n <= count; ++n) {
        const QString path = home.path() + QStringLiteral("/slips/%1").arg(n, 6, 10, QLatin1Char('0'));
        WriteTextLines(path, SlipFileLines(sampleSlip(n, layout)));
        args << path;
    }
    const QString out = home.path() + QStringLiteral("/out.pdf");
    args << QStringLiteral("-o") << out;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));

    // Iterations(1) runs this body once, and each run starts a fresh process, so the tool's
    // start-up is included in the time.
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(toolPath(), args);
        // Waits up to 600,000 ms, which is ten minutes. A timeout or a non-zero exit code marks
        // the benchmark as failed and leaves the loop.
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            state.SkipWithError("pelmo-batch failed");
            break;
        }
    }
    // Wall time per slip (with its copy), shown in seconds with a unit prefix.
    state.counters["per_slip"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // QFileInfo reports size 0 for a file that does not exist, so a run that wrote no PDF shows 0
    // here.
    state.counters["pdf_MB"] = double(QFileInfo(out).size()) / 1e6;
}

void BM_BatchPdfHalfSheet(benchmark::State &state)
{
    runBatch(state, RowLayout::HalfSheet7);
}
void BM_BatchPdfFullSheet(benchmark::State &state)
{
    runBatch(state, RowLayout::FullSheet28);
}

} // namespace

// UseRealTime reports wall time, which includes the child's work that this process's own CPU time
// would not show. Comparing Arg(1) with Arg(1000) separates the fixed cost of one process start
// from the per-slip cost.
BENCHMARK(BM_BatchPdfHalfSheet)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_BatchPdfFullSheet)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

int main(int argc, char **argv)
{
    // The application object is created before any benchmark runs, so the Qt classes the
    // benchmarks use have one for the whole run.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
