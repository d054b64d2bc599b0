#pragma once

#include <benchmark/benchmark.h>

#include <QtGlobal>

namespace gascalc::bench {

// Runs the benchmarks inside a Qt application of the given kind, on the
// offscreen platform: no display needed.
template <typename Application>
int RunOffscreen(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  Application app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace gascalc::bench
