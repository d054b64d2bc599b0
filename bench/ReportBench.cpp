// The calculation report of a 10,000-row network (about 370 pages), offscreen.
// Run: build/bench/report_bench. Target: the whole PDF under 10 s and 500 MB.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "Network.h"
#include "OffscreenMain.h"
#include "Report.h"

namespace gascalc {
namespace {

constexpr int kRows = 10000;

const ReportHeader& Header() {
  static const ReportHeader header{{"Сеть", "0", "0,6"}, true, QDate(2026, 12, 16)};
  return header;
}

const CalcTable& Table() {
  static const CalcTable table = [] {
    CalcTable network = bench::MakeNetwork(kRows);
    RecalculateLoaded(network, NetworkCategory::High, true);
    return network;
  }();
  return table;
}

// The whole PDF, as the batch and the window's "Сохранить в PDF…" write it.
void BM_ReportPdf(benchmark::State& state) {
  qsizetype bytes = 0;
  for (auto _ : state) bytes = ReportPdf(Header(), Table()).size();
  state.counters["pdf_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReportPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace gascalc

int main(int argc, char** argv) {
  return gascalc::bench::RunOffscreen<QGuiApplication>(argc, argv);
}
