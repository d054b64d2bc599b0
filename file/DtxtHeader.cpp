// DtxtHeader: what lines 1 to 3 of a file select.
#include "Categories.h"
#include "DtxtCodec.h"
#include "Numbers.h"

namespace gascalc {

NetworkCategory DtxtHeader::Category() const {
  const auto value = ReadWholeNumber(category);
  return value ? CategoryFromIndex(*value) : NetworkCategory::None;
}

std::string DtxtHeader::TieInWithUnit() const {
  const std::string_view unit = PressureUnit(Category());
  if (tieIn.empty() || unit.empty()) return tieIn;
  return tieIn + " " + std::string(unit);
}

}  // namespace gascalc
