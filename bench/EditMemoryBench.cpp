// The table's memory over a long session of typing.
//   build/bench/edit_memory_bench            4,000,000 edits
//   build/bench/edit_memory_bench 16000000   as many edits as given
// 4,000,000 edits, each a different 9-character text, into the flow and
// length cells of a 1,000-row table that remembers its results as the
// window's does; the process's resident set before and after. Target: the
// store keeps what its cells hold plus a bounded slack, so the figure after
// stays within a few MB of the figure before, however long the session.
// MB here are 10^6 bytes.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "CalcTable.h"
#include "Network.h"

namespace {

// The resident set of this process in MB, from /proc; 0 where there is none.
double ResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) * 1024 / 1e6;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace gascalc;
  constexpr int kRows = 1000;
  const int kEdits = argc > 1 ? std::atoi(argv[1]) : 4'000'000;
  CalcTable table = bench::MakeNetwork(kRows);
  table.RememberResults();
  const double before = ResidentMb();
  for (int edit = 0; edit < kEdits; ++edit) {
    const int row = 1 + edit % kRows;
    const int col = (edit / kRows) % 2 == 0 ? ColFlow : ColLength;
    table.SetCell(col, row, std::to_string(100'000'000 + edit));  // 9 characters
  }
  const double after = ResidentMb();
  std::printf("%d edits of 9-character texts on %d rows: resident %.1f MB before, %.1f MB after\n",
              kEdits, kRows, before, after);
  return 0;
}
