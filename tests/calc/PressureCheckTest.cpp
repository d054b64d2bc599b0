// The check of the dead ends against the required pressure: which ends fail,
// the tightest margin, the allowed loss taken from the route's start, and
// the verdict in words.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CalculationFigures.h"
#include "Numbers.h"
#include "PressureCheck.h"
#include "TableRows.h"

namespace gascalc {
namespace {

using testing::MakeTable;

// A low-pressure network from 3000 Pa: node 2 feeds two dead ends, 3 (far,
// the lowest) and 4 (near).
struct LowNetwork {
  CalcTable table = MakeTable(NetworkCategory::Low,
                              {
                                  {"1", "2", "100", "200", "полиэтилен", "73,64", "3000", ""},
                                  {"2", "3", "60", "300", "полиэтилен", "58,2", "", ""},
                                  {"2", "4", "40", "100", "полиэтилен", "58,2", "", ""},
                              });
  PassSettings settings = PassSettings::ForCategory(NetworkCategory::Low, false);

  LowNetwork() {
    table.RecalcTable(settings);
    table.PropagatePressures();
  }
  double End(int row) const { return *ReadNumber(table.Cell(ColEndPressure, row)); }
};

TEST(PressureCheck, DeadEndsAgainstTheRequirement) {
  const LowNetwork network;
  const CalculationFigures figures(network.table, network.settings);
  const double node3 = network.End(2);
  const double node4 = network.End(3);
  ASSERT_LT(node3 + 20, node4);  // the far end is the lowest, by more than the steps below
  struct Case {
    const char* what;
    PressureRequirement requirement;
    PressureVerdict::Outcome outcome;
    std::vector<int> failing;  // rows
    int tightest;              // row, when met
    std::optional<double> margin;
  };
  using enum PressureVerdict::Outcome;
  const Case cases[] = {
      {"none", {}, NoRequirement, {}, 0, std::nullopt},
      {"least, 10 Pa below the lowest end", {.least = node3 - 10}, Met, {}, 2, 10},
      {"least between the two ends", {.least = node3 + 10}, NotMet, {2}, 0, std::nullopt},
      {"least above both", {.least = node4 + 10}, NotMet, {2, 3}, 0, std::nullopt},
      {"allowed loss just enough", {.allowedLoss = 3000 - node3 + 10}, Met, {}, 2, 10},
      {"allowed loss too small", {.allowedLoss = 3000 - node3 - 10}, NotMet, {2}, 0, std::nullopt},
      {"the stricter of the two counts",
       {.least = node3 - 50, .allowedLoss = 3000 - node3 - 10},
       NotMet,
       {2},
       0,
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PressureVerdict verdict = CheckPressures(figures, c.requirement);
    EXPECT_EQ(verdict.outcome, c.outcome);
    EXPECT_EQ(verdict.failing, c.failing);
    EXPECT_EQ(verdict.failingCount, static_cast<int>(c.failing.size()));
    if (c.outcome == NoRequirement) continue;
    EXPECT_EQ(verdict.deadEnds, 2);
    if (c.margin) {
      EXPECT_EQ(verdict.tightestRow, c.tightest);
      // The end texts are rounded to 0,01 Pa; the check takes the unrounded end.
      EXPECT_NEAR(verdict.tightestMargin, *c.margin, 0.01);
    }
  }
}

TEST(PressureCheck, VerdictInWords) {
  const LowNetwork network;
  const CalculationFigures figures(network.table, network.settings);
  const double node3 = network.End(2);
  const auto text = [&](const PressureRequirement& requirement) {
    return VerdictText(CheckPressures(figures, requirement), figures);
  };
  EXPECT_EQ(text({}), "Требуемое давление в тупиковых узлах не задано; проверка не выполнялась.");
  const std::string met = text({.least = node3 - 10});
  EXPECT_EQ(met.find("Требуемое давление обеспечено во всех тупиковых узлах (2); наименьший "
                     "запас — "),
            0u)
      << met;
  EXPECT_NE(met.find(" Па в узле «3»."), std::string::npos) << met;
  EXPECT_EQ(text({.least = node3 + 10}),
            "Требуемое давление не обеспечено в узле «3» (тупиковых узлов: 2, из них не "
            "обеспечено: 1).");
  EXPECT_EQ(text({.least = 1e6}),
            "Требуемое давление не обеспечено в узлах «3», «4» (тупиковых узлов: 2, из них не "
            "обеспечено: 2).");

  // A table with nothing calculated has no dead end to show the pressure is kept.
  const CalcTable empty = MakeTable(NetworkCategory::Low, {});
  const CalculationFigures none(empty, network.settings);
  const PressureVerdict verdict = CheckPressures(none, {.least = 100});
  EXPECT_EQ(verdict.outcome, PressureVerdict::Outcome::NotMet);
  EXPECT_EQ(VerdictText(verdict, none),
            "Требуемое давление не проверено: в расчете нет тупиковых узлов.");
}

// A dead end the gas does not reach fails. One with no pressure worked out
// (noisy itself, past a noisy segment, or not typed in full) is not checked,
// and says so, rather than failing: the gas may well be enough there. Long
// lists of nodes are cut.
TEST(PressureCheck, EndsWithoutPressure) {
  // Branches off node 2 in medium pressure, each ending in a dead end.
  std::vector<testing::RowTexts> rows = {
      {"1", "2", "500", "10", "полиэтилен", "147,2", "0,3", ""},
      {"2", "3", "400", "10", "полиэтилен", "20", "", ""},     // noisy
      {"3", "4", "10", "10", "полиэтилен", "58,2", "", ""},    // past it: node 4
      {"2", "5", "400", "10", "полиэтилен", "20", "", ""},     // noisy dead end: node 5
      {"2", "6", "10", "", "полиэтилен", "58,2", "", ""},      // no length: node 6
      {"2", "7", "5", "1000000", "полиэтилен", "20", "", ""},  // the gas runs out: node 7
  };
  for (int branch = 8; branch <= 30; ++branch) {  // 23 that keep 0,2 MPa
    rows.push_back({"2", std::to_string(branch), "5", "100", "полиэтилен", "58,2", "", ""});
  }
  CalcTable table;
  table.ResetToStartUp();
  table.SetCategoryHeaders(NetworkCategory::Medium);
  table.SetRowCount(static_cast<int>(rows.size()) + 1);
  for (int row = 1; row <= static_cast<int>(rows.size()); ++row) {
    table.SetCell(ColNo, row, std::to_string(row));
    for (int col = 1; col < ColCount; ++col) {
      table.SetCell(col, row, rows[static_cast<std::size_t>(row - 1)][col - 1]);
    }
  }
  const PassSettings settings = PassSettings::ForCategory(NetworkCategory::Medium, true);
  table.RecalcTable(settings);
  table.PropagatePressures();
  ASSERT_EQ(table.Cell(ColEndPressure, 2), NoiseMarker);
  ASSERT_EQ(table.Cell(ColEndPressure, 3), NoPressureMarker);
  ASSERT_EQ(table.Cell(ColEndPressure, 4), NoiseMarker);
  ASSERT_EQ(table.Cell(ColEndPressure, 6), NoPressureMarker);
  const CalculationFigures figures(table, settings);
  EXPECT_TRUE(figures.BelowNoise(3));
  EXPECT_FALSE(figures.BelowNoise(6));
  EXPECT_EQ(EndStateOf(figures, 3), EndState::NotCalculated);
  EXPECT_EQ(EndStateOf(figures, 4), EndState::NotCalculated);
  EXPECT_EQ(EndStateOf(figures, 5), EndState::NotCalculated);
  EXPECT_EQ(EndStateOf(figures, 6), EndState::GasRunsOut);
  EXPECT_EQ(EndStateOf(figures, 7), EndState::Calculated);

  // 0,2 MPa: the branch where the gas runs out fails, the three without a
  // pressure are not checked.
  const PressureVerdict verdict = CheckPressures(figures, {.least = 0.2});
  EXPECT_EQ(verdict.outcome, PressureVerdict::Outcome::NotMet);
  EXPECT_EQ(verdict.deadEnds, 27);
  EXPECT_EQ(verdict.failing, std::vector<int>{6});
  EXPECT_EQ(verdict.unchecked, (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(VerdictText(verdict, figures),
            "Требуемое давление не обеспечено в узле «7» (тупиковых узлов: 27, из них не "
            "обеспечено: 1). Не проверено в узлах «4», «5», «6»: давление в них не рассчитано.");

  // Without the branch where the gas runs out, nothing fails: not checked.
  table.SetCell(ColLength, 6, "10");
  table.RecalcTable(settings);
  const CalculationFigures mended(table, settings);
  const PressureVerdict unchecked = CheckPressures(mended, {.least = 0.2});
  EXPECT_EQ(unchecked.outcome, PressureVerdict::Outcome::Unchecked);
  EXPECT_EQ(VerdictText(unchecked, mended),
            "Требуемое давление не проверено в узлах «4», «5», «6»: давление в них не "
            "рассчитано (тупиковых узлов: 27, из них не проверено: 3).");

  // None keeps 1 MPa: 24 fail, 20 are named.
  const PressureVerdict none = CheckPressures(mended, {.least = 1});
  EXPECT_EQ(none.failingCount, 24);
  EXPECT_EQ(none.failing.size(), static_cast<std::size_t>(PressureVerdict::kListed));
  EXPECT_NE(
      VerdictText(none, mended).find(" и еще 4 (тупиковых узлов: 27, из них не обеспечено: 24)."),
      std::string::npos)
      << VerdictText(none, mended);
}

TEST(PressureCheck, AMarginThatShowsAsZeroIsKept) {
  CalculationFigures::DeadEnd deadEnd;
  deadEnd.start = 3000;
  deadEnd.end = 2000;
  struct Case {
    PressureRequirement requirement;
    bool met;
  };
  const Case cases[] = {
      {{.least = 2000}, true},       {{.least = 2000.004}, true},     {{.least = 2000.006}, false},
      {{.allowedLoss = 1000}, true}, {{.allowedLoss = 999.9}, false},
  };
  for (const Case& c : cases) {
    const DeadEndCheck check =
        CheckDeadEnd(deadEnd, EndState::Calculated, c.requirement, PressureLaw::Linear);
    EXPECT_EQ(check.Met(), c.met) << check.required.value_or(-1);
  }
  // In MPa the margin is in kPa: 0,000004 MPa shows as 0,00 kPa.
  deadEnd.start = 0.3;
  deadEnd.end = 0.25;
  EXPECT_TRUE(
      CheckDeadEnd(deadEnd, EndState::Calculated, {.least = 0.250004}, PressureLaw::Quadratic)
          .Met());
  EXPECT_FALSE(
      CheckDeadEnd(deadEnd, EndState::Calculated, {.least = 0.25001}, PressureLaw::Quadratic)
          .Met());
  EXPECT_NEAR(
      *CheckDeadEnd(deadEnd, EndState::Calculated, {.least = 0.2}, PressureLaw::Quadratic).margin,
      50, 1e-9);
  // Without a start, an allowed loss gives no required pressure: not checked.
  deadEnd.start.reset();
  EXPECT_EQ(
      CheckDeadEnd(deadEnd, EndState::Calculated, {.allowedLoss = 10}, PressureLaw::Linear).outcome,
      DeadEndCheck::Outcome::Unchecked);
}

}  // namespace
}  // namespace gascalc
