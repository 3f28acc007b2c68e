// Billing at scale: the totals panel over 5,000 slips of one customer in a folder of 100,000, and a
// combined invoice of 1,000 slips (about 10,000 detail rows, some 260 sheets) printed to a PDF file.
#include "../tests/PrintFixture.h"
#include "app/billing/InvoiceWindow.h"
#include "app/billing/TotalsPanel.h"
#include "invoice/InvoiceDetails.h"
#include "invoice/InvoiceHandOver.h"
#include "print/forms/InvoicePrinter.h"
#include "print/fonts/PrintFonts.h"
#include "print/surfaces/QtPageSurface.h"
#include "storage/SlipFileFormat.h"
#include "storage/SlipFileName.h"
#include "storage/TextFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTableWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

namespace {

constexpr int FolderSize = 100000;
constexpr int CustomerSlips = 5000;

QByteArray slipBytes(int rows)
{
    SlipDocument doc = SampleSlip(RowLayout::FullSheet28);
    for (int i = rows; i < SlipRowCount; ++i)
        doc.row(i) = SlipRow();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("slip"));
    if (!WriteTextLines(path, SlipFileLines(doc))) std::abort();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) std::abort();
    return file.readAll();
}

// 100,000 names over 2,000 customers; every 20th is the customer "得意先0001", whose files are whole slips.
struct Folder
{
    QTemporaryDir dir;
    QStringList names;
    QStringList customerNames;
};

const Folder &folder()
{
    static std::unique_ptr<Folder> f;
    if (!f) {
        f = std::make_unique<Folder>();
        const QByteArray slip = slipBytes(10);
        QDate date(2015, 1, 1);
        for (int i = 0; i < FolderSize; ++i) {
            if (i % 40 == 39) date = date.addDays(1);
            const int customer = i % 20 == 0 ? 1 : 2 + i % 1999;
            const QString name = SlipFileName(date.toString(QStringLiteral("yyyy/MM/dd")), QString::number(i + 1),
                                              QStringLiteral("得意先%1").arg(customer, 4, 10, QLatin1Char('0')));
            QFile file(f->dir.filePath(name));
            if (!file.open(QIODevice::WriteOnly)) std::abort();
            if (customer == 1) {
                file.write(slip);
                f->customerNames << name;
            }
            f->names << name;
        }
        f->names.sort();
        f->customerNames.sort();
        if (f->customerNames.size() != CustomerSlips) std::abort();
    }
    return *f;
}

// "計算" on one of the customer's slips: the list filtered from 100,000 names, 5,000 files read and summed.
void BM_TotalsPanelOpen(benchmark::State &state)
{
    const Folder &f = folder();
    for (auto _ : state) {
        TotalsPanel panel(nullptr);
        panel.OpenTotalsPanel(f.customerNames.first(), f.names, f.dir.path());
        benchmark::DoNotOptimize(panel.grossFields[2]->text());
        state.PauseTiming();
        panel.hide();
        state.ResumeTiming();
    }
    state.counters["slips"] = CustomerSlips;
}

// The part of opening that reads the files: 5,000 slips' stored totals read and summed with nothing kept.
void BM_TotalsReadAndSum(benchmark::State &state)
{
    const Folder &f = folder();
    for (auto _ : state) {
        SlipTotalsCache cache;
        benchmark::DoNotOptimize(SumSlipTotals(cache, f.dir.path(), f.customerNames).rows[2].Gross);
    }
}

// One Ctrl-click in the open panel: the selection changes and the 4,999 or 5,000 selected slips are summed
// again from the totals kept per file (each file's time is looked at, no file is read).
void BM_TotalsSelectionClick(benchmark::State &state)
{
    const Folder &f = folder();
    TotalsPanel panel(nullptr);
    panel.OpenTotalsPanel(f.customerNames.first(), f.names, f.dir.path());
    QListWidgetItem *item = panel.customerSlipList->item(CustomerSlips / 2);
    for (auto _ : state) {
        item->setSelected(!item->isSelected());
        benchmark::DoNotOptimize(panel.grossFields[2]->text());
    }
}

// The invoice window showing the grid of 1,000 slips (10,000 rows), as the hand-over fills it.
void BM_InvoiceWindowGrid(benchmark::State &state)
{
    const Folder &f = folder();
    const InvoiceDetailsResult details = FillInvoiceDetails(f.dir.path(), f.customerNames.mid(0, 1000));
    InvoiceWindow window(nullptr);
    for (auto _ : state) {
        window.FillInvoiceDetails(details.rows);
        benchmark::DoNotOptimize(window.detailTable->rowCount());
    }
    state.counters["rows"] = static_cast<double>(details.rows.size());
}

long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// An invoice of n slips of ten rows each: the grid read from the files and the printout with its detail
// list written to a PDF file. The peak memory of the process is reported after each size.
void BM_InvoiceToPdf(benchmark::State &state)
{
    const Folder &f = folder();
    const QStringList slips = f.customerNames.mid(0, static_cast<int>(state.range(0)));
    QTemporaryDir out;
    int pages = 0;
    for (auto _ : state) {
        CombinedInvoice invoice;
        InvoiceHandOverInput input;
        input.slipFolder = f.dir.path();
        input.selected = slips;
        input.today = QDate(2024, 5, 31);
        HandOverToInvoice(invoice, input);
        QPdfWriter writer(out.filePath(QStringLiteral("invoice.pdf")));
        writer.setResolution(1200);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QtPageSurface surface(&writer);
        PrintInvoice(surface, invoice, InvoicePrintOptions{});
        pages = surface.pagesStarted();
    }
    state.counters["sheets"] = pages;
    state.counters["peak_rss_MB"] = static_cast<double>(peakRssKb()) / 1024.0;
}

} // namespace

BENCHMARK(BM_TotalsPanelOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TotalsReadAndSum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TotalsSelectionClick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InvoiceWindowGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InvoiceToPdf)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
