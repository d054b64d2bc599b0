// The calculation document of a network, offscreen: the whole PDF of 10,000
// rows, and the window's print preview until it shows its first page at 100,
// 10,000 and 100,000 rows.
// Run: build/bench/report_bench. Targets: the whole PDF of 10,000 rows under
// 10 s and 500 MB; the preview's first page of 100,000 rows under 1 s with
// the window never frozen for more than 100 ms (longest_freeze_ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <map>

#include "Network.h"
#include "OffscreenMain.h"
#include "Report.h"
#include "ReportPreview.h"
#include "UserDialogs.h"

namespace gascalc {
namespace {

const ReportHeader& Header() {
  static const ReportHeader header{{"Сеть", "0", "0,6"}, true, QDate(2026, 12, 16)};
  return header;
}

const CalcTable& Table(int rows) {
  static std::map<int, CalcTable> tables;
  auto found = tables.find(rows);
  if (found == tables.end()) {
    CalcTable network = bench::MakeNetwork(rows);
    RecalculateLoaded(network, NetworkCategory::High, true);
    found = tables.emplace(rows, std::move(network)).first;
  }
  return found->second;
}

// The whole PDF, as the batch and the window's "Сохранить в PDF…" write it.
void BM_ReportPdf(benchmark::State& state) {
  qsizetype bytes = 0;
  const CalcTable& table = Table(static_cast<int>(state.range(0)));
  for (auto _ : state) bytes = ReportPdf(Header(), table).size();
  state.counters["pdf_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReportPdf)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// "Печать расчетной таблицы" until the preview has painted its first page;
// the preview is closed right then. The longest the event loop waited
// meanwhile is the longest the window stood frozen.
void BM_PreviewFirstPage(benchmark::State& state) {
  const CalcTable& table = Table(static_cast<int>(state.range(0)));
  QWidget window;
  ui::QtUserDialogs dialogs(&window);
  for (auto _ : state) {
    QElapsedTimer clock;
    qint64 shown = -1;
    qint64 longestWait = 0;
    qint64 lastTick = 0;
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
      const qint64 now = clock.elapsed();
      longestWait = std::max(longestWait, now - lastTick);
      lastTick = now;
      auto* preview = qobject_cast<ui::ReportPreview*>(QApplication::activeModalWidget());
      if (preview && preview->PagesKept() > 0 && shown < 0) {
        shown = now;
        preview->close();
      }
    });
    probe.start();
    clock.start();
    dialogs.ShowReport(Header(), table);
    probe.stop();
    state.SetIterationTime(static_cast<double>(shown) / 1000);
    state.counters["longest_freeze_ms"] = static_cast<double>(longestWait);
  }
}
BENCHMARK(BM_PreviewFirstPage)
    ->Arg(100)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace gascalc

int main(int argc, char** argv) {
  return gascalc::bench::RunOffscreen<QApplication>(argc, argv);
}
