#pragma once

namespace gascalc::ui {

// When the recovery copy of an open calculation is written: a short time
// after typing stops, and at least every so often while it goes on.
struct RecoveryTiming {
  int idleMs = 2000;      // after the last change
  int longestMs = 30000;  // after the first change that no copy holds yet
  int retryMs = 10000;    // after a copy that could not be written, changes or not
};

// How long from now the copy is due, sinceFirstChangeMs after the first
// change that no copy holds, a change having just been made.
int NextCopyDelay(long long sinceFirstChangeMs, const RecoveryTiming& timing);

}  // namespace gascalc::ui
