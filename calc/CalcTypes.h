#pragma once

#include <array>
#include <optional>
#include <string_view>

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

// The item index of the category selector; None when nothing is selected.
enum class NetworkCategory : int { None = -1, High = 0, Medium = 1, Low = 2 };

// Maps a stored or selected index to a category; anything else is None.
NetworkCategory CategoryFromIndex(long long index);

// The category as the selector lists it ("низкого давления"); empty for None.
std::string_view CategoryItemText(NetworkCategory category);

// The unit of the category's pressures: "МПа" for high and medium pressure,
// "Па" for low; empty for None.
std::string_view PressureUnit(NetworkCategory category);

enum class PressureLaw { Linear, Quadratic };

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
  void FollowCategory(NetworkCategory category);
};

// Everything a recalculation pass reads besides the table: the parameters,
// the selected category (for its noise limit) and whether the noise test
// applies. The window builds it from its controls at the time of the pass.
struct PassSettings {
  CalcParams params;
  NetworkCategory category = NetworkCategory::None;
  bool noise = false;
};

// The gas velocity above which a segment counts as noisy, in m/s; none when no
// category is selected.
std::optional<double> NoiseLimit(NetworkCategory category);

// Result markers written into the end-pressure column.
inline constexpr std::string_view NoPressureMarker = "нет давления";
inline constexpr std::string_view NoiseMarker = "шум";

// The blank marker that a saved file holds for every empty cell.
inline constexpr std::string_view BlankMarker = " ";

}  // namespace gascalc
