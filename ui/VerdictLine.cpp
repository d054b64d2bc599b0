#include "VerdictLine.h"

#include <QFontMetrics>
#include <QMetaObject>

#include "CalculationFigures.h"

namespace gascalc::ui {

VerdictLine::VerdictLine(std::function<std::optional<Job>()> job, QWidget* parent)
    : QLabel(parent), job_(std::move(job)) {
  worker_.setMaxThreadCount(1);
  delay_.setSingleShot(true);
  delay_.setInterval(kDelayMs);
  connect(&delay_, &QTimer::timeout, this, [this] { Start(); });
  hide();
}

VerdictLine::~VerdictLine() {
  ++generation_;
  worker_.waitForDone();
}

void VerdictLine::PassRan() {
  delay_.start();
}

void VerdictLine::Clear() {
  ++generation_;
  delay_.stop();
  again_ = false;
  verdict_.clear();
  hide();
}

void VerdictLine::Start() {
  if (running_) {
    again_ = true;
    return;
  }
  std::optional<Job> job = job_();
  if (!job) {
    Clear();
    return;
  }
  const int generation = ++generation_;
  running_ = true;
  auto shared = std::make_shared<Job>(std::move(*job));
  worker_.start([this, shared, generation] {
    const CalculationFigures figures(shared->table, shared->settings);
    const PressureVerdict verdict = CheckPressures(figures, shared->requirement);
    const QString text = QString::fromStdString(VerdictText(verdict, figures));
    const bool met = verdict.Met();
    QMetaObject::invokeMethod(
        this,
        [this, text, met, generation] {
          running_ = false;
          if (again_) {
            again_ = false;
            Start();  // the table changed meanwhile: this verdict is out of date
          } else if (generation == generation_) {
            Show(text, met);
          }
        },
        Qt::QueuedConnection);
  });
}

void VerdictLine::Show(const QString& verdict, bool met) {
  verdict_ = verdict;
  met_ = met;
  setStyleSheet(met ? "color: #006000" : "color: #b00000; font-weight: bold");
  setToolTip(verdict);
  ShowElided();
  show();
}

void VerdictLine::ShowElided() {
  setText(fontMetrics().elidedText(verdict_, Qt::ElideRight, width()));
}

void VerdictLine::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  ShowElided();
}

}  // namespace gascalc::ui
