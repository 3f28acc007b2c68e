#include "core/Numbers.h"
#include "core/SlipCalculation.h"
#include "core/SlipEditor.h"
#include "storage/Cp932.h"
#include "storage/SlipFileFormat.h"
#include "storage/TextFile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A full 28-row slip in the two-rate regime with fractions, reduced-rate marks and long names.
SlipDocument fullSlip()
{
    SlipDocument doc;
    doc.SlipKind = QStringLiteral("納品・請求書");
    doc.SlipNumber = QStringLiteral("000123");
    doc.SlipDate = QStringLiteral("2019/10/01");
    doc.Honorific = QStringLiteral("御中");
    doc.TaxMode = TaxMode::Exclusive;
    doc.Layout = RowLayout::FullSheet28;
    for (int i = 0; i < PartyLineCount; ++i)
        doc.Party[i] = QStringLiteral("東京都千代田区丸の内一丁目２番３号 株式会社山田商店 %1").arg(i);
    for (int i = 0; i < SlipRowCount; ++i) {
        SlipRow &row = doc.row(i);
        row.ProductName = QStringLiteral("煎茶（静岡県産）特上 ２００ｇ入り %1").arg(i);
        row.Quantity = QString::number(1.5 + i);
        row.UnitPrice = QString::number(1234 + 17 * i);
        row.Amount = PlainNumberText(LeadingNumber(row.Quantity) * LeadingNumber(row.UnitPrice));
        row.Remarks = QStringLiteral("備考、ｶﾅ、〜 %1").arg(i);
        row.ReducedRate = i % 3 == 0 ? 1 : 0;
    }
    doc.Message = QStringLiteral("毎度ありがとうございます。\r\n今後ともよろしくお願いいたします。");
    return doc;
}

} // namespace

static void BM_LeadingNumber(benchmark::State &state)
{
    const QString text = QStringLiteral("12345.678");
    for (auto _ : state)
        benchmark::DoNotOptimize(LeadingNumber(text));
}
BENCHMARK(BM_LeadingNumber);

// The arithmetic alone: 28 rows into the buckets and the nine totals texts.
static void BM_ComputeTotals28Rows(benchmark::State &state)
{
    const SlipDocument doc = fullSlip();
    const TaxRates rates;
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeTotals(doc, rates, state.range(0) != 0));
}
BENCHMARK(BM_ComputeTotals28Rows)->Arg(0)->Arg(1);

// Recalculate through the editor, with the totals written back and the change signals emitted.
static void BM_Recalculate28Rows(benchmark::State &state)
{
    SlipEditor editor;
    editor.loadDocument(fullSlip());
    editor.setTaxMode(state.range(0) ? TaxMode::Inclusive : TaxMode::Exclusive);
    int n = 0;
    for (auto _ : state) {
        // Alternate one amount so each run writes new totals texts.
        editor.setAmount(0, (++n & 1) ? QStringLiteral("1000") : QStringLiteral("1001"));
        editor.Recalculate();
    }
}
BENCHMARK(BM_Recalculate28Rows)->Arg(0)->Arg(1);

// A quantity typed in a row: change rule, row amount, Recalculate.
static void BM_TypeQuantity(benchmark::State &state)
{
    SlipEditor editor;
    editor.loadDocument(fullSlip());
    int n = 0;
    for (auto _ : state)
        editor.setQuantity(5, (++n & 1) ? QStringLiteral("1,200") : QStringLiteral("1,201"));
}
BENCHMARK(BM_TypeQuantity);

// Decoding and splitting a 281-line slip file held in memory.
static void BM_DecodeSplitSlipFile(benchmark::State &state)
{
    const QStringList lines = SlipFileLines(fullSlip());
    QString joined = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    const QByteArray bytes = EncodeCp932(joined);
    for (auto _ : state) {
        const DecodedText decoded = DecodeCp932(bytes);
        benchmark::DoNotOptimize(SplitCrLf(decoded.text));
    }
    state.counters["lines"] = static_cast<double>(lines.size());
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DecodeSplitSlipFile);

// The same file with one bad byte, so the decoder falls back to character units.
static void BM_DecodeSplitBadSlipFile(benchmark::State &state)
{
    const QStringList lines = SlipFileLines(fullSlip());
    QByteArray bytes = EncodeCp932(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    bytes[bytes.size() / 2] = '\x81';
    bytes[bytes.size() / 2 + 1] = '\x0d';
    for (auto _ : state) {
        const DecodedText decoded = DecodeCp932(bytes);
        benchmark::DoNotOptimize(SplitCrLf(decoded.text));
    }
}
BENCHMARK(BM_DecodeSplitBadSlipFile);

// Reading the file from disk: open, read whole, decode, split.
static void BM_ReadSlipFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("191001_000123_山田商店"));
    WriteTextLines(path, SlipFileLines(fullSlip()));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadTextLines(path));
}
BENCHMARK(BM_ReadSlipFile);

BENCHMARK_MAIN();
