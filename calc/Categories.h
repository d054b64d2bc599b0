#pragma once

#include <optional>
#include <string_view>

namespace gascalc {

// The item index of the category selector; None when nothing is selected.
enum class NetworkCategory : int { None = -1, High = 0, Medium = 1, Low = 2 };

enum class PressureLaw { Linear, Quadratic };

// All that one category changes in the calculation and in what the window
// and the report show, so that a category is described in one row.
struct CategoryFacts {
  std::string_view itemText;  // as the selector lists it ("низкого давления")
  PressureLaw law;
  std::string_view unit;         // of the pressures: "МПа" or "Па"
  std::string_view startHeader;  // of column 7
  std::string_view endHeader;    // of column 8
  std::string_view startHint;    // the hint bar's text in column 7
  std::string_view endHint;      // and in column 8
  std::string_view hint;         // the hint bar's text once the category is chosen
  double noiseLimit;             // the gas velocity, m/s, above which a segment is noisy
  // Inclusive limits of the tie-in pressure, in the unit: above tieInLimit a
  // value is refused; above tieInRangeTop, where there is one, it is refused
  // as beyond the category's range.
  double tieInLimit;
  std::optional<double> tieInRangeTop;
};

// The facts of a category; null for None.
const CategoryFacts* FactsOf(NetworkCategory category);

// Maps a stored or selected index to a category; anything else is None.
NetworkCategory CategoryFromIndex(long long index);

// The category as the selector lists it; empty for None.
std::string_view CategoryItemText(NetworkCategory category);

// The unit of the category's pressures; empty for None.
std::string_view PressureUnit(NetworkCategory category);

// The gas velocity above which a segment counts as noisy, in m/s; none when no
// category is selected.
std::optional<double> NoiseLimit(NetworkCategory category);

}  // namespace gascalc
