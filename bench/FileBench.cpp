// Calculation files of a large network: 100,000 rows and the largest file the
// format allows (999,999 rows and the header row). Run: build/bench/file_bench
// The targets are on the whole batch process against iconv, measured by
// bench/compare-with-iconv.sh; these show the codec's share of it.
#include <benchmark/benchmark.h>

#include <string>

#include "DtxtCodec.h"
#include "Network.h"

namespace gascalc {
namespace {

const DtxtHeader kHeader{.name = "Сеть", .category = "0", .tieIn = "0,6"};
constexpr int kLargest = MaxRowCount - 1;

void BM_EncodeDtxt(benchmark::State& state) {
  const CalcTable table = bench::MakeNetwork(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(EncodeDtxt(kHeader, table));
}
BENCHMARK(BM_EncodeDtxt)->Arg(100000)->Arg(kLargest)->Unit(benchmark::kMillisecond);

void BM_DecodeDtxt(benchmark::State& state) {
  const std::string bytes =
      EncodeDtxt(kHeader, bench::MakeNetwork(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(DecodeDtxt(bytes));
}
BENCHMARK(BM_DecodeDtxt)->Arg(100000)->Arg(kLargest)->Unit(benchmark::kMillisecond);

// How far the reader reads: the scan of every piece as it comes in.
void BM_DtxtExtent(benchmark::State& state) {
  const std::string bytes =
      EncodeDtxt(kHeader, bench::MakeNetwork(static_cast<int>(state.range(0))));
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  for (auto _ : state) {
    DtxtExtent extent;
    std::size_t kept = 0;
    for (std::size_t at = 0; at < bytes.size() && !extent.Reached(); at += kPiece) {
      kept += extent.Take(std::string_view(bytes).substr(at, kPiece));
    }
    benchmark::DoNotOptimize(kept);
  }
}
BENCHMARK(BM_DtxtExtent)->Arg(100000)->Arg(kLargest)->Unit(benchmark::kMillisecond);

// What the batch driver does between reading the bytes and writing them.
void BM_LoadRecalculateWrite(benchmark::State& state) {
  const std::string bytes =
      EncodeDtxt(kHeader, bench::MakeNetwork(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    DtxtDocument document = DecodeDtxt(bytes);
    RecalculateLoaded(document.table, document.header.Category(), true);
    benchmark::DoNotOptimize(EncodeDtxt(document.header, document.table));
  }
}
BENCHMARK(BM_LoadRecalculateWrite)->Arg(100000)->Arg(kLargest)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gascalc

BENCHMARK_MAIN();
