#include "DtxtReaderProperty.h"

#include "DtxtCodec.h"
#include "WayRound.h"

namespace gascalc {

void CheckDtxtReader(std::string_view bytes) {
  DtxtDocument document;
  try {
    document = DecodeDtxt(bytes);
  } catch (const DtxtError& error) {
    if (error.Line() < 1) FailProperty("a refusal must name a line");
    return;
  }
  const CalcTable& table = document.table;
  if (table.RowCount() < 2 || table.RowCount() > MaxRowCount)
    FailProperty("row count out of range");

  // The way round costs as much for the rows a file only declares as for
  // rows it holds; past this size it adds time, not coverage.
  constexpr int kRoundTripRows = 10000;
  if (table.RowCount() > kRoundTripRows) return;

  CheckWayRound(document, document.encoding);
}

}  // namespace gascalc
