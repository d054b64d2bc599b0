// The calculation scheme of a large network laid out: a random tree and a
// chain of 20,000 segments, the chain being the deepest tree there is.
// Run: build/bench/scheme_bench
// Counters: the bytes the layout holds, and the process's peak resident set
// after the runs (it includes the input and the benchmark itself).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "SchemeLayout.h"
#include "SchemeSamples.h"

namespace gascalc {
namespace {

constexpr int kSegments = 20000;

std::size_t HeldBytes(const SchemeLayout& layout) {
  std::size_t bytes = layout.circles.capacity() * sizeof(SchemeLayout::Circle) +
                      layout.lines.capacity() * sizeof(SchemeLayout::Line) +
                      layout.labels.capacity() * sizeof(SchemeLayout::Label) +
                      (layout.columnCuts.capacity() + layout.rowCuts.capacity()) * sizeof(double);
  for (const auto& line : layout.lines) bytes += line.points.capacity() * sizeof(SchemePoint);
  for (const auto& label : layout.labels) {
    if (label.text.capacity() > 15) bytes += label.text.capacity() + 1;  // past the short buffer
  }
  return bytes;
}

double PeakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) * 1024;
}

void LayOut(benchmark::State& state, const SchemeInput& input) {
  SchemeLayout layout;
  for (auto _ : state) {
    layout = LayOutScheme(input, testing::CodePointWidth);
    benchmark::DoNotOptimize(layout.width);
  }
  state.counters["layout_bytes"] = static_cast<double>(HeldBytes(layout));
  state.counters["peak_rss_bytes"] = PeakResidentBytes();
}

void BM_LayOutRandomTree(benchmark::State& state) {
  LayOut(state, testing::RandomScheme(1, kSegments));
}
BENCHMARK(BM_LayOutRandomTree)->Unit(benchmark::kMillisecond);

void BM_LayOutChain(benchmark::State& state) {
  LayOut(state, testing::ChainScheme(kSegments));
}
BENCHMARK(BM_LayOutChain)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gascalc

BENCHMARK_MAIN();
