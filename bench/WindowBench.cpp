// The window on a large calculation, offscreen, at two sizes: 100,000 rows and
// the largest file the format allows (999,999 rows and the header row).
//   build/bench/window_bench                              both sizes
//   build/bench/window_bench --benchmark_filter=/999999   one size
// Targets: the largest file loaded in under 1.5 s with the process's peak RSS
// under 300 MB; a typed digit (the pass before the key, the pass after the
// cell changes, and the repaint) under 16 ms at 100,000 rows and under 20 ms
// at the largest, by either method (the first key after a load, which runs
// the pass over every row, apart as first_ms); the window's wait for a recovery copy (its
// snapshot), and a digit typed while the copy is written, under 100 ms at the largest. MB here are
// 10^6 bytes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "Application.h"
#include "CalcGrid.h"
#include "DtxtFile.h"
#include "MainWindow.h"
#include "Network.h"
#include "OffscreenMain.h"
#include "ParametersDialog.h"
#include "RecoveryCopy.h"

namespace gascalc {
namespace {

// The sizes measured, each a benchmark argument: all of one size run before
// the next, so that only one window is ever alive.
constexpr int kSizes[] = {100000, MaxRowCount - 1};

// Answers every question with Yes and the one file name.
class BenchDialogs : public ui::UserDialogs {
 public:
  explicit BenchDialogs(QString path) : path_(std::move(path)) {}
  void Message(const QString&) override {}
  void Error(const QString& text) override { qFatal("error box: %s", qPrintable(text)); }
  void Warning(const QString& text) override { qFatal("warning box: %s", qPrintable(text)); }
  bool Confirm(const QString&) override { return true; }
  int Choose(const QString& text, const QStringList&) override {
    qFatal("question: %s", qPrintable(text));
  }
  QString PromptText(const QString&, const QString&, const QString&, int) override {
    return "bench";
  }
  QString OpenFileName() override { return path_; }
  std::optional<CalculationSettings> ShowReport(const ReportHeader&, const CalcTable&) override {
    return std::nullopt;
  }
  QString SaveFileName() override { return {}; }
  std::optional<ui::CalculationParameters> EditParameters(const ui::CalculationParameters&,
                                                          NetworkCategory) override {
    return std::nullopt;
  }

 private:
  QString path_;
};

void Settle() {
  QApplication::processEvents();
  QApplication::processEvents();
}

// Hands the heap's free pages back to the system, so that what the benchmark
// itself allocated and freed does not stay counted in the resident set.
void ReleaseFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

// A field of /proc/self/status in kB, or -1 where there is none.
long long StatusKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stoll(line.substr(field.size() + 1));
  }
  return -1;
}

// Starts the peak RSS (VmHWM) afresh from the current resident set. Without
// it the peak would be that of making the benchmark's file.
bool ResetPeakRss() {
  std::FILE* file = std::fopen("/proc/self/clear_refs", "w");
  if (!file) return false;
  const bool written = std::fputs("5", file) >= 0;
  return std::fclose(file) == 0 && written;
}

double Megabytes(long long kb) {
  return static_cast<double>(kb) * 1024 / 1e6;
}

// The file of the given number of rows, calculated by the given method, and
// a window on it, loaded or not yet.
struct Fixture {
  int rows;
  CalcMethod method;
  QTemporaryDir dir;
  QString path;
  std::unique_ptr<ui::MainWindow> form;
  bool loaded = false;

  Fixture(int rowCount, CalcMethod calcMethod)
      : rows(rowCount), method(calcMethod), path(dir.filePath("net.dtxt")) {
    const DtxtHeader header{.name = "Сеть", .category = "0", .tieIn = "0,6"};
    CalculationSettings settings;
    settings.SetMethod(method);
    SaveDtxtFile(path, header, bench::MakeNetwork(rows), TextEncoding::Cp1251, settings);
    ui::UseLayoutFonts();
    OpenWindow();
  }

  // A new empty window in place of the old one, the old one gone first.
  void OpenWindow() {
    form.reset();
    loaded = false;
    Settle();
    ReleaseFreedMemory();
    form = std::make_unique<ui::MainWindow>(std::make_unique<BenchDialogs>(path));
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) qFatal("window not shown");
    Settle();
  }

  void Load() {
    form->Load();
    Settle();
    loaded = true;
  }
};

std::unique_ptr<Fixture>& Current() {
  static std::unique_ptr<Fixture> fixture;
  return fixture;
}

