/*
 * Tests the figures read off a calculated gas table: row details, pipe list, dead ends and the
 * routes pressure takes to them, plus fixed-decimal formatting. Most tests build a table from text
 * rows, run the recalculation over it, then construct CalculationFigures with settings for the
 * same category and noise flag. The pass has to come first there, because details exist only
 * beside an end pressure already in the grid. The pipe list and long route tests skip the pass,
 * since they need only nodes, lengths, materials and diameters. Row numbers in the expectations
 * count from 1 in the order the rows are listed.
 */
#include "CalculationFigures.h"

#include "Numbers.h"
#include "TableRows.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

namespace gascalc {
namespace {

using testing::MakeTable;
using testing::RowTexts;

// The category and noise flag must match those given to Calculated, or the figures would be worked
// out under other rules than the texts they are compared with.
PassSettings SettingsFor(NetworkCategory category, bool noise = false) {
  return PassSettings::ForCategory(category, noise);
}

// Rows as the window leaves them after a pass: start pressures carried
// down, and the empty row the table grows by.
CalcTable Calculated(NetworkCategory category, std::initializer_list<RowTexts> rows,
                     bool noise = false) {
  CalcTable table = MakeTable(category, rows);
  RecalculateLoaded(table, category, noise);
  return table;
}

// The texts go in by position, in the order of the grid's columns. The last one, the end pressure,
// stays empty so that only a pass can fill it. A start pressure is given only where gas enters;
// other rows leave it empty and get theirs from the row that ends at their start node.
RowTexts Pipe(std::string from, std::string to, std::string flow = "300",
              std::string length = "500", std::string material = "сталь",
              std::string diameter = "50", std::string start = "") {
  return {std::move(from),     std::move(to),       std::move(flow),  std::move(length),
          std::move(material), std::move(diameter), std::move(start), ""};
}

// A tie-in at node 1 (0,6 MPa), a branch at node 2, an unknown material on
// the way to node 5, and a row to node 6 still without its length.
CalcTable BranchedNetwork() {
  // Rows 1 to 5 in order: 1-2, 2-3, 2-4, 4-5 and 3-6. Node 5 is therefore reached through rows 1,
  // 3, 4 and node 6 through rows 1, 2, 5.
  return Calculated(NetworkCategory::High,
                    {Pipe("1", "2", "300", "500", "сталь", "50", "0,6"), Pipe("2", "3"),
                     Pipe("2", "4", "100", "250"), Pipe("4", "5", "100", "250", "медь"),
                     Pipe("3", "6", "50", "")});
}

TEST(CalculationFigures, DetailsAreThoseOfTheGridsOwnTexts) {
  const CalcTable table = BranchedNetwork();
  const CalculationFigures figures(table, SettingsFor(NetworkCategory::High));
  EXPECT_EQ(figures.Rows(), (std::vector<int>{1, 2, 3, 4, 5}));
  for (const int row : {1, 2, 3, 4}) {
    SCOPED_TRACE(row);
    const auto details = figures.Details(row);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->text, table.Cell(ColEndPressure, row));
    ASSERT_TRUE(details->start && details->end && details->loss);
    EXPECT_DOUBLE_EQ(*details->loss, details->start->value - details->end->value);
    EXPECT_EQ(details->diameter.value, 50);
  }
  EXPECT_FALSE(figures.Details(5)) << "an incomplete row has no calculation";

