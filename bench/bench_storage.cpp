// Slip folder at scale: the history listing at start-up, numbering, the search and a save with the list
// update, over folders of 1,000 and 100,000 slip files.
#include "app/history/HistoryPanel.h"
#include "core/SlipDocument.h"
#include "storage/SlipFile.h"
#include "storage/SlipHistory.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <memory>

namespace {

constexpr int CustomerCount = 500;

QString customerName(int k)
{
    return QStringLiteral("得意先") + QString::number(k) + QStringLiteral("商店");
}

// A folder of n empty slip files: dates over several years, numbers per customer, 500 customers.
const QString &slipFolder(int n)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    auto &dir = folders[n];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        QDate date(2015, 1, 1);
        for (int i = 0; i < n; ++i) {
            if (i % 40 == 39) date = date.addDays(1);
            const QString name =
                SlipFileName(date.toString(QStringLiteral("yyyy/MM/dd")),
                             QString::number(i / CustomerCount + 1), customerName(i % CustomerCount));
            QFile f(dir->filePath(name));
            if (!f.open(QIODevice::WriteOnly)) std::abort();
        }
    }
    static QString path;
    path = dir->path();
    return path;
}

void BM_StartupListing(benchmark::State &state)
{
    const QString folder = slipFolder(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SlipHistory history;
        history.setFolder(folder);
        history.selectLast();
        benchmark::DoNotOptimize(history.selectedIndex());
    }
}

// The customer's last slip lies near the start of the list, so the walk from the end is long.
void BM_AssignSlipNumberCustomer(benchmark::State &state)
{
    SlipHistory history;
    history.setFolder(slipFolder(static_cast<int>(state.range(0))));
    SlipDocument doc;
    doc.Party[PartyBlock::CustomerName] = QStringLiteral("まだない得意先");
    for (auto _ : state) {
        AssignSlipNumber(doc, history.names(), 0);
        benchmark::DoNotOptimize(doc.SlipNumber);
    }
}

void BM_AssignSlipNumberAll(benchmark::State &state)
{
    SlipHistory history;
    history.setFolder(slipFolder(static_cast<int>(state.range(0))));
    SlipDocument doc;
    doc.Party[PartyBlock::CustomerName] = customerName(7);
    for (auto _ : state) {
        AssignSlipNumber(doc, history.names(), 1);
        benchmark::DoNotOptimize(doc.SlipNumber);
    }
}

// No entry matches: the walk visits the whole list (and the notice goes to the silent prompt).
void BM_FindNextSlipNoMatch(benchmark::State &state)
{
    SlipHistory history;
    history.setFolder(slipFolder(static_cast<int>(state.range(0))));
    history.selectLast();
    const QString text = QStringLiteral("見つからない名前");
    for (auto _ : state)
        benchmark::DoNotOptimize(history.findNextSlip(text));
}

// Each save writes a new file into the folder and puts its name in place in the list.
void BM_SaveWithListUpdate(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    SlipHistory history;
    history.setFolder(slipFolder(n));
    SlipDocument doc;
    doc.SlipDate = QStringLiteral("2016/06/15");
    doc.Party[PartyBlock::CustomerName] = customerName(3);
    for (int i = 0; i < 7; ++i)
        doc.row(i) = {QStringLiteral("品名"), QStringLiteral("2"), QStringLiteral("1,000"),
                      QStringLiteral("2000"), QString(),           i % 2};
    int number = 900000;
    QStringList written;
    for (auto _ : state) {
        doc.SlipNumber = QString::number(++number);
        const SlipSaveResult result = SaveSlip(doc, history.folder(), false);
        if (!result.saved) std::abort();
        history.recordSaved(result.fileName);
        written << result.fileName;
    }
    for (const QString &name : written) // after the timed loop: the folder goes back to n files
        QFile::remove(history.pathOf(name));
}

// The open panel's list over the folder: reading it, selecting the newest entry and showing it in view,
// then a save putting one entry in place.
void BM_HistoryPanelListing(benchmark::State &state)
{
    const QString folder = slipFolder(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SlipHistory history;
        HistoryPanel panel(&history);
        panel.resize(400, 300);
        panel.show();
        history.setFolder(folder);
        history.selectLast();
        history.recordSaved(QStringLiteral("160615_999999_新しい"));
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(panel.topIndex());
    }
}

// The folder's modification time an hour back, as for a folder nobody has touched lately.
void ageFolder(const QString &folder)
{
    struct timespec old;
    ::clock_gettime(CLOCK_REALTIME, &old);
    old.tv_sec -= 3600;
    const struct timespec times[2] = {old, old};
    ::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0);
}

// Before numbering, searching, opening and saving the list checks the folder: unchanged, one stat call.
void BM_SyncUnchanged(benchmark::State &state)
{
    const QString folder = slipFolder(static_cast<int>(state.range(0)));
    ageFolder(folder);
    SlipHistory history;
    history.setFolder(folder);
    for (auto _ : state)
        benchmark::DoNotOptimize(history.syncWithFolder());
}

// Another program added a slip: the list reads the folder again.
void BM_SyncAfterChange(benchmark::State &state)
{
    const QString folder = slipFolder(static_cast<int>(state.range(0)));
    SlipHistory history;
    history.setFolder(folder);
    const QString extra = folder + QStringLiteral("/160615_999998_他のPC");
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (++k % 2)
            QFile(extra).open(QIODevice::WriteOnly);
        else
            QFile::remove(extra);
        state.ResumeTiming();
        benchmark::DoNotOptimize(history.syncWithFolder());
    }
    QFile::remove(extra);
}

// A customer line of 65,536 characters (from a file or a companion) shortened into a file name.
void BM_LongCustomerName(benchmark::State &state)
{
    const QString customer(static_cast<qsizetype>(state.range(0)), QChar(u'長'));
    for (auto _ : state)
        benchmark::DoNotOptimize(FileCustomerPart(customer));
}

} // namespace

BENCHMARK(BM_SyncUnchanged)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SyncAfterChange)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongCustomerName)->Arg(32767)->Arg(65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryPanelListing)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupListing)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssignSlipNumberCustomer)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssignSlipNumberAll)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNextSlipNoMatch)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWithListUpdate)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
