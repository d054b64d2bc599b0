#include "PassMemory.h"

#include <bit>
#include <cmath>

namespace gascalc {
namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// Equal to the last bit, NaN to NaN: what a pass would calculate again.
bool Same(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) ||
         (std::isnan(a) && std::isnan(b));
}

}  // namespace

void PassMemory::Start(int rows) {
  if (active_) return;
  active_ = true;
  const auto size = static_cast<std::size_t>(rows);
  remembered_.assign(size, 0);
  start_.assign(size, PackedText{});
  carried_.assign(size, kNone);
  result_.assign(size, PackedText{});
  end_.assign(size, kNone);
  calculatedLast_.assign(size, 0);
  resumable_ = false;
}

void PassMemory::SetRowCount(int rows) {
  resumable_ = false;
  const auto size = static_cast<std::size_t>(rows);
  if (!ends_.empty()) {
    ends_.resize(size, kNone);
    if (size * 2 < ends_.capacity()) ends_.shrink_to_fit();
  }
  if (!active_) return;
  remembered_.resize(size, 0);
  start_.resize(size);
  carried_.resize(size, kNone);
  result_.resize(size);
  end_.resize(size, kNone);
  calculatedLast_.resize(size, 0);
  if (size * 2 < remembered_.capacity()) {
    remembered_.shrink_to_fit();
    start_.shrink_to_fit();
    carried_.shrink_to_fit();
    result_.shrink_to_fit();
    end_.shrink_to_fit();
    calculatedLast_.shrink_to_fit();
  }
}

PassMemory::Resume PassMemory::BeginPass(const PassSettings& settings, int rows) {
  Resume resume;
  if (active_) {
    KeepTextsTidy();
    if (settings != settings_) {
      std::fill(remembered_.begin(), remembered_.end(), 0);
      settings_ = settings;
      resumable_ = false;
    }
    if (resumable_) {
      resume.first = std::min(firstWritten_, rows);
      for (int row = resume.first - 1; row >= 1 && resume.lastCalculated == 0; --row) {
        if (calculatedLast_[row]) resume.lastCalculated = row;
      }
      resume.propagateAll = !lastPassPropagated_;
    }
  }
  resumable_ = false;
  firstWritten_ = std::numeric_limits<int>::max();
  if (ConstantsOf(settings.method).carriesUnrounded) {
    ends_.resize(static_cast<std::size_t>(rows), kNone);
  } else {
    ends_ = {};
  }
  return resume;
}

void PassMemory::EndPass(bool propagated) {
  if (!active_) return;
  resumable_ = true;
  lastPassPropagated_ = propagated;
}

std::optional<PassMemory::Result> PassMemory::Remembered(int row, std::string_view startPressure,
                                                         double carried) const {
  if (!active_ || !remembered_[row] || texts_.View(start_[row]) != startPressure ||
      !Same(carried_[row], carried)) {
    return std::nullopt;
  }
  return Result{texts_.View(result_[row]), end_[row]};
}

void PassMemory::Keep(int row, std::string_view startPressure, double carried, Result result) {
  if (!active_) return;
  start_[row] = texts_.Pack(startPressure);
  carried_[row] = carried;
  result_[row] = texts_.Pack(result.text);
  end_[row] = result.end;
  remembered_[row] = 1;
}

void PassMemory::KeepTextsTidy() {
  const std::size_t slack =
      std::max(TextArena::kBlockBytes, remembered_.size() * 2 * sizeof(PackedText));
  if (texts_.Bytes() <= 2 * liveBytes_ + slack) return;
  TextArena fresh;
  for (std::size_t row = 0; row < remembered_.size(); ++row) {
    if (remembered_[row]) {
      start_[row] = fresh.Pack(texts_.View(start_[row]));
      result_[row] = fresh.Pack(texts_.View(result_[row]));
    } else {
      start_[row] = result_[row] = PackedText{};
    }
  }
  texts_ = std::move(fresh);
  liveBytes_ = texts_.Bytes();
}

}  // namespace gascalc
