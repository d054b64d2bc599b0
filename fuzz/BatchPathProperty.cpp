#include "BatchPathProperty.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "CalcError.h"
#include "CsvExport.h"
#include "DtxtCodec.h"
#include "Numbers.h"

namespace gascalc {
namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "batch path property failed: %s\n", what);
  std::abort();
}

// An end pressure the pass may leave: nothing, a marker, or a number it wrote.
bool IsResultText(const std::string& text) {
  if (text.empty() || text == BlankMarker || text == NoPressureMarker || text == NoiseMarker) {
    return true;
  }
  return ReadNumber(text).has_value() && text.find_first_not_of("0123456789,") == std::string::npos;
}

}  // namespace

void CheckBatchPath(std::string_view bytes) {
  DtxtDocument loaded;
  try {
    loaded = DecodeDtxt(bytes);
  } catch (const DtxtError&) {
    return;
  }
  // A pass costs as much for rows a file only declares as for rows it holds.
  constexpr int kRows = 10000;
  if (loaded.table.RowCount() > kRows) return;

  for (const bool noise : {false, true}) {
    DtxtDocument document = loaded;
    const int rowsBefore = document.table.RowCount();
    try {
      RecalculateLoaded(document.table, document.header.Category(), noise);
      if (document.table.RowCount() < rowsBefore || document.table.RowCount() > rowsBefore + 1) {
        Fail("the table must keep its rows and grow by one at most");
      }
      for (int row = 1; row < document.table.RowCount(); ++row) {
        if (!IsResultText(document.table.Cell(ColEndPressure, row))) {
          Fail("an end pressure that is no result");
        }
      }
    } catch (const CalcError& error) {
      if (error.Row() < 1 || error.Row() >= document.table.RowCount()) {
        Fail("a failing pass must name a data row");
      }
    }

    const std::string csv = CalculationToCsv(document.header, document.table);
    const auto lines = std::count(csv.begin(), csv.end(), '\n');
    // Quoted fields may hold line breaks of their own: never fewer lines.
    if (lines < document.table.RowCount() + 4) Fail("the CSV lacks lines");

    std::string saved;
    try {
      saved = EncodeDtxt(document.header, document.table);
    } catch (const DtxtError&) {
      if (loaded.encoding == TextEncoding::Cp1251) Fail("a Windows-1251 calculation did not save");
      continue;
    }
    if (DetectEncoding(saved) != TextEncoding::Cp1251) continue;  // see the reader's property
    const DtxtDocument again = DecodeDtxt(saved);
    if (again.header.name != document.header.name || again.header.tieIn != document.header.tieIn ||
        again.table.RowCount() != document.table.RowCount() ||
        again.table.NodeCounter() != document.table.NodeCounter()) {
      Fail("the written calculation reads back otherwise");
    }
    for (int col = 0; col < ColCount; ++col) {
      for (int row = 0; row < document.table.RowCount(); ++row) {
        const std::string& before = document.table.Cell(col, row);
        if (again.table.Cell(col, row) != (before.empty() ? std::string(BlankMarker) : before)) {
          Fail("a written cell reads back otherwise");
        }
      }
    }
  }
}

}  // namespace gascalc
