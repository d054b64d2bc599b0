#include "BatchPathProperty.h"

#include <algorithm>

#include "CalcError.h"
#include "CsvExport.h"
#include "DtxtCodec.h"
#include "Numbers.h"
#include "WayRound.h"

namespace gascalc {
namespace {

// An end pressure the pass may leave: nothing, a marker, or a number it wrote.
bool IsResultText(std::string_view text) {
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
      RecalculateLoaded(document.table,
                        document.settings.ForPass(document.header.Category(), noise));
      if (document.table.RowCount() < rowsBefore || document.table.RowCount() > rowsBefore + 1) {
        FailProperty("the table must keep its rows and grow by one at most");
      }
      for (int row = 1; row < document.table.RowCount(); ++row) {
        if (!IsResultText(document.table.Cell(ColEndPressure, row))) {
          FailProperty("an end pressure that is no result");
        }
      }
    } catch (const CalcError& error) {
      if (error.Row() < 1 || error.Row() >= document.table.RowCount()) {
        FailProperty("a failing pass must name a data row");
      }
    }

    const std::string csv = CalculationToCsv(document.header, document.table);
    const auto lines = std::count(csv.begin(), csv.end(), '\n');
    // Quoted fields may hold line breaks of their own: never fewer lines.
    if (lines < document.table.RowCount() + 4) FailProperty("the CSV lacks lines");

    CheckWayRound(document, loaded.encoding);
  }
}

}  // namespace gascalc
