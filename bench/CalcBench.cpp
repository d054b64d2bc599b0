// Recalculation speed. Run: build/bench/calc_bench
// Targets: a pass over 100,000 complete rows under 50 ms; at 1,000 rows the
// pass at least 100 times faster than the row-by-row rule it reproduces.
#include <benchmark/benchmark.h>

#include "CalcTable.h"
#include "LiteralReference.h"
#include "Network.h"

namespace gascalc {
namespace {

const PassSettings kHigh{.params = {}, .category = NetworkCategory::High, .noise = true};
const PassSettings kHighQuietly{.params = {}, .category = NetworkCategory::High, .noise = false};

void BM_RecalcTable(benchmark::State& state) {
  CalcTable table = bench::MakeNetwork(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    table.RecalcTable(kHigh);
    benchmark::ClobberMemory();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RecalcTable)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The refined method carries every row's unrounded end pressure downstream;
// its pass must grow linearly too.
void BM_RefinedRecalcTable(benchmark::State& state) {
  CalcTable table = bench::MakeNetwork(static_cast<int>(state.range(0)));
  PassSettings refined = kHigh;
  refined.method = CalcMethod::Refined;
  for (auto _ : state) {
    table.RecalcTable(refined);
    benchmark::ClobberMemory();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RefinedRecalcTable)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A typed digit runs a pass and then the propagation after it.
void BM_PassAndPropagation(benchmark::State& state) {
  CalcTable table = bench::MakeNetwork(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    table.RecalcTable(kHighQuietly);
    table.PropagatePressures();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PassAndPropagation)->Arg(100000)->Unit(benchmark::kMillisecond);

// What the window's table does when a value is picked near the end of the
// largest file (a material, a diameter, a start node): the pass that
// remembers, after the cell changed, and the propagation after it; by the
// program's method (argument 0) or the sound one (1). A typed digit runs the
// pass alone; the window's own share is window_bench's.
void BM_PickNearTheEnd(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  CalcTable table = bench::MakeNetwork(rows);
  PassSettings settings = kHigh;
  if (state.range(1) == 1) settings.method = CalcMethod::Refined;
  table.RememberResults();
  table.RecalcTable(settings);
  table.PropagatePressures();
  const int row = rows - 7;
  bool longer = false;
  for (auto _ : state) {
    table.SetCell(ColFlow, row, (longer = !longer) ? "123" : "12");
    table.RecalcTable(settings);
    table.PropagatePressures();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PickNearTheEnd)
    ->Args({MaxRowCount - 1, 0})
    ->Args({MaxRowCount - 1, 1})
    ->Unit(benchmark::kMillisecond);

void BM_LiteralRecalcTable(benchmark::State& state) {
  CalcTable table = bench::MakeNetwork(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    reference::RecalcTable(table, kHigh);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LiteralRecalcTable)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gascalc

BENCHMARK_MAIN();
