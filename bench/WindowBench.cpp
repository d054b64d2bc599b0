// The window on a 100,000-row calculation, offscreen. Run: build/bench/window_bench
// Target: a typed digit (the pass before the key, the pass after the cell
// changes, and the repaint) under 100 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "Application.h"
#include "CalcGrid.h"
#include "DtxtFile.h"
#include "Network.h"
#include "OffscreenMain.h"
#include "Unit1.h"

namespace gascalc {
namespace {

constexpr int kRows = 100000;

// Answers every question with Yes and the one file name.
class BenchDialogs : public ui::UserDialogs {
 public:
  explicit BenchDialogs(QString path) : path_(std::move(path)) {}
  void Message(const QString&) override {}
  void Error(const QString& text) override { qFatal("error box: %s", qPrintable(text)); }
  void Warning(const QString& text) override { qFatal("warning box: %s", qPrintable(text)); }
  bool Confirm(const QString&) override { return true; }
  QString PromptText(const QString&, const QString&, const QString&) override { return "bench"; }
  QString OpenFileName() override { return path_; }
  void ShowReport(const ReportHeader&, const CalcTable&) override {}
  QString SaveFileName() override { return {}; }

 private:
  QString path_;
};

struct Fixture {
  QTemporaryDir dir;
  QString path;
  std::unique_ptr<ui::TForm1> form;

  Fixture() : path(dir.filePath("net.dtxt")) {
    const DtxtHeader header{.name = "Сеть", .category = "0", .tieIn = "0,6"};
    SaveDtxtFile(path, header, bench::MakeNetwork(kRows));
    ui::UseLayoutFonts();
    form = std::make_unique<ui::TForm1>(std::make_unique<BenchDialogs>(path));
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) qFatal("window not shown");
    form->N7Click();
    QApplication::processEvents();
  }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void Settle() {
  QApplication::processEvents();
  QApplication::processEvents();
}

void BM_LoadFile(benchmark::State& state) {
  Fixture& fixture = Shared();
  for (auto _ : state) {
    fixture.form->N7Click();
    Settle();
  }
  state.counters["rows"] = fixture.form->Table().RowCount();
}
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ScrollThroughAndRepaint(benchmark::State& state) {
  Fixture& fixture = Shared();
  QScrollBar* bar = fixture.form->Controls().StringGrid1->verticalScrollBar();
  int step = 0;
  for (auto _ : state) {
    bar->setValue((step++ * 7919) % (bar->maximum() + 1));
    fixture.form->Controls().StringGrid1->viewport()->repaint();
    Settle();
  }
}
BENCHMARK(BM_ScrollThroughAndRepaint)->Unit(benchmark::kMillisecond);

// A digit typed into the flow cell of a row near the end: the key's pass, the
// edited cell's pass, and the repaint.
void BM_TypedDigit(benchmark::State& state) {
  Fixture& fixture = Shared();
  ui::TForm1& form = *fixture.form;
  const QModelIndex cell = form.Controls().StringGrid1->model()->index(kRows - 5, ColFlow);
  form.Controls().StringGrid1->scrollTo(cell);
  form.Controls().StringGrid1->setCurrentIndex(cell);
  form.Controls().StringGrid1->setFocus();
  form.Controls().StringGrid1->edit(cell);
  Settle();
  auto* editor = qobject_cast<QLineEdit*>(form.Controls().StringGrid1->OpenEditor());
  if (!editor) {
    state.SkipWithError("no cell editor");
    return;
  }
  for (auto _ : state) {
    editor->end(false);
    QTest::keyClick(editor, '5');
    form.Controls().StringGrid1->viewport()->repaint();
    state.PauseTiming();
    editor->setText("12");  // keep the text short between digits
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TypedDigit)->Unit(benchmark::kMillisecond)->Iterations(20);

// The first digit typed onto a cell opens the editor as well.
void BM_FirstDigit(benchmark::State& state) {
  Fixture& fixture = Shared();
  ui::TForm1& form = *fixture.form;
  const QModelIndex cell = form.Controls().StringGrid1->model()->index(kRows - 7, ColLength);
  form.Controls().StringGrid1->scrollTo(cell);
  form.Controls().StringGrid1->setCurrentIndex(cell);
  form.Controls().StringGrid1->setFocus();
  Settle();
  for (auto _ : state) {
    QTest::keyClick(form.Controls().StringGrid1, '4');
    form.Controls().StringGrid1->viewport()->repaint();
    state.PauseTiming();
    if (QWidget* editor = form.Controls().StringGrid1->OpenEditor()) {
      QTest::keyClick(editor, Qt::Key_Return);
    }
    Settle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstDigit)->Unit(benchmark::kMillisecond)->Iterations(10);

// A click in the start-node column of the last row offers 100,000 nodes.
void BM_StartNodePickerOnTheLastRow(benchmark::State& state) {
  Fixture& fixture = Shared();
  ui::TForm1& form = *fixture.form;
  const QModelIndex cell = form.Controls().StringGrid1->model()->index(kRows - 1, ColStartNode);
  form.Controls().StringGrid1->scrollTo(cell);
  Settle();
  const QPoint at = form.Controls().StringGrid1->visualRect(cell).center();
  for (auto _ : state) {
    QTest::mouseClick(form.Controls().StringGrid1->viewport(), Qt::LeftButton, {}, at);
    state.PauseTiming();
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    Settle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartNodePickerOnTheLastRow)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace gascalc

int main(int argc, char** argv) {
  return gascalc::bench::RunOffscreen<QApplication>(argc, argv);
}