  // The change goes into a copy, because the checks below still use the first table and its
  // figures.
  CalcTable notYetCalculated = table;
  notYetCalculated.SetCell(ColEndPressure, 2, "");
  EXPECT_FALSE(CalculationFigures(notYetCalculated, SettingsFor(NetworkCategory::High)).Details(2))
      << "figures beside an empty end pressure would belong to no result";
  // Row 4 is "медь". It also passed the loop above with a start, an end and a loss, so an unknown
  // material is flagged without stopping the calculation.
  EXPECT_TRUE(figures.UnknownMaterial(4));
  EXPECT_FALSE(figures.UnknownMaterial(3));
  // 500 + 500 + 250 + 250 = 1500; the empty length of row 5 adds nothing.
  EXPECT_DOUBLE_EQ(figures.TotalLength(), 1500);
}

TEST(CalculationFigures, TheLinearLawLosesPascalsEvenWhereNothingIsLeft) {
  // Row 2 gives no start pressure, so it begins with what row 1 leaves of the 3000 Pa. Its flow
  // and length on a 25 pipe are chosen to use up more than that.
  const CalcTable table =
      Calculated(NetworkCategory::Low, {Pipe("1", "2", "20", "100", "сталь", "50", "3000"),
                                        Pipe("2", "3", "400", "2000", "сталь", "25")});
  const CalculationFigures figures(table, SettingsFor(NetworkCategory::Low));
  const auto reached = figures.Details(1);
  ASSERT_TRUE(reached && reached->loss && reached->end);
  EXPECT_DOUBLE_EQ(reached->end->value, 3000 - *reached->loss);
  const auto lost = figures.Details(2);
  ASSERT_TRUE(lost);
  EXPECT_EQ(lost->text, NoPressureMarker);
  // With no pressure left there is no end value, yet the loss is still reported. Code that reads
  // details must therefore test each optional by itself and not infer one from another.
  EXPECT_FALSE(lost->end);
  ASSERT_TRUE(lost->loss);
  // The loss is not capped at the pressure available: it exceeds even the 3000 Pa at the tie-in.
  EXPECT_GT(*lost->loss, 3000);
}

TEST(CalculationFigures, NoiseMarksTheRowButKeepsItsFigures) {
  // The flag is passed twice, to the pass so that it writes the marker and to the settings below
  // so that the figures judge the row the same way.
  const CalcTable table =
      Calculated(NetworkCategory::Low, {Pipe("1", "2", "100", "10", "сталь", "50", "3000")}, true);
  const CalculationFigures figures(table, SettingsFor(NetworkCategory::Low, true));
  const auto details = figures.Details(1);
  ASSERT_TRUE(details);
  EXPECT_EQ(table.Cell(ColEndPressure, 1), NoiseMarker);
  EXPECT_TRUE(details->noisy);
  EXPECT_TRUE(details->end) << "the pressure is known, the marker only hides it";
  EXPECT_TRUE(figures.OverVelocityLimit(*details));
}

TEST(CalculationFigures, PipeListSumsByMaterialAndDiameter) {
  // No pass is run here: the list is built from the material, diameter and length texts alone.
  const CalcTable table = MakeTable(
      NetworkCategory::High,
      {Pipe("1", "2", "300", "500", "сталь", "100", "0,6"),
       Pipe("2", "3", "10", "40", "сталь", "50"), Pipe("3", "4", "10", "60,5", "сталь", "100,0"),
       Pipe("2", "5", "10", "7", "полиэтилен", "90,00"), Pipe("5", "6", "10", "", "сталь", "100"),
       Pipe("3", "7", "10", "1", "сталь", "x")});
  const CalculationFigures figures(table, SettingsFor(NetworkCategory::High));
  const auto list = figures.PipeList();
  // Six rows give four entries: row 5 has no length, and rows 1 and 3 share steel 100.
  ASSERT_EQ(list.size(), 4u);
  // Materials as texts, diameters as numbers (50 before 100, "100,0" the same
  // as "100"), and a diameter that is no number after them; the row without
  // a length is left out.
  EXPECT_EQ(list[0].material, "полиэтилен");
  EXPECT_EQ(list[1].material + " " + list[1].diameter, "сталь 50");
  EXPECT_EQ(list[2].material + " " + list[2].diameter, "сталь 100");
  EXPECT_EQ(list[3].diameter, "x");
  // Rows 1 and 3 make up this entry: 500 + 60,5 = 560,5. Row 5 is steel 100 as well and would have
  // made it three segments.
  EXPECT_EQ(list[2].segments, 2);
  EXPECT_DOUBLE_EQ(list[2].length, 560.5);
  EXPECT_DOUBLE_EQ(list[0].length, 7);
}

TEST(CalculationFigures, DeadEndsFollowTheRoutesThePressureTakes) {
  const CalcTable table = BranchedNetwork();
  const CalculationFigures figures(table, SettingsFor(NetworkCategory::High));
  const auto deadEnds = figures.DeadEnds();
  // A dead end is a row whose end node no row starts from. Here those are nodes 5 and 6, ended at
  // by rows 4 and 5.
  ASSERT_EQ(deadEnds.size(), 2u);
  // Row 4 is the one calculated dead end, so it is the lowest and first.
  EXPECT_EQ(deadEnds[0].row, 4);
  EXPECT_TRUE(deadEnds[0].lowest);
  ASSERT_TRUE(deadEnds[0].length && deadEnds[0].start && deadEnds[0].end);
  // The length is that of the whole route, not of the last row: rows 1, 3 and 4 give 500 + 250 +
  // 250.
  EXPECT_DOUBLE_EQ(*deadEnds[0].length, 1000);
  // The start is likewise the pressure where the route begins, the 0,6 given in row 1, and not the
  // start pressure of row 4 itself.
  EXPECT_DOUBLE_EQ(*deadEnds[0].start, 0.6);
  EXPECT_LT(*deadEnds[0].end, 0.6);
  EXPECT_EQ(figures.RouteTo(4).first, (std::vector<int>{1, 3, 4}));

  EXPECT_EQ(deadEnds[1].row, 5);
  // A dead end that could not be calculated goes last and cannot be the lowest, as its pressure is
  // unknown. That differs from a calculated one with no pressure left, which goes first.
  EXPECT_FALSE(deadEnds[1].lowest);
  EXPECT_FALSE(deadEnds[1].length) << "a length on the route is missing";
  EXPECT_FALSE(deadEnds[1].calculated);
  EXPECT_EQ(figures.RouteTo(5).first, (std::vector<int>{1, 2, 5}));
}

TEST(CalculationFigures, EveryDeadEndWithoutPressureComesFirst) {
  // Node 3 is reached; nodes 4 and 6 are not, and node 6 comes after a
  // reached dead end in the table.
  const CalcTable table =
      Calculated(NetworkCategory::Medium,
                 {Pipe("1", "2", "100", "100", "сталь", "100", "0,3"), Pipe("2", "3", "10", "100"),
                  Pipe("2", "4", "900", "5000", "сталь", "25"), Pipe("2", "5", "10", "10"),
                  Pipe("5", "6", "900", "5000", "сталь", "25")});
  const CalculationFigures figures(table, SettingsFor(NetworkCategory::Medium));
  const auto deadEnds = figures.DeadEnds();
  std::vector<int> rows;
  std::vector<bool> lowest;
  for (const auto& deadEnd : deadEnds) {
    rows.push_back(deadEnd.row);
    lowest.push_back(deadEnd.lowest);
  }
  // Row 4 is absent because row 5 starts at its end node. Rows 3 and 5 both have no pressure, so
  // both count as lowest and keep their table order; row 2, which still has pressure, follows
  // them.
  EXPECT_EQ(rows, (std::vector<int>{3, 5, 2}));
  EXPECT_EQ(lowest, (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(deadEnds[0].end);
}

TEST(CalculationFigures, DeadEndsThatTieAreAllTheLowest) {
  // Rows 2 and 3 leave node 2 with the same flow, length and pipe, so they end at the same
  // pressure. Row 4 carries half the flow and ends higher.
  const CalcTable table =
      Calculated(NetworkCategory::High,
                 {Pipe("1", "2", "300", "500", "сталь", "50", "0,6"), Pipe("2", "3", "10", "100"),
                  Pipe("2", "4", "10", "100"), Pipe("2", "5", "5", "100")});
  const CalculationFigures figures(table, SettingsFor(NetworkCategory::High));
  std::vector<std::pair<int, bool>> seen;
  for (const auto& deadEnd : figures.DeadEnds()) seen.emplace_back(deadEnd.row, deadEnd.lowest);
  EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{2, true}, {3, true}, {4, false}}));
}

