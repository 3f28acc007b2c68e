// Whole-process start-up of the window over a slip folder of 0 and 100,000 files: the time until the
// window is shown and idle (it takes typing), and the time until the history list shows every slip.
// The benchmark starts this same executable with --run-window in a home folder of its own; that child
// starts the window as the program does, writes "ready" once the event loop first runs idle and "listed"
// once the list holds every slip, then ends. `bench_startup --write-fixture DIR N` only writes such a home
// folder; `bench_startup --run-window N [--quit-when-ready]` in it (HOME, XDG_CONFIG_HOME set) is one start.

#include "app/shell/MainWindow.h"
#include "core/Prompt.h"
#include "storage/DataPaths.h"
#include "storage/SlipFileName.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace {

// Start-up asks nothing of a clean home; should it ask, the default answer keeps the run going.
class DefaultPrompt : public Prompt
{
public:
    PromptAnswer ask(const QString &, const QString &, PromptIcon, PromptButtons buttons) override
    {
        return buttons == PromptButtons::YesNo || buttons == PromptButtons::YesNoCancel ? PromptAnswer::Yes
               : buttons == PromptButtons::YesNoDefaultNo                               ? PromptAnswer::No
                                                                                        : PromptAnswer::Ok;
    }
};

// A home whose slip folder holds n empty slip files: dates over several years, 500 customers.
void writeHome(const QString &home, int n)
{
    QDir(home).mkpath(QStringLiteral("config"));
    QDir(home).mkpath(QStringLiteral("run"));
    QFile::setPermissions(home + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString folder = SlipFolder(home + QLatin1Char('/'));
    QDir().mkpath(folder);
    QDate date(2015, 1, 1);
    for (int i = 0; i < n; ++i) {
        if (i % 40 == 39) date = date.addDays(1);
        const QString name =
            SlipFileName(date.toString(QStringLiteral("yyyy/MM/dd")), QString::number(i / 500 + 1),
                         QStringLiteral("得意先") + QString::number(i % 500) + QStringLiteral("商店"));
        QFile f(SlipFilePath(folder, name));
        if (!f.open(QIODevice::WriteOnly)) std::abort();
    }
}

int runWindow(int argc, char **argv, int expected, bool quitWhenReady)
{
    QApplication app(argc, argv);
    DefaultPrompt prompt;
    PromptGuard promptGuard(&prompt);
    MainWindow window;
    if (!window.startUp()) return 1;
    window.show();
    window.LayOutWindow();
    window.activateWindow();
    auto *list = window.findChild<QListView *>(QStringLiteral("historyList"));
    QTimer::singleShot(0, &app, [&] {
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        if (quitWhenReady || !list) {
            app.quit();
            return;
        }
        auto *poll = new QTimer(&app);
        QObject::connect(poll, &QTimer::timeout, &app, [&] {
            if (list->model()->rowCount() < expected) return;
            std::fputs("listed\n", stdout);
            std::fflush(stdout);
            app.quit();
        });
        poll->start(1);
    });
    return app.exec();
}

QString homeWith(int n)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> homes;
    auto &dir = homes[n];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        writeHome(dir->path(), n);
    }
    return dir->path();
}

void BM_StartWindow(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString home = homeWith(n);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    double readySum = 0, listedSum = 0;
    for (auto _ : state) {
        QProcess child;
        child.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        child.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                    {QStringLiteral("--run-window"), QString::number(n)});
        double ready = -1, listed = -1;
        while (listed < 0 && child.waitForReadyRead(60000)) {
            while (child.canReadLine()) {
                const QByteArray line = child.readLine().trimmed();
                if (line == "ready") ready = double(clock.nsecsElapsed()) / 1e6;
                if (line == "listed") listed = double(clock.nsecsElapsed()) / 1e6;
            }
        }
        child.waitForFinished(60000);
        if (ready < 0 || listed < 0) {
            state.SkipWithError("the window did not start");
            return;
        }
        state.SetIterationTime((ready) / 1e3);
        readySum += ready;
        listedSum += listed;
    }
    state.counters["ready_ms"] = readySum / double(state.iterations());
    state.counters["listed_ms"] = listedSum / double(state.iterations());
}

} // namespace

// The iteration time is the time until the window is ready; listed_ms is until the whole list shows.
BENCHMARK(BM_StartWindow)
    ->Arg(0)
    ->Arg(100000)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--run-window") == 0)
        return runWindow(argc, argv, std::atoi(argv[2]),
                         argc >= 4 && std::strcmp(argv[3], "--quit-when-ready") == 0);
    QCoreApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--write-fixture") == 0) {
        writeHome(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
