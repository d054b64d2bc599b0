#include "DtxtReaderProperty.h"

#include <cstdio>
#include <cstdlib>

#include "DtxtCodec.h"

namespace gascalc {
namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "file reader property failed: %s\n", what);
  std::abort();
}

}  // namespace

void CheckDtxtReader(std::string_view bytes) {
  DtxtDocument document;
  try {
    document = DecodeDtxt(bytes);
  } catch (const DtxtError& error) {
    if (error.Line() < 1) Fail("a refusal must name a line");
    return;
  }
  const CalcTable& table = document.table;
  if (table.RowCount() < 2 || table.RowCount() > MaxRowCount) Fail("row count out of range");

  // The way round costs as much for the rows a file only declares as for
  // rows it holds; past this size it adds time, not coverage.
  constexpr int kRoundTripRows = 10000;
  if (table.RowCount() > kRoundTripRows) return;

  // Everything read from Windows-1251 comes from the code page, so it always
  // saves; a UTF-8 file may hold characters the code page has not got.
  std::string saved;
  try {
    saved = EncodeDtxt(document.header, table);
  } catch (const DtxtError&) {
    if (document.encoding == TextEncoding::Cp1251) Fail("a Windows-1251 text did not save");
    return;
  }
  // Windows-1251 bytes that happen to be well-formed UTF-8 read back as
  // UTF-8: the one way round that cannot be told apart.
  if (DetectEncoding(saved) != TextEncoding::Cp1251) return;
  const DtxtDocument again = DecodeDtxt(saved);
  if (again.header.name != document.header.name ||
      again.header.category != document.header.category ||
      again.header.tieIn != document.header.tieIn) {
    Fail("header lines changed on the way round");
  }
  if (again.table.RowCount() != table.RowCount() ||
      again.table.NodeCounter() != table.NodeCounter()) {
    Fail("counts changed on the way round");
  }
  for (int col = 0; col < ColCount; ++col) {
    for (int row = 0; row < table.RowCount(); ++row) {
      const std::string& before = table.Cell(col, row);
      const std::string& after = again.table.Cell(col, row);
      if (after != (before.empty() ? std::string(BlankMarker) : before)) {
        Fail("a cell changed on the way round");
      }
    }
  }
}

}  // namespace gascalc
