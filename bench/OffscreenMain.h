#pragma once

#include <benchmark/benchmark.h>

#include <QtGlobal>

namespace gascalc::bench {

// Runs the benchmarks inside a Qt application of the given kind, on the
// offscreen platform: no display needed. The teardown runs while the
// application still exists, for the windows the benchmarks kept.
template <typename Application, typename Teardown>
int RunOffscreen(int argc, char** argv, Teardown teardown) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  Application app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  teardown();
  return 0;
}

template <typename Application>
int RunOffscreen(int argc, char** argv) {
  return RunOffscreen<Application>(argc, argv, [] {});
}

}  // namespace gascalc::bench