// The window of that size and method. Any other window is closed first:
// two large windows alive together would swell every peak measured.
Fixture& WindowOf(int rows, CalcMethod method = CalcMethod::Program) {
  std::unique_ptr<Fixture>& fixture = Current();
  if (!fixture || fixture->rows != rows || fixture->method != method) {
    fixture.reset();
    fixture = std::make_unique<Fixture>(rows, method);
  }
  return *fixture;
}

Fixture& LoadedWindowOf(int rows, CalcMethod method = CalcMethod::Program) {
  Fixture& fixture = WindowOf(rows, method);
  if (!fixture.loaded) fixture.Load();
  return fixture;
}

int Rows(const benchmark::State& state) {
  return static_cast<int>(state.range(0));
}

// Opening the file in a new window, as after starting the program. Counters:
// peak_MB is the process's peak RSS from the empty window to the end of the
// load, rss_MB what stays resident after it.
void BM_LoadFile(benchmark::State& state) {
  Fixture& fixture = WindowOf(Rows(state));
  long long peakKb = 0;
  long long residentKb = 0;
  bool peakReset = true;
  for (auto _ : state) {
    state.PauseTiming();
    fixture.OpenWindow();
    peakReset = ResetPeakRss() && peakReset;
    state.ResumeTiming();
    fixture.Load();
    state.PauseTiming();
    peakKb = std::max(peakKb, StatusKb("VmHWM"));
    residentKb = std::max(residentKb, StatusKb("VmRSS"));
    state.ResumeTiming();
  }
  if (!peakReset) state.SetLabel("peak RSS not reset: it includes making the file");
  state.counters["rows"] = fixture.form->Table().RowCount();
  state.counters["peak_MB"] = Megabytes(peakKb);
  state.counters["rss_MB"] = Megabytes(residentKb);
}

void BM_ScrollThroughAndRepaint(benchmark::State& state) {
  Fixture& fixture = LoadedWindowOf(Rows(state));
  QScrollBar* bar = fixture.form->Controls().grid->verticalScrollBar();
  int step = 0;
  for (auto _ : state) {
    bar->setValue((step++ * 7919) % (bar->maximum() + 1));
    fixture.form->Controls().grid->viewport()->repaint();
    Settle();
  }
}

// The editor of the flow cell of a row near the end, open; null when none opens.
QLineEdit* FlowEditorNearTheEnd(ui::MainWindow& form, int rows) {
  const QModelIndex cell = form.Controls().grid->model()->index(rows - 5, ColFlow);
  form.Controls().grid->scrollTo(cell);
  form.Controls().grid->setCurrentIndex(cell);
  form.Controls().grid->setFocus();
  form.Controls().grid->edit(cell);
  Settle();
  return qobject_cast<QLineEdit*>(form.Controls().grid->OpenEditor());
}

// A digit typed: the key's pass, the edited cell's pass, and the repaint.
void TypeDigit(ui::MainWindow& form, QLineEdit* editor) {
  editor->end(false);
  QTest::keyClick(editor, '5');
  form.Controls().grid->viewport()->repaint();
}

// A digit typed into the flow cell of a row near the end, by the program's
// method or (argument 1) the sound one, which carries every row's unrounded
// pressure downstream.
void BM_TypedDigit(benchmark::State& state) {
  const int rows = Rows(state);
  const CalcMethod method = state.range(1) == 1 ? CalcMethod::Refined : CalcMethod::Program;
  ui::MainWindow& form = *LoadedWindowOf(rows, method).form;
  QLineEdit* editor = FlowEditorNearTheEnd(form, rows);
  if (!editor) {
    state.SkipWithError("no cell editor");
    return;
  }
  // The first key after a load runs the pass over every row, which the load
  // does not; it is counted apart (first_ms), and the time per digit is that
  // of the digits after it.
  QElapsedTimer first;
  first.start();
  TypeDigit(form, editor);
  state.counters["first_ms"] = static_cast<double>(first.nsecsElapsed()) / 1e6;
  editor->setText("12");
  for (auto _ : state) {
    TypeDigit(form, editor);
    state.PauseTiming();
    editor->setText("12");  // keep the text short between digits
    state.ResumeTiming();
  }
}

// The first digit typed onto a cell opens the editor as well.
void BM_FirstDigit(benchmark::State& state) {
  const int rows = Rows(state);
  ui::MainWindow& form = *LoadedWindowOf(rows).form;
  const QModelIndex cell = form.Controls().grid->model()->index(rows - 7, ColLength);
  form.Controls().grid->scrollTo(cell);
  form.Controls().grid->setCurrentIndex(cell);
  form.Controls().grid->setFocus();
  Settle();
  for (auto _ : state) {
    QTest::keyClick(form.Controls().grid, '4');
    form.Controls().grid->viewport()->repaint();
    state.PauseTiming();
    if (QWidget* editor = form.Controls().grid->OpenEditor()) {
      QTest::keyClick(editor, Qt::Key_Return);
    }
    Settle();
    state.ResumeTiming();
  }
}

