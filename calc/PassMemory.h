#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "CalcTypes.h"
#include "CellStore.h"
#include "Segment.h"

namespace gascalc {

// What a table keeps from one pass to the next so that the next pass
// calculates only what changed: each row's last result with the start
// pressure it was calculated from, and the row where the next pass may
// resume. A pass reads nothing below the row it is at, so above the first row
// written since the last pass started it would do again exactly what it did.
// Each result is the one the calculation would give: a row forgets its result
// when one of its segment inputs is written, and every row forgets when the
// settings differ from those the results came from. Under a method that
// carries no rounding, a start pressure is its text with the unrounded
// pressure carried to it, and the pass's unrounded end pressures are kept for
// the rows above where the next pass resumes.
class PassMemory {
 public:
  bool Active() const { return active_; }
  // Starts remembering, with nothing remembered yet.
  void Start(int rows);
  void SetRowCount(int rows);

  // A cell of the table was written.
  void Written(int col, int row) {
    firstWritten_ = std::min(firstWritten_, std::max(row, 1));
    if (active_ && IsSegmentInput(col)) remembered_[row] = 0;
  }

  // Where a pass starts and in what state: the last row it calculated above
  // that point, and whether the propagation at its end must cover the rows
  // above it too.
  struct Resume {
    int first = 1;
    int lastCalculated = 0;
    bool propagateAll = true;
  };
  Resume BeginPass(const PassSettings& settings, int rows);
  // Whether the pass calculated the row or found it incomplete.
  void Calculated(int row, bool calculated) {
    if (active_) calculatedLast_[row] = calculated ? 1 : 0;
  }
  // The pass ran to its end; a pass that throws ends nothing, and the next
  // pass starts from the top.
  void EndPass(bool propagated);

  // A row's end-pressure text and the unrounded pressure it stands for
  // (NaN where it stands for none: a marker, or a method that carries none).
  struct Result {
    std::string_view text;
    double end;
  };
  // The remembered result of a row whose inputs are unchanged since and
  // whose start pressure (text and carried pressure, NaN for none) is the one
  // it was calculated from. The view lasts until the next BeginPass.
  std::optional<Result> Remembered(int row, std::string_view startPressure, double carried) const;
  void Keep(int row, std::string_view startPressure, double carried, Result result);

  // The unrounded end pressure the pass found for a row, NaN for none: kept
  // while the method carries them, active or not, for the rows downstream.
  // Above the row a pass resumes at, the last pass's, which it would find
  // again.
  void Found(int row, double end) {
    if (!ends_.empty()) ends_[static_cast<std::size_t>(row)] = end;
  }
  double End(int row) const { return ends_[static_cast<std::size_t>(row)]; }

 private:
  // Moves the texts still remembered to a fresh arena once the old one holds
  // much more than they need.
  void KeepTextsTidy();

  bool active_ = false;
  // Per row: whether its own inputs are unchanged since (1), the start
  // pressure it was calculated from, and the result; for the settings
  // settings_.
  std::vector<std::uint8_t> remembered_;
  std::vector<PackedText> start_;
  std::vector<double> carried_;
  std::vector<PackedText> result_;
  std::vector<double> end_;
  TextArena texts_;
  std::size_t liveBytes_ = 0;  // of texts_ after it was last tidied
  PassSettings settings_;
  // What the last pass did: which rows it calculated, whether it ran to its
  // end, whether it propagated; and the first row written since it started.
  std::vector<std::uint8_t> calculatedLast_;
  std::vector<double> ends_;  // by row, while the method carries
  bool resumable_ = false;
  bool lastPassPropagated_ = false;
  int firstWritten_ = 1;
};

}  // namespace gascalc
