/*
 * Encodes a decoded calculation as Windows-1251, decodes the result and compares the two, aborting
 * at the first difference. Header lines and settings come first, then the counts, then each cell.
 */
#include "WayRound.h"

#include <cstdio>
#include <cstdlib>

namespace gascalc {

void FailProperty(const char* what) {
  std::fprintf(stderr, "property failed: %s\n", what);
  // libFuzzer takes the abort for a crash and keeps the input that led to it.
  std::abort();
}

void CheckWayRound(const DtxtDocument& document, TextEncoding readAs) {
  const CalcTable& table = document.table;
  std::string saved;
  try {
    saved = EncodeDtxt(document.header, table, TextEncoding::Cp1251, document.settings);
  } catch (const DtxtError&) {
    if (readAs == TextEncoding::Cp1251) FailProperty("a Windows-1251 text did not save");
    return;
  }
  if (DetectEncoding(saved) != TextEncoding::Cp1251) return;
  // Outside the try: a refusal of the program's own output escapes as an exception.
  const DtxtDocument again = DecodeDtxt(saved);
  if (again.header.name != document.header.name ||
      again.header.category != document.header.category ||
      again.header.tieIn != document.header.tieIn) {
    FailProperty("header lines changed on the way round");
  }
  if (!(again.settings == document.settings)) FailProperty("settings changed on the way round");
  // Compared before the cells, since the loop below uses one table's row numbers on both.
  if (again.table.RowCount() != table.RowCount() ||
      again.table.NodeCounter() != table.NodeCounter()) {
    FailProperty("counts changed on the way round");
  }
  for (int col = 0; col < ColCount; ++col) {
    for (int row = 0; row < table.RowCount(); ++row) {
      const std::string_view before = table.Cell(col, row);
      // An empty cell is expected back as BlankMarker.
      if (again.table.Cell(col, row) != (before.empty() ? std::string(BlankMarker) : before)) {
        FailProperty("a cell changed on the way round");
      }
    }
  }
}

}  // namespace gascalc