// A click in the start-node column of the last row offers every node.
void BM_StartNodePickerOnTheLastRow(benchmark::State& state) {
  const int rows = Rows(state);
  ui::MainWindow& form = *LoadedWindowOf(rows).form;
  const QModelIndex cell = form.Controls().grid->model()->index(rows - 1, ColStartNode);
  form.Controls().grid->scrollTo(cell);
  Settle();
  const QPoint at = form.Controls().grid->visualRect(cell).center();
  for (auto _ : state) {
    QTest::mouseClick(form.Controls().grid->viewport(), Qt::LeftButton, {}, at);
    state.PauseTiming();
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    Settle();
    state.ResumeTiming();
  }
}

// A recovery copy of the loaded calculation: what the window waits for (the
// snapshot that is then written on a thread of its own) is the time
// measured. Counters, the largest of the iterations: typed_ms, a digit typed
// while the copy is being written (the window's first writes after the
// snapshot); written_ms, how long the copy takes to reach the disk, encoded
// and through the safe save; peak_MB, the process's peak RSS from just before
// the copy to its end, and extra_MB, how far that peak is above the resident
// set before the copy.
void BM_RecoveryCopy(benchmark::State& state) {
  const int rows = Rows(state);
  Fixture& fixture = LoadedWindowOf(rows);
  ui::MainWindow& form = *fixture.form;
  if (!form.Recovery()) form.KeepRecoveryCopies(fixture.dir.filePath("state"));
  QLineEdit* editor = FlowEditorNearTheEnd(form, rows);
  if (!editor) {
    state.SkipWithError("no cell editor");
    return;
  }
  double typedMs = 0;
  double writtenMs = 0;
  long long peakKb = 0;
  long long extraKb = 0;
  bool peakReset = true;
  for (auto _ : state) {
    state.PauseTiming();
    editor->setText("12");
    Settle();
    ReleaseFreedMemory();
    const long long residentKb = StatusKb("VmRSS");
    peakReset = ResetPeakRss() && peakReset;
    QElapsedTimer written;
    written.start();
    state.ResumeTiming();
    form.Recovery()->WriteNow();
    state.PauseTiming();
    QElapsedTimer typed;
    typed.start();
    TypeDigit(form, editor);
    typedMs = std::max(typedMs, static_cast<double>(typed.nsecsElapsed()) / 1e6);
    form.Recovery()->Flush();
    writtenMs = std::max(writtenMs, static_cast<double>(written.elapsed()));
    const long long peak = StatusKb("VmHWM");
    peakKb = std::max(peakKb, peak);
    extraKb = std::max(extraKb, peak - residentKb);
    state.ResumeTiming();
  }
  if (!QFile::exists(form.Recovery()->CalculationPath())) state.SkipWithError("no copy written");
  if (!peakReset) state.SetLabel("peak RSS not reset: it is the process's");
  state.counters["typed_ms"] = typedMs;
  state.counters["written_ms"] = writtenMs;
  state.counters["peak_MB"] = Megabytes(peakKb);
  state.counters["extra_MB"] = Megabytes(extraKb);
}

// Registered by size, not by benchmark, so that each window is made once.
void RegisterBenchmarks() {
  for (const int rows : kSizes) {
    benchmark::RegisterBenchmark("BM_LoadFile", BM_LoadFile)
        ->Arg(rows)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("BM_ScrollThroughAndRepaint", BM_ScrollThroughAndRepaint)
        ->Arg(rows)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_TypedDigit", BM_TypedDigit)
        ->Args({rows, 0})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RegisterBenchmark("BM_FirstDigit", BM_FirstDigit)
        ->Arg(rows)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::RegisterBenchmark("BM_StartNodePickerOnTheLastRow", BM_StartNodePickerOnTheLastRow)
        ->Arg(rows)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::RegisterBenchmark("BM_RecoveryCopy", BM_RecoveryCopy)
        ->Arg(rows)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    // Last, so that the window of the program's method serves all the above.
    benchmark::RegisterBenchmark("BM_TypedDigit", BM_TypedDigit)
        ->Args({rows, 1})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
  }
}

}  // namespace
}  // namespace gascalc

int main(int argc, char** argv) {
  gascalc::RegisterBenchmarks();
  // The window goes before the application does.
  return gascalc::bench::RunOffscreen<QApplication>(argc, argv, [] { gascalc::Current().reset(); });
}
