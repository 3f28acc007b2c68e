#include "core/Numbers.h"

#include <benchmark/benchmark.h>

static void BM_LeadingNumber(benchmark::State &state)
{
    const QString text = QStringLiteral("12345.678");
    for (auto _ : state)
        benchmark::DoNotOptimize(LeadingNumber(text));
}
BENCHMARK(BM_LeadingNumber);

BENCHMARK_MAIN();
