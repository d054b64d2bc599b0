#pragma once

// What a calculation file looks like, said once for its reader, its writer
// and DtxtExtent.
#include <cstddef>
#include <string_view>

#include "CalcTypes.h"
#include "DtxtCodec.h"

namespace gascalc::dtxt {

// The lines before the cells, numbered as a message names them.
inline constexpr int kNameLine = 1;
inline constexpr int kCategoryLine = 2;
inline constexpr int kTieInLine = 3;
inline constexpr int kColumnsLine = 4;
inline constexpr int kRowsLine = 5;
inline constexpr int kNodeCounterLine = 6;
inline constexpr int kHeaderLines = 6;

// A table holds its header row and at least one segment row.
inline constexpr long long kFewestRows = 2;

// Whether a table of `rows` rows, the header row among them, is one a
// calculation file may hold; it has ColCount columns.
constexpr bool RowCountFits(long long rows) {
  return rows >= kFewestRows && rows <= MaxRowCount;
}

inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
// A reader stops inside a line this long: it is refused whatever follows.
inline constexpr std::size_t kLongestLineRead = kMaxLineBytes + kUtf8Mark.size();

// The line after the last cell that opens the block of the calculation's
// settings (CalculationSettings); any other line there begins what every
// reader ignores.
inline constexpr std::string_view kSettingsMarker = "[gascalc]";
// The most "key=value" lines the block holds. The program's own keys, those
// of the document among them, are a few dozen; the rest is room for keys of
// later versions. A reader holds no more than this many lines of kMaxLineBytes
// after the cells, about a megabyte, whatever follows them.
inline constexpr int kMaxSettingsLines = 256;

// An optional "-" and at least one digit, nothing else.
constexpr bool IsWholeNumber(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace gascalc::dtxt
