#include "DtxtReaderProperty.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "DtxtCodec.h"
#include "WayRound.h"

namespace gascalc {

namespace {

// The same bytes as a file reads them: in the smallest pieces the reader
// takes, each read cut short at a few bytes.
DtxtDocument DecodeInPieces(std::string_view bytes) {
  return DecodeDtxt(
      bytes.size(),
      [bytes](std::uint64_t offset, char* to, std::size_t size) {
        const std::string_view part =
            bytes.substr(static_cast<std::size_t>(offset), std::min<std::size_t>(size, 7));
        std::memcpy(to, part.data(), part.size());
        return part.size();
      },
      1);
}

bool SameDocument(const DtxtDocument& a, const DtxtDocument& b) {
  if (a.header.name != b.header.name || a.header.category != b.header.category ||
      a.header.tieIn != b.header.tieIn || a.encoding != b.encoding ||
      a.missingCellLines != b.missingCellLines || a.table.RowCount() != b.table.RowCount() ||
      a.table.NodeCounter() != b.table.NodeCounter() || !(a.settings == b.settings)) {
    return false;
  }
  for (int col = 0; col < ColCount; ++col) {
    for (int row = 0; row < a.table.RowCount(); ++row) {
      if (a.table.Cell(col, row) != b.table.Cell(col, row)) return false;
    }
  }
  return true;
}

}  // namespace

void CheckDtxtReader(std::string_view bytes) {
  DtxtDocument document;
  try {
    document = DecodeDtxt(bytes);
  } catch (const DtxtError& error) {
    if (error.Line() < 1) FailProperty("a refusal must name a line");
    try {
      DecodeInPieces(bytes);
      FailProperty("read in pieces, a refused file was taken");
    } catch (const DtxtError& again) {
      if (again.Line() != error.Line() || std::string_view(again.what()) != error.what()) {
        FailProperty("read in pieces, a file was refused otherwise");
      }
    }
    return;
  }
  try {
    if (!SameDocument(DecodeInPieces(bytes), document)) {
      FailProperty("read in pieces, a file gave another calculation");
    }
  } catch (const DtxtError&) {
    FailProperty("read in pieces, a taken file was refused");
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