TEST(CalculationFigures, ALongRouteKeepsItsEnds) {
  // 20 is the longest route kept whole and 21 the first that is cut: it keeps rows 1 to 10 and 12
  // to 21 and drops only row 11.
  for (const int length : {20, 21, 1000}) {
    SCOPED_TRACE(length);
    CalcTable table = MakeTable(NetworkCategory::High, {});
    // The row count includes the heading row 0, so one more is needed for rows 1 to length.
    table.SetRowCount(length + 1);
    for (int row = 1; row <= length; ++row) {
      table.SetCell(ColNo, row, std::to_string(row));
      table.SetCell(ColStartNode, row, std::to_string(row));
      // Each row ends where the next one starts, which makes a single chain with its only dead end
      // at the last row.
      table.SetCell(ColEndNode, row, std::to_string(row + 1));
      table.SetCell(ColLength, row, "1");
    }
    const CalculationFigures figures(table, SettingsFor(NetworkCategory::High));
    const auto route = figures.RouteTo(length);
    // The count covers the whole route, including rows left out of both lists.
    EXPECT_EQ(route.segments, length);
    if (length <= 2 * CalculationFigures::kRouteEnds) {
      EXPECT_EQ(static_cast<int>(route.first.size()), length);
      EXPECT_TRUE(route.last.empty());
    } else {
      ASSERT_EQ(route.first.size(), 10u);
      ASSERT_EQ(route.last.size(), 10u);
      EXPECT_EQ(route.first.front(), 1);
      EXPECT_EQ(route.first.back(), 10);
      // For 1000 rows the tail is 991 to 1000, still in the order of flow.
      EXPECT_EQ(route.last.front(), length - 9);
      EXPECT_EQ(route.last.back(), length);
    }
    const auto deadEnds = figures.DeadEnds();
    ASSERT_EQ(deadEnds.size(), 1u);
    // Each row is 1 long, so the sum equals the row count. It would be 20 for the longest route if
    // only the kept ends were added up.
    EXPECT_DOUBLE_EQ(*deadEnds[0].length, length);
  }
}

