// The postal-code list shipped with the program: loading the whole file, and the look-ups the address
// book and the postal-code search make as the user types (targets: load under 50 ms, a look-up under 5 ms).
#include "addressbook/AddressBook.h"
#include "addressbook/PostalCodes.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QString shippedFile()
{
    return QStringLiteral(PELMO_SOURCE_DIR "/share/pelmo/postal-codes.dat");
}

const PostalCodeTable &table()
{
    static const PostalCodeTable t = [] {
        PostalCodeTable loaded;
        if (!loaded.load(shippedFile())) qFatal("postal-code file missing");
        return loaded;
    }();
    return t;
}

void BM_LoadPostalCodes(benchmark::State &state)
{
    QFile file(shippedFile());
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("postal-code file missing");
        return;
    }
    const QByteArray bytes = file.readAll();
    for (auto _ : state) {
        PostalCodeTable t;
        benchmark::DoNotOptimize(t.loadBytes(bytes));
    }
}
BENCHMARK(BM_LoadPostalCodes)->Unit(benchmark::kMillisecond);

void BM_LoadPostalCodesFromDisk(benchmark::State &state)
{
    for (auto _ : state) {
        PostalCodeTable t;
        benchmark::DoNotOptimize(t.load(shippedFile()));
    }
}
BENCHMARK(BM_LoadPostalCodesFromDisk)->Unit(benchmark::kMillisecond);

void BM_LookupWholeCode(benchmark::State &state)
{
    const PostalCodeTable &t = table();
    for (auto _ : state)
        benchmark::DoNotOptimize(t.lookupCode(QStringLiteral("100-0001")));
}
BENCHMARK(BM_LookupWholeCode)->Unit(benchmark::kMicrosecond);

// Three digits typed: every code of the area, as the search window shows them while typing.
void BM_LookupCodePrefix(benchmark::State &state)
{
    const PostalCodeTable &t = table();
    for (auto _ : state)
        benchmark::DoNotOptimize(t.lookupCode(QStringLiteral("060"), 500));
}
BENCHMARK(BM_LookupCodePrefix)->Unit(benchmark::kMicrosecond);

// An address typed in part: the whole list is searched.
void BM_SearchAddress(benchmark::State &state)
{
    const PostalCodeTable &t = table();
    for (auto _ : state)
        benchmark::DoNotOptimize(t.searchAddress(QStringLiteral("千代田区千代田"), 500));
}
BENCHMARK(BM_SearchAddress)->Unit(benchmark::kMicrosecond);

// A text found nowhere reads the whole list to its end.
void BM_SearchAddressNoMatch(benchmark::State &state)
{
    const PostalCodeTable &t = table();
    for (auto _ : state)
        benchmark::DoNotOptimize(t.searchAddress(QStringLiteral("存在しない町名"), 500));
}
BENCHMARK(BM_SearchAddressNoMatch)->Unit(benchmark::kMicrosecond);

// A common word: the result limit ends the search.
void BM_SearchAddressManyMatches(benchmark::State &state)
{
    const PostalCodeTable &t = table();
    for (auto _ : state)
        benchmark::DoNotOptimize(t.searchAddress(QStringLiteral("町"), 500));
}
BENCHMARK(BM_SearchAddressManyMatches)->Unit(benchmark::kMicrosecond);

// Opening an address book of 5,000 customers.
void BM_LoadAddressBook(benchmark::State &state)
{
    QTemporaryDir dir;
    QList<AddressRecord> records;
    for (int i = 0; i < 5000; ++i) {
        AddressRecord r;
        r.id = QString::number(i);
        r.postalCode = QStringLiteral("100-0001");
        r.address1 = QStringLiteral("東京都千代田区千代田") + QString::number(i);
        r.name = QStringLiteral("得意先") + QString::number(i) + QStringLiteral("商店");
        r.phone = QStringLiteral("03-0000-0000");
        records << r;
    }
    const QString path = dir.path() + QStringLiteral("/book.csv");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write");
        return;
    }
    file.write(AddressBook::encode(records));
    file.close();
    for (auto _ : state) {
        AddressBook book(path);
        benchmark::DoNotOptimize(book.load());
    }
}
BENCHMARK(BM_LoadAddressBook)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
