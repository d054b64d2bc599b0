#pragma once

#include <QLabel>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <optional>

#include "CalcTable.h"
#include "PressureCheck.h"

namespace gascalc::ui {

// One line of the window: the check of the dead ends against the required
// pressure, said as the document says it. A pass asks for it again; it is
// worked out a moment after the last pass, on a thread of its own, from a
// snapshot of the table, so that typing into a large table is not held up.
// Hidden while the calculation sets no requirement.
class VerdictLine : public QLabel {
  Q_OBJECT

 public:
  // What the check needs, taken on the window's thread.
  struct Job {
    CalcTable table;
    PassSettings settings;
    PressureRequirement requirement;
  };
  // job gives none when there is nothing to check.
  VerdictLine(std::function<std::optional<Job>()> job, QWidget* parent);
  ~VerdictLine() override;

  // A pass ran: the verdict is due again.
  void PassRan();
  // No calculation, or none to check: the line goes.
  void Clear();

  // The verdict shown, whole (the line may show it cut); empty when none.
  const QString& Verdict() const { return verdict_; }
  bool Met() const { return met_; }
  // A verdict is being worked out or is due.
  bool Pending() const { return delay_.isActive() || running_ || again_; }

  static constexpr int kDelayMs = 300;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Start();
  void Show(const QString& verdict, bool met);
  void ShowElided();

  std::function<std::optional<Job>()> job_;
  QTimer delay_;
  int generation_ = 0;  // of the verdict last asked for
  // One check runs at a time; a pass meanwhile asks for one more after it,
  // so that checks of a large table never queue up behind each other.
  bool running_ = false;
  bool again_ = false;
  QString verdict_;
  bool met_ = false;
  QThreadPool worker_;  // last: finishes before the rest goes
};

}  // namespace gascalc::ui