TEST(CalculationFigures, RowsThatStartNowhereBeginTheirOwnRoute) {
  // Row 2 starts at node 7, which no row ends at; row 3 is its own source.
  const CalcTable table =
      Calculated(NetworkCategory::High, {Pipe("1", "2", "300", "500", "сталь", "50", "0,6"),
                                         Pipe("7", "8", "10", "10", "сталь", "50", "0,5"),
                                         Pipe("9", "9", "10", "10", "сталь", "50", "0,4")});
  const CalculationFigures figures(table, SettingsFor(NetworkCategory::High));
  EXPECT_EQ(figures.Parent(1), CalculationFigures::kFromTieIn);
  EXPECT_EQ(figures.Parent(2), CalculationFigures::kNoSource);
  // Row 3 ends at its own start node but is not its own parent; otherwise a walk up the parents
  // would never leave it.
  EXPECT_EQ(figures.Parent(3), CalculationFigures::kNoSource);
  const auto deadEnds = figures.DeadEnds();
  ASSERT_EQ(deadEnds.size(), 2u);  // node 9 is a start, so row 3 is no dead end
  // Dead ends are ordered by pressure and not by table position, so row 2 comes before row 1.
  EXPECT_EQ(deadEnds[0].row, 2) << "it ends lowest";
  EXPECT_DOUBLE_EQ(*deadEnds[0].start, 0.5);
  EXPECT_EQ(figures.RouteTo(2).first, std::vector<int>{2});
}

TEST(FormatFixed, RoundsToTheAskedDecimalsWithAComma) {
  EXPECT_EQ(FormatFixed(1234.5678, 2), "1234,57");
  EXPECT_EQ(FormatFixed(0.0004, 3), "0,000");
  // The sign goes when rounding leaves only zeros, so no "-0,000" appears.
  EXPECT_EQ(FormatFixed(-0.0004, 3), "0,000");
  EXPECT_EQ(FormatFixed(-1.5, 1), "-1,5");
  // With no decimals the comma is dropped too.
  EXPECT_EQ(FormatFixed(12.6, 0), "13");
}

}  // namespace
}  // namespace gascalc
