// The product catalogue at its full 1000 slots: preparing a fresh folder, the check on a full and on a
// damaged folder, and opening the picker with and without registrations to carry over.
#include "app/slip/FormFonts.h"
#include "app/slip/SlipSheet.h"
#include "app/catalogue/ProductPicker.h"
#include "catalogue/ProductCatalogue.h"
#include "core/SlipEditor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_PrepareFreshCatalogue(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = std::make_unique<QTemporaryDir>();
        const QString root = dir->path() + u'/';
        ProductCatalogue catalogue;
        state.ResumeTiming();
        PrepareCatalogue(root, catalogue);
        benchmark::DoNotOptimize(catalogue.files().size());
        state.PauseTiming();
        dir.reset();
        state.ResumeTiming();
    }
}

void BM_CheckFullCatalogue(benchmark::State &state)
{
    QTemporaryDir dir;
    ProductCatalogue catalogue;
    PrepareCatalogue(dir.path() + u'/', catalogue);
    for (auto _ : state) {
        catalogue.reload();
        benchmark::DoNotOptimize(catalogue.check());
    }
}

// Every tenth slot missing and every tenth doubled by a named file: 200 repairs each run.
void BM_CheckDamagedCatalogue(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    ProductCatalogue catalogue;
    PrepareCatalogue(root, catalogue);
    const QString folder = CatalogueFolder(root);
    for (auto _ : state) {
        state.PauseTiming();
        for (int slot = 0; slot < ProductSlotCount; slot += 10) {
            QFile::remove(folder + u'/' + SlotKey(slot));
            QFile named(folder + u'/' + SlotKey(slot + 5) + QStringLiteral("煎茶"));
            if (named.open(QIODevice::WriteOnly))
                named.write("100\r\n\r\n\r\n\r\n\r\n");
        }
        state.ResumeTiming();
        catalogue.reload();
        benchmark::DoNotOptimize(catalogue.check());
        state.PauseTiming();
        for (int slot = 0; slot < ProductSlotCount; slot += 10)
            QFile::remove(folder + u'/' + SlotKey(slot + 5) + QStringLiteral("煎茶"));
        catalogue.reload();
        catalogue.check();
        state.ResumeTiming();
    }
}

struct PickerSetup
{
    QTemporaryDir dir;
    ProductCatalogue catalogue;
    SlipEditor editor;
    SlipSheet sheet{nullptr};
    ProductPicker picker{editor, sheet};

    PickerSetup()
    {
        PrepareCatalogue(dir.path() + u'/', catalogue);
        picker.PointPickerAtCatalogue(catalogue);
        sheet.show();
    }
};

// state.range(0): 1 when a registration was made since the list was read (the list is then read again).
void BM_OpenPicker(benchmark::State &state)
{
    PickerSetup setup;
    const bool changed = state.range(0) != 0;
    int k = 0;
    for (auto _ : state) {
        if (changed) {
            // A registration, then the settings panel closes: the list is read again before it opens.
            state.PauseTiming();
            setup.catalogue.registerProduct({k % ProductSlotCount, QStringLiteral("商品%1").arg(k),
                                             QStringLiteral("100"), QString(), false});
            ++k;
            state.ResumeTiming();
            setup.picker.PointPickerAtCatalogue(setup.catalogue);
        }
        setup.picker.OpenPicker(3);
        benchmark::DoNotOptimize(setup.picker.pickerList->currentRow());
        setup.picker.pickerList->hide();
    }
}

} // namespace

BENCHMARK(BM_PrepareFreshCatalogue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckFullCatalogue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckDamagedCatalogue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPicker)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
