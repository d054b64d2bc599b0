#include "RecoveryTiming.h"

#include <algorithm>

namespace gascalc::ui {

int NextCopyDelay(long long sinceFirstChangeMs, const RecoveryTiming& timing) {
  const long long left = std::max(0LL, timing.longestMs - std::max(0LL, sinceFirstChangeMs));
  return static_cast<int>(std::min<long long>(timing.idleMs, left));
}

}  // namespace gascalc::ui
