/*
 * Settles which of two texts for one pressure counts, the header's or row 1's start cell, and
 * words a message where they differ. The choice, the comparison and the message all take the cell
 * through RowOneStart, so they cannot look at different rows. Neither the header nor the table is
 * changed.
 */
#include "TieInPressure.h"

#include "CalcTypes.h"
#include "Numbers.h"
#include "VisibleText.h"

namespace gascalc {

namespace {

std::string_view RowOneStart(const CalcTable& table) {
  return table.RowCount() > 1 ? table.Cell(ColStartPressure, 1) : std::string_view();
}

}  // namespace

std::string TieInInForce(const DtxtHeader& header, const CalcTable& table) {
  const std::string_view start = RowOneStart(table);
  return HasValue(start) ? std::string(start) : header.tieIn;
}

std::string TieInInForceWithUnit(const DtxtHeader& header, const CalcTable& table) {
  DtxtHeader inForce = header;
  // Only a copy gets the text in force, so the header's own unit wording applies to it and the
  // caller's header stays as loaded.
  inForce.tieIn = TieInInForce(header, table);
  return inForce.TieInWithUnit();
}

bool TieInDisagrees(const DtxtHeader& header, const CalcTable& table) {
  const std::string_view start = RowOneStart(table);
  if (!HasValue(start) || !HasValue(header.tieIn)) return false;
  const auto startValue = ReadNumber(start);
  const auto tieInValue = ReadNumber(header.tieIn);
  // Spelling does not count between numbers: two different texts that both read as 5 agree.
  if (startValue && tieInValue) return *startValue != *tieInValue;
  return start != header.tieIn;
}

std::optional<std::string> TieInDisagreementMessage(const std::string& file,
                                                    const DtxtHeader& header,
                                                    const CalcTable& table) {
  if (!TieInDisagrees(header, table)) return std::nullopt;
  const std::string start = Quoted(RowOneStart(table));
  return "В файле " + file + " давление в точке врезки " + Quoted(header.tieIn) +
         " не совпадает с давлением в начале участка 1 " + start +
         ". Расчет и отчет ведутся от давления в начале участка 1 (" + start + ").";
}

}  // namespace gascalc
