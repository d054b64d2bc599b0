#pragma once

#include <array>
#include <string_view>

#include "Categories.h"
#include "Methods.h"

namespace gascalc {

// Columns of the calculation table.
enum Column : int {
  ColNo = 0,
  ColStartNode = 1,
  ColEndNode = 2,
  ColFlow = 3,
  ColLength = 4,
  ColMaterial = 5,
  ColDiameter = 6,
  ColStartPressure = 7,
  ColEndPressure = 8,
};
inline constexpr int ColCount = 9;
// The columns' laid-out widths in pixels at 96 dots per inch: the grid's, and
// the report's proportions.
inline constexpr std::array<int, ColCount> ColumnWidths = {64, 52, 51, 77, 78, 83, 75, 80, 94};
// The most rows a table may have, header row included: what a calculation
// file may hold, so that every table the program makes can be saved and
// loaded again.
inline constexpr int MaxRowCount = 1'000'000;

// Calculation parameters. The Reynolds limits are those of SP 42-101-2003:
// laminar flow up to 2000, the critical zone up to 4000, the 0.3164 formula
// for a smooth wall up to 100000.
struct CalcParams {
  int Re1 = 2000;
  int Re2 = 4000;
  int Re3 = 100000;
  // High and medium pressure use the quadratic law (MPa), low pressure the
  // linear one (Pa). Before any category has been set the law is quadratic.
  PressureLaw Law = PressureLaw::Quadratic;

  // Puts the law of the category in force; with no category the law last in
  // force stays.
  void FollowCategory(NetworkCategory category) {
    if (const CategoryFacts* facts = FactsOf(category)) Law = facts->law;
  }

  bool operator==(const CalcParams&) const = default;
};

// Everything a recalculation pass reads besides the table: the parameters,
// the selected category (for its noise limit), whether the noise test
// applies, the method and the gas. The window builds it from its controls at
// the time of the pass.
struct PassSettings {
  CalcParams params;
  NetworkCategory category = NetworkCategory::None;
  bool noise = false;
  CalcMethod method = CalcMethod::Program;
  // Read only by a method without a gas of its own.
  GasProperties gas = {};

  // The settings of a calculation taken as it stands, outside the window:
  // the law of its category in force, the program's method.
  static PassSettings ForCategory(NetworkCategory category, bool noise) {
    PassSettings settings{.params = {}, .category = category, .noise = noise};
    settings.params.FollowCategory(category);
    return settings;
  }

  // Two passes with equal settings give every row the same result.
  bool operator==(const PassSettings&) const = default;
};

// Result markers written into the end-pressure column.
inline constexpr std::string_view NoPressureMarker = "нет давления";
inline constexpr std::string_view NoiseMarker = "шум";
// Whether a pressure text is one of the markers rather than a number.
inline constexpr bool IsPressureMarker(std::string_view text) {
  return text == NoPressureMarker || text == NoiseMarker;
}

// The blank marker that a saved file holds for every empty cell.
inline constexpr std::string_view BlankMarker = " ";
// A cell's text as a reader sees it: the blank marker is no text.
inline constexpr std::string_view WithoutBlank(std::string_view text) {
  return text == BlankMarker ? std::string_view() : text;
}

}  // namespace gascalc
