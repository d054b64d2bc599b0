#include "TieInLimits.h"

namespace gascalc::ui {

TieInVerdict CheckTieIn(NetworkCategory category, double value) {
  const CategoryFacts* facts = FactsOf(category);
  if (!facts) return {};
  if (value > facts->tieInLimit) return {true, EditColour::Silver};
  if (facts->tieInRangeTop && value > *facts->tieInRangeTop) return {true, EditColour::Cream};
  return {false, EditColour::Cream};
}

}  // namespace gascalc::ui
