// Whole networks under the refined method, against its formulas written out
// here apart from the product's code: the pressure carried unrounded from
// row to row, steel by its real inner diameter, the gas's own viscosity, the
// noise test at the working pressure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "CalcTable.h"
#include "CalculationFigures.h"
#include "Numbers.h"
#include "TableRows.h"

namespace gascalc {
namespace {

using testing::RowTexts;

CalcTable TableOf(NetworkCategory category, const std::vector<RowTexts>& rows) {
  CalcTable table;
  table.ResetToStartUp();
  table.SetCategoryHeaders(category);
  table.SetRowCount(static_cast<int>(rows.size()) + 1);
  for (int row = 1; row <= static_cast<int>(rows.size()); ++row) {
    table.SetCell(ColNo, row, std::to_string(row));
    for (int col = 1; col < ColCount; ++col) {
      table.SetCell(col, row, rows[static_cast<std::size_t>(row - 1)][col - 1]);
    }
  }
  return table;
}

constexpr double kPiExact = 3.14159265358979323846;
constexpr double kAtmosphereMpa = 0.101325;

// What one segment comes to by the method: the inner diameter, the loss and
// the end pressure (gauge, MPa or Pa), the velocity at normal conditions and
// at the working pressure.
struct Written {
  double inner = 0;
  std::optional<double> loss;
  std::optional<double> end;
  double v0 = 0;
  double v = 0;
};

// The steel pipes of ГОСТ 3262-75 and ГОСТ 10704-91 by nominal diameter.
std::optional<double> SteelInner(double nominal) {
  struct Pipe {
    double nominal, outer, wall;
  };
  const Pipe pipes[] = {{25, 33.5, 3.2}, {32, 42.3, 3.2}, {40, 48.0, 3.5}, {50, 57, 3.5},
                        {65, 76, 3.5},   {80, 89, 3.5},   {100, 108, 4.0}, {125, 133, 4.0},
                        {150, 159, 4.5}, {200, 219, 6.0}, {250, 273, 7.0}, {300, 325, 8.0},
                        {350, 377, 9.0}, {400, 426, 9.0}};
  for (const Pipe& pipe : pipes) {
    if (pipe.nominal == nominal) return pipe.outer - 2 * pipe.wall;
  }
  return std::nullopt;
}

// Q in m³/h, L in m, column 6 in mm, the start gauge pressure in MPa under
// the quadratic law and in Pa under the linear one; ν = 14,3·10⁻⁶ m²/s,
// ρ₀ = 0,78 kg/m³.
Written Recompute(double q, double l, double column6, const std::string& material, double start,
                  bool quadratic) {
  Written out;
  const bool steel = material == "сталь" || material == "б/у сталь";
  out.inner = steel ? SteelInner(column6).value_or(column6) : column6;
  const double n = material == "полиэтилен" ? 0.0007 : material == "сталь" ? 0.01 : 0.1;  // cm
  const double d = out.inner / 10;                                                        // cm
  const double diameterM = out.inner / 1000;
  out.v0 = q / 3600 / (kPiExact * diameterM * diameterM / 4);
  const double re = out.v0 * diameterM / 14.3e-6;
  double lambda = 0;
  if (re <= 2000) {
    lambda = 64 / re;
  } else if (re <= 4000) {
    lambda = 0.0025 * std::pow(re, 0.333);
  } else if (re * n / d < 23) {
    lambda =
        re <= 100000 ? 0.3164 / std::pow(re, 0.25) : 1 / std::pow(1.82 * std::log10(re) - 1.64, 2);
  } else {
    lambda = 0.11 * std::pow(n / d + 68 / re, 0.25);
  }
  const double base = lambda * q * q * 0.78 * l / std::pow(d, 5);
  double workingMpa = 0;  // absolute
  if (quadratic) {
    const double p1 = start + kAtmosphereMpa;
    const double rest = p1 * p1 - 1.2687e-4 * 1.1 * base;
    if (rest >= 0) {
      out.loss = p1 - std::sqrt(rest);
      out.end = std::sqrt(rest) - kAtmosphereMpa;
      workingMpa = std::sqrt(rest);
    } else {
      workingMpa = p1;
    }
  } else {
    out.loss = 626.1 * 1.1 * base;
    out.end = start - *out.loss;
    workingMpa = *out.end / 1e6 + kAtmosphereMpa;
  }
  out.v = out.v0 * kAtmosphereMpa / workingMpa;
  return out;
}

PassSettings Refined(NetworkCategory category, bool noise) {
  PassSettings settings = PassSettings::ForCategory(category, noise);
  settings.method = CalcMethod::Refined;
  return settings;
}

// Runs a pass as the window does after a change, and works the same table
// out by the written formulas, each row from the unrounded end of the row
// above that ends where it starts.
struct Network {
  CalcTable table;
  std::vector<Written> written;  // by row, row 0 unused

