// Whole-process speed of the headless tool on full-sheet slips printed with three copies:
// - one slip to PDF against `recalc` of the same slip (the floor: a process that reads settings and slip);
// - 100 and 1,000 slips into one PDF, with the peak memory of the process (it should not grow with the
//   number of slips).
// `bench_slip_pdf --write-fixture DIR N` only writes the home folder with N slips, for timing by hand.

#include "BenchSlipFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <vector>

namespace {

QString toolPath()
{
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(exe).dir().filePath(QStringLiteral("../src/pelmo-batch"));
}

struct Home
{
    QTemporaryDir dir;
    QStringList slips;
};

const Home &homeWith(int slipCount)
{
    static std::map<int, std::unique_ptr<Home>> homes;
    auto &home = homes[slipCount];
    if (!home) {
        home = std::make_unique<Home>();
        home->slips = bench_fixture::makeHome(home->dir.path(), slipCount);
    }
    return *home;
}

// Runs the tool once; returns the child's peak resident memory in kB, or -1 when it failed.
long runTool(const QStringList &args, const QProcessEnvironment &env)
{
    std::vector<QByteArray> argBytes{QFile::encodeName(toolPath())};
    for (const QString &a : args)
        argBytes.push_back(QFile::encodeName(a));
    std::vector<QByteArray> envBytes;
    for (const QString &e : env.toStringList())
        envBytes.push_back(e.toLocal8Bit());
    std::vector<char *> argv, envp;
    for (QByteArray &a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (QByteArray &e : envBytes)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

void runAndCount(benchmark::State &state, const QStringList &args, const QProcessEnvironment &env)
{
    long peak = 0;
    for (auto _ : state) {
        const long kb = runTool(args, env);
        if (kb < 0) {
            state.SkipWithError("pelmo-batch failed");
            return;
        }
        peak = std::max(peak, kb);
    }
    state.counters["peak_MB"] = double(peak) / 1024.0;
}

void BM_RecalcOneSlip(benchmark::State &state)
{
    const Home &home = homeWith(1);
    runAndCount(state, {QStringLiteral("recalc"), home.slips.first()},
                bench_fixture::homeEnvironment(home.dir.path()));
}

void BM_PdfSlipsThreeCopies(benchmark::State &state)
{
    const int count = int(state.range(0));
    const Home &home = homeWith(count);
    const QString out = home.dir.filePath(QStringLiteral("out.pdf"));
    runAndCount(state, QStringList{QStringLiteral("pdf")} << home.slips << QStringLiteral("-o") << out,
                bench_fixture::homeEnvironment(home.dir.path()));
    state.counters["per_slip"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["pdf_MB"] = double(QFileInfo(out).size()) / 1e6;
}

} // namespace

BENCHMARK(BM_RecalcOneSlip)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_PdfSlipsThreeCopies)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PdfSlipsThreeCopies)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--write-fixture") == 0) {
        bench_fixture::makeHome(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
