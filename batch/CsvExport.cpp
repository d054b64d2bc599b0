/*
 * Builds the whole table as one string in memory, cell by cell, with quoting decided for each
 * field on its own.
 */
#include "CsvExport.h"

#include <string_view>

namespace gascalc {
namespace {

void AppendField(std::string& out, std::string_view text) {
  if (text == BlankMarker) return;
  if (text.find_first_of(";\"\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    // A quote inside a quoted field is doubled, so a"b comes out as "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

std::string TableToCsv(const CalcTable& table) {
  std::string out = "\xEF\xBB\xBF";
  for (int row = 0; row < table.RowCount(); ++row) {
    for (int col = 0; col < ColCount; ++col) {
      if (col > 0) out += ';';
      AppendField(out, table.Cell(col, row));
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace gascalc