  Network(CalcTable network, const PassSettings& settings) : table(std::move(network)) {
    table.RecalcTable(settings);
    table.PropagatePressures();
    const bool quadratic = settings.params.Law == PressureLaw::Quadratic;
    written.resize(static_cast<std::size_t>(table.RowCount()));
    const double tieIn = *ReadNumber(table.Cell(ColStartPressure, 1));
    for (int row = 1; row < table.RowCount(); ++row) {
      double start = tieIn;
      if (table.Cell(ColStartNode, row) != table.Cell(ColStartNode, 1)) {
        int from = row - 1;
        while (from > 0 && table.Cell(ColEndNode, from) != table.Cell(ColStartNode, row)) --from;
        EXPECT_GT(from, 0) << "row " << row;
        EXPECT_TRUE(written[static_cast<std::size_t>(from)].end) << "row " << row;
        start = written[static_cast<std::size_t>(from)].end.value_or(0);
      }
      written[static_cast<std::size_t>(row)] =
          Recompute(*ReadNumber(table.Cell(ColFlow, row)), *ReadNumber(table.Cell(ColLength, row)),
                    *ReadNumber(table.Cell(ColDiameter, row)),
                    std::string(table.Cell(ColMaterial, row)), start, quadratic);
    }
  }

  const Written& Row(int row) const { return written[static_cast<std::size_t>(row)]; }
};

// Digits, a comma, then exactly `decimals` digits.
bool HasDecimals(std::string_view text, int decimals) {
  const auto comma = text.find(',');
  const auto digits = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  return comma != std::string_view::npos && comma > 0 && digits(text.substr(0, comma)) &&
         text.size() - comma - 1 == static_cast<std::size_t>(decimals) &&
         digits(text.substr(comma + 1));
}

// 15 segments of ПЭ 90 SDR 11 in series, 300 m each, 200 m³/h, from 0,3 MPa.
CalcTable Chain() {
  std::vector<RowTexts> rows;
  for (int row = 1; row <= 15; ++row) {
    rows.push_back({std::to_string(row), std::to_string(row + 1), "200", "300", "полиэтилен",
                    "73,64", row == 1 ? "0,3" : "", ""});
  }
  return TableOf(NetworkCategory::Medium, rows);
}

TEST(RefinedMethod, ChainOfFifteenSegments) {
  const Network program(Chain(), PassSettings::ForCategory(NetworkCategory::Medium, true));
  for (int row = 1; row <= 15; ++row) {
    EXPECT_EQ(program.table.Cell(ColEndPressure, row), "0,30") << "row " << row;
  }

  const Network refined(Chain(), Refined(NetworkCategory::Medium, true));
  for (int row = 1; row <= 15; ++row) {
    const std::string_view text = refined.table.Cell(ColEndPressure, row);
    EXPECT_TRUE(HasDecimals(text, 4)) << "row " << row << ": " << text;
    EXPECT_NEAR(ReadNumber(text).value_or(-1), *refined.Row(row).end, 0.0001) << "row " << row;
  }
  // Node 16, the end of segment 15.
  EXPECT_NEAR(*refined.Row(15).end, 0.2772, 0.0001);
  EXPECT_NEAR(ReadNumber(refined.table.Cell(ColEndPressure, 15)).value_or(-1), 0.2772, 0.0001);
}

struct NetworkCase {
  const char* what;
  NetworkCategory category;
  std::vector<RowTexts> rows;   // row 1's start pressure is the tie-in
  std::vector<int> noisy;       // rows over the limit at their working pressure
  std::vector<int> notInTable;  // steel rows whose column 6 no pipe of the table has
};

TEST(RefinedMethod, NetworksOfEveryCategory) {
  using enum NetworkCategory;
  // clang-format off
  const NetworkCase cases[] = {
      {"high: steel of both standards, used steel, polyethylene", High,
       {{"1", "2", "3000", "800", "сталь", "150", "0,6", ""},
        {"2", "3", "1500", "500", "сталь", "100", "", ""},
        {"3", "4", "700", "400", "б/у сталь", "80", "", ""},
        {"2", "5", "1200", "600", "полиэтилен", "130,91", "", ""},
        {"5", "6", "400", "300", "сталь", "70", "", ""},
        {"4", "7", "300", "100", "сталь", "25", "", ""}},
       {6}, {5}},
      {"medium: polyethylene mains, steel branches", Medium,
       {{"1", "2", "900", "400", "полиэтилен", "130,91", "0,3", ""},
        {"2", "3", "500", "300", "полиэтилен", "90,00", "", ""},
        {"3", "4", "200", "250", "полиэтилен", "51,55", "", ""},
        {"2", "5", "400", "350", "сталь", "100", "", ""},
        {"5", "6", "150", "200", "сталь", "40", "", ""},
        {"4", "7", "90", "150", "сталь", "32", "", ""},
        {"6", "8", "60", "100", "сталь", "57", "", ""},
        {"7", "9", "110", "100", "полиэтилен", "26,18", "", ""}},
       {8}, {7}},
      {"low: Pa, one decimal", Low,
       {{"1", "2", "120", "150", "сталь", "100", "3000", ""},
        {"2", "3", "60", "100", "сталь", "80", "", ""},
        {"3", "4", "25", "80", "полиэтилен", "51,55", "", ""},
        {"2", "5", "75,5", "120", "полиэтилен", "61,4", "", ""},
        {"5", "6", "20", "60", "сталь", "38", "", ""},
        {"4", "7", "12", "40", "б/у сталь", "25", "", ""},
        {"6", "8", "30", "30", "сталь", "32", "", ""}},
       {7}, {5}},
  };
  // clang-format on
  for (const auto& c : cases) {
    const PassSettings settings = Refined(c.category, true);
    const Network network(TableOf(c.category, c.rows), settings);
    const CalculationFigures figures(network.table, settings);
    const bool quadratic = c.category != Low;
    const double unit = quadratic ? 0.0001 : 0.1;  // of the last decimal
    const auto limit = *NoiseLimit(c.category);
    bool anyFasterAtNormalConditions = false;
    for (int row = 1; row < network.table.RowCount(); ++row) {
      const std::string where = std::string(c.what) + ", row " + std::to_string(row);
      const Written& expected = network.Row(row);
      const bool noisy = std::find(c.noisy.begin(), c.noisy.end(), row) != c.noisy.end();
      EXPECT_EQ(expected.v > limit, noisy) << where << ": the case's own figures";
      anyFasterAtNormalConditions |= !noisy && expected.v0 > limit;

      const std::string_view text = network.table.Cell(ColEndPressure, row);
      if (noisy) {
        EXPECT_EQ(text, "шум") << where;
      } else {
        EXPECT_TRUE(HasDecimals(text, quadratic ? 4 : 1)) << where << ": " << text;
        EXPECT_NEAR(ReadNumber(text).value_or(-1), *expected.end, unit) << where;
      }
      const auto details = figures.Details(row);
      ASSERT_TRUE(details) << where;
      EXPECT_NEAR(details->diameter.value, expected.inner, 1e-9) << where;
      const bool notInTable =
          std::find(c.notInTable.begin(), c.notInTable.end(), row) != c.notInTable.end();
      EXPECT_EQ(details->diameterNotInTable, notInTable) << where;
      ASSERT_TRUE(details->end && details->loss && expected.end) << where;
      EXPECT_NEAR(details->end->value, *expected.end, 1e-9 * (quadratic ? 1 : 1000)) << where;
      EXPECT_NEAR(*details->loss, *expected.loss, 1e-9 * (quadratic ? 1 : 1000)) << where;
      EXPECT_NEAR(details->velocity, expected.v0, 1e-9 * expected.v0) << where;
      ASSERT_TRUE(details->workingVelocity) << where;
      EXPECT_NEAR(*details->workingVelocity, expected.v, 1e-9 * expected.v) << where;
      EXPECT_EQ(details->noisy, noisy) << where;
    }
    // The program's noise test would have marked more.
    EXPECT_TRUE(anyFasterAtNormalConditions) << c.what;
  }
}

// A medium-pressure network sized as an engineer sizes one: a main of
// 20 segments of ПЭ 160 and then ПЭ 110 SDR 11, a branch of two segments of
// ПЭ 63 SDR 11 at each of its nodes, the flows summed from the ends. At the
// working pressure every velocity is under 15 m/s; at normal conditions some
// are above.
CalcTable SizedNetwork() {
  constexpr int kMain = 20;
  std::vector<double> branch(kMain);
  for (int k = 0; k < kMain; ++k) branch[static_cast<std::size_t>(k)] = 60 + (k * 37) % 70;
  std::vector<RowTexts> rows;
  for (int k = 0; k < kMain; ++k) {
    double flow = 0;
    for (int j = k; j < kMain; ++j) flow += branch[static_cast<std::size_t>(j)];
    rows.push_back({std::to_string(k + 1), std::to_string(k + 2), FormatFixed(flow, 0), "100",
                    "полиэтилен", k < 10 ? "130,91" : "90,00", k == 0 ? "0,3" : "", ""});
  }
  int node = kMain + 2;
  for (int k = 0; k < kMain; ++k) {
    const double flow = branch[static_cast<std::size_t>(k)];
    rows.push_back({std::to_string(k + 2), std::to_string(node), FormatFixed(flow, 0), "60",
                    "полиэтилен", "51,55", "", ""});
    rows.push_back({std::to_string(node), std::to_string(node + 1), FormatFixed(flow / 2, 1), "40",
                    "полиэтилен", "51,55", "", ""});
    node += 2;
  }
  return TableOf(NetworkCategory::Medium, rows);
}

int NoisyRows(const CalcTable& table) {
  int noisy = 0;
  for (int row = 1; row < table.RowCount(); ++row)
    noisy += table.Cell(ColEndPressure, row) == "шум";
  return noisy;
}

TEST(RefinedMethod, SizedNetworkIsQuietAtItsWorkingPressure) {
  const Network refined(SizedNetwork(), Refined(NetworkCategory::Medium, true));
  ASSERT_EQ(refined.table.RowCount(), 61);
  int fasterAtNormalConditions = 0;
  for (int row = 1; row <= 60; ++row) {
    const Written& expected = refined.Row(row);
    EXPECT_LT(expected.v, 15) << "row " << row;
    fasterAtNormalConditions += expected.v0 > 15;
    const std::string_view text = refined.table.Cell(ColEndPressure, row);
    EXPECT_TRUE(HasDecimals(text, 4)) << "row " << row << ": " << text;
    EXPECT_NEAR(ReadNumber(text).value_or(-1), *expected.end, 0.0001) << "row " << row;
  }
  EXPECT_GT(fasterAtNormalConditions, 0);
  EXPECT_EQ(NoisyRows(refined.table), 0);

  const Network program(SizedNetwork(), PassSettings::ForCategory(NetworkCategory::Medium, true));
  EXPECT_GT(NoisyRows(program.table), 0);
}

}  // namespace
}  // namespace gascalc
