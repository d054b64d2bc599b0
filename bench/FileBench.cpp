// Calculation files of a large network. Run: build/bench/file_bench
// Target: a 100,000-row file loaded, recalculated and written well under a
// second (the whole process is measured on gascalc-batch, see the README).
#include <benchmark/benchmark.h>

#include <string>

#include "DtxtCodec.h"
#include "Network.h"

namespace gascalc {
namespace {

const DtxtHeader kHeader{.name = "Сеть", .category = "0", .tieIn = "0,6"};

void BM_EncodeDtxt(benchmark::State& state) {
  const CalcTable table = bench::MakeNetwork(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(EncodeDtxt(kHeader, table));
}
BENCHMARK(BM_EncodeDtxt)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DecodeDtxt(benchmark::State& state) {
  const std::string bytes =
      EncodeDtxt(kHeader, bench::MakeNetwork(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(DecodeDtxt(bytes));
}
BENCHMARK(BM_DecodeDtxt)->Arg(100000)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_LoadRecalculateWrite)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gascalc

BENCHMARK_MAIN();
