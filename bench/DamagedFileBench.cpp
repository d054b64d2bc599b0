// Damaged files of 200 MB: how long the window and the batch take to refuse
// them, and how long the message is. Run: build/bench/damaged_file_bench
// Target: under 3 s each, a message under 1 KB.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "DtxtFile.h"
#include "MainWindow.h"
#include "OffscreenMain.h"
#include "WindowFixture.h"

namespace gascalc {
namespace {

constexpr qint64 kBytes = 200LL * 1000 * 1000;

// One file with a single 200 MB line; one whose line 4 (the column count) is
// 200 MB long, so that the message quotes it.
struct Files {
  QTemporaryDir dir;
  QString oneLine = dir.filePath("one-line.dtxt");
  QString hugeLine4 = dir.filePath("huge-line-4.dtxt");

  Files() {
    const QByteArray chunk(1 << 20, '\x1b');
    for (const auto& [path, head] : {std::pair{oneLine, QByteArray()},
                                     std::pair{hugeLine4, QByteArray("name\r\n0\r\n0,6\r\n")}}) {
      QFile file(path);
      if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
      file.write(head);
      for (qint64 written = 0; written < kBytes; written += chunk.size()) file.write(chunk);
    }
  }
};

Files& Shared() {
  static Files files;
  return files;
}

QString Which(const benchmark::State& state) {
  return state.range(0) == 0 ? Shared().oneLine : Shared().hugeLine4;
}

void BM_WindowRefuses(benchmark::State& state) {
  const QString path = Which(state);
  QString error;
  for (auto _ : state) {
    state.PauseTiming();
    ui::Window window = ui::MakeWindow();
    state.ResumeTiming();
    window.form->LoadCalculation(path);
    QApplication::processEvents();
    error = window.dialogs->errors.value(0);
  }
  if (error.isEmpty()) state.SkipWithError("the file was not refused");
  state.counters["message_bytes"] = static_cast<double>(error.toUtf8().size());
}
BENCHMARK(BM_WindowRefuses)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BatchRefuses(benchmark::State& state) {
  const QString path = Which(state);
  QByteArray err;
  for (auto _ : state) {
    QProcess batch;
    batch.start(GASCALC_BATCH, {path, "-"});
    if (!batch.waitForFinished(60000) || batch.exitCode() != 1) {
      state.SkipWithError("the batch did not refuse the file");
      break;
    }
    err = batch.readAllStandardError();
  }
  state.counters["message_bytes"] = static_cast<double>(err.size());
}
BENCHMARK(BM_BatchRefuses)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace
}  // namespace gascalc

int main(int argc, char** argv) {
  return gascalc::bench::RunOffscreen<QApplication>(argc, argv);
}
