// Recalculation speed. Run: build/bench/calc_bench
// Targets: a pass over 100,000 complete rows under 50 ms; at 1,000 rows the
// pass at least 100 times faster than the row-by-row rule it reproduces.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "CalcTable.h"
#include "LiteralReference.h"
#include "PipeCatalogue.h"

namespace gascalc {
namespace {

// A complete network of the given size: every row starts at a node handed out
// earlier (node 1 or the end of an earlier row), as the start-node picker
// allows, with assorted flows, lengths, materials and diameters.
CalcTable MakeNetwork(int rows) {
  std::mt19937 rng(42);
  const char* flows[] = {"5", "12,5", "40", "100", "250"};
  const char* lengths[] = {"10", "35,5", "120", "400"};
  CalcTable table;
  table.ResetWindow();
  table.SetCategoryHeaders(NetworkCategory::High);
  table.SetRowCount(rows + 1);
  for (int row = 1; row <= rows; ++row) {
    const int start = std::uniform_int_distribution<int>(1, row)(rng);
    table.SetCell(ColNo, row, std::to_string(row));
    table.SetCell(ColStartNode, row, std::to_string(start));
    table.SetCell(ColEndNode, row, std::to_string(row + 1));
    table.SetCell(ColFlow, row, flows[rng() % 5]);
    table.SetCell(ColLength, row, lengths[rng() % 4]);
    table.SetCell(ColMaterial, row, std::string(MaterialNames[rng() % 3]));
    table.SetCell(ColDiameter, row, std::string(SteelDiameters[5 + rng() % 9]));
  }
  table.SetCell(ColStartPressure, 1, "0,6");
  table.SetNodeCounter(rows + 1);
  return table;
}

const CalcParams kHigh{};

void BM_RecalcTable(benchmark::State& state) {
  CalcTable table = MakeNetwork(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    table.RecalcTable(kHigh, NetworkCategory::High, true);
    benchmark::ClobberMemory();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RecalcTable)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A typed digit runs a pass and then the propagation after it.
void BM_PassAndPropagation(benchmark::State& state) {
  CalcTable table = MakeNetwork(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    table.RecalcTable(kHigh, NetworkCategory::High, false);
    table.PropagatePressures();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PassAndPropagation)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LiteralRecalcTable(benchmark::State& state) {
  CalcTable table = MakeNetwork(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    reference::RecalcTable(table, kHigh, NetworkCategory::High, true);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LiteralRecalcTable)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gascalc

BENCHMARK_MAIN();
