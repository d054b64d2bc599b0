#include "TieInLimits.h"

namespace gascalc::ui {
namespace {

constexpr double kHighestMpa = 1.2;
constexpr double kHighestMediumMpa = 0.3;
constexpr double kHighestLowPa = 5000;

}  // namespace

TieInVerdict CheckTieIn(NetworkCategory category, double value) {
  switch (category) {
    case NetworkCategory::High:
      if (value > kHighestMpa) return {true, EditColour::Silver};
      return {false, EditColour::Cream};
    case NetworkCategory::Medium:
      if (value > kHighestMpa) return {true, EditColour::Silver};
      if (value > kHighestMediumMpa) return {true, EditColour::Cream};
      return {false, EditColour::Cream};
    case NetworkCategory::Low:
      if (value > kHighestLowPa) return {true, EditColour::Silver};
      return {false, EditColour::Cream};
    case NetworkCategory::None:
      break;
  }
  return {};
}

}  // namespace gascalc::ui
