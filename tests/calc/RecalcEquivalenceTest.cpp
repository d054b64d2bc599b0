// The product's pass against the rule worded row by row (a propagation after
// every calculated row), on random tables that hold everything a table can:
// incomplete rows, blank markers, markers as start and end pressures, nodes in
// any order, rows that fail.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "CalcError.h"
#include "CalcTable.h"
#include "LiteralReference.h"

namespace gascalc {
namespace {

class RandomTables {
 public:
  // With switchMethods, a change of the category or the noise check box may
  // come with a change of the method or the gas.
  explicit RandomTables(unsigned seed, bool switchMethods = false)
      : rng_(seed), switchMethods_(switchMethods) {}

  CalcTable Make(int maxRows) {
    CalcTable table;
    table.ResetToStartUp();
    const int rows = Uniform(1, maxRows);
    table.SetRowCount(rows + 1);
    for (int row = 1; row <= rows; ++row) {
      table.SetCell(ColNo, row, std::to_string(row));
      FillRow(table, row);
    }
    if (Chance(0.1)) table.SetCell(ColEndNode, 1, table.Cell(ColStartNode, 1));
    return table;
  }

  // A few edits between passes, as a user makes them.
  void Edit(CalcTable& table) {
    for (int edits = Uniform(1, 3); edits > 0; --edits) {
      const int row = Uniform(1, table.RowCount() - 1);
      const int col = Uniform(ColStartNode, ColEndPressure);
      table.SetCell(col, row, TextFor(col, row));
    }
  }

  // One step of a user at the window, and whether the window propagates
  // after the pass that follows it. The pass runs after every step.
  bool Step(CalcTable& table, PassSettings& settings) {
    const int row = Uniform(1, table.RowCount() - 1);
    switch (Uniform(0, 9)) {
      case 0:
      case 1:
      case 2: {  // a key typed into a flow or length cell, or backspace
        const int col = Chance(0.5) ? ColFlow : ColLength;
        std::string text(table.Cell(col, row));
        if (Chance(0.3) && !text.empty()) {
          text.pop_back();
        } else {
          text += "0123456789,"[Uniform(0, 10)];
        }
        table.SetCell(col, row, text);
        return false;
      }
      case 3:  // the material cycle, which empties the diameter
        table.SetCell(ColDiameter, row, "");
        table.SetCell(ColMaterial, row, TextFor(ColMaterial, row));
        return true;
      case 4:  // a diameter picked
        table.SetCell(ColDiameter, row, TextFor(ColDiameter, row));
        return false;
      case 5:  // the tie-in pressure
        table.SetCell(ColStartPressure, 1, TextFor(ColStartPressure, 1));
        return true;
      case 6:  // the category or the noise check box
        settings.category = Category();
        settings.params.FollowCategory(settings.category);
        settings.noise = Chance(0.5);
        if (switchMethods_) SwitchMethod(settings);
        return true;
      case 7:  // a start node picked
        table.SetCell(ColStartNode, row, std::to_string(Uniform(1, row)));
        table.SetCell(ColEndNode, row, std::to_string(row + 1));
        return true;
      case 8:  // the row a paint grows
        table.SetCell(ColEndPressure, table.RowCount() - 1, "0,1");
        table.GrowTable();
        return false;
      default:  // any other cell, as a file or a bug might leave it
        Edit(table);
        return true;
    }
  }

  NetworkCategory Category() { return CategoryFromIndex(Uniform(-1, 2)); }

  void SwitchMethod(PassSettings& settings) {
    if (Chance(0.3)) {
      settings.method =
          settings.method == CalcMethod::Program ? CalcMethod::Refined : CalcMethod::Program;
    }
    if (Chance(0.2)) settings.gas.viscosity = Chance(0.5) ? 14.3 : 11.5;
  }
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

 private:
  template <std::size_t N>
  std::string Pick(const char* const (&texts)[N]) {
    return texts[Uniform(0, static_cast<int>(N) - 1)];
  }

  void FillRow(CalcTable& table, int row) {
    for (int col = ColStartNode; col <= ColEndPressure; ++col) {
      table.SetCell(col, row, TextFor(col, row));
    }
    // Mostly a tree in table order, as the start-node picker builds it.
    if (Chance(0.75)) {
      table.SetCell(ColStartNode, row, std::to_string(Uniform(1, row)));
      table.SetCell(ColEndNode, row, std::to_string(row + 1));
    }
  }

  std::string TextFor(int col, int row) {
    static const char* const kNodes[] = {"1", "2", "3",  "4",  "5",          "6", "",
                                         " ", "0", "01", "7 ", "1000000000", "99"};
    static const char* const kFlows[] = {"100", "300", "50", "10", "1", "706,6",
                                         "2,5", "40",  "",   " ",  "0"};
    static const char* const kLengths[] = {"500", "100", "1000", "13", "0,0", "2000", "", " ", "0"};
    static const char* const kMaterials[] = {"полиэтилен", "сталь", "б/у сталь", "Сталь", "", " "};
    static const char* const kDiameters[] = {"50", "100", "25", "38,89", "200", "", " ", "0"};
    static const char* const kStarts[] = {"0,6", "0,3",          "0,1", "1,2", "500", "3000",
                                          "0,0", "нет давления", "шум", "",    " ",   "0"};
    static const char* const kEnds[] = {"", " ", "0,57", "нет давления", "шум", "old"};
    static const char* const kBroken[] = {"abc", ",", "0,0", "1.5"};
    switch (col) {
      case ColStartNode:
      case ColEndNode:
        return Pick(kNodes);
      case ColFlow:
        return Chance(0.02) ? Pick(kBroken) : Pick(kFlows);
      case ColLength:
        return Chance(0.01) ? "x" : Pick(kLengths);
      case ColMaterial:
        return Pick(kMaterials);
      case ColDiameter:
        return Chance(0.02) ? Pick(kBroken) : Pick(kDiameters);
      case ColStartPressure:
        return Chance(0.01) ? "?" : Pick(kStarts);
      default:
        return row % 2 ? Pick(kEnds) : "";
    }
  }

  std::mt19937 rng_;
  bool switchMethods_;
};

struct Outcome {
  std::optional<std::string> error;
  int row = 0;
  int col = 0;
};

template <typename Pass>
Outcome RunPass(Pass pass) {
  try {
    pass();
    return {};
  } catch (const CalcError& error) {
    return {error.what(), error.Row(), error.Col()};
  }
}

void ExpectSameTexts(const CalcTable& actual, const CalcTable& expected, const std::string& where) {
  ASSERT_EQ(actual.RowCount(), expected.RowCount()) << where;
  for (int row = 0; row < expected.RowCount(); ++row) {
    for (int col = 0; col < ColCount; ++col) {
      ASSERT_EQ(actual.Cell(col, row), expected.Cell(col, row))
          << where << ", row " << row << ", column " << col;
    }
  }
}

void CheckWholePasses(unsigned seed, CalcMethod method) {
  RandomTables random(seed);
  int failures = 0;
  int calculatedRows = 0;
  for (int trial = 0; trial < 4000; ++trial) {
    CalcTable product = random.Make(trial % 10 == 0 ? 60 : 14);
    CalcTable reference = product;
    PassSettings settings;
    settings.method = method;
    if (random.Chance(0.5)) settings.params.Law = PressureLaw::Linear;  // the law last in force
    for (int pass = 0; pass < 3; ++pass) {
      settings.category = random.Category();
      settings.params.FollowCategory(settings.category);
      settings.noise = random.Chance(0.5);
      const std::string where = "trial " + std::to_string(trial) + ", pass " + std::to_string(pass);

      const Outcome got = RunPass([&] { product.RecalcTable(settings); });
      const Outcome want = RunPass([&] { reference::RecalcTable(reference, settings); });
      ASSERT_EQ(got.error, want.error) << where;
      ASSERT_EQ(got.row, want.row) << where;
      ASSERT_EQ(got.col, want.col) << where;
      ExpectSameTexts(product, reference, where);
      if (::testing::Test::HasFatalFailure()) return;
      if (got.error) {
        ++failures;
      } else {
        // The callers that propagate once more after the pass.
        product.PropagatePressures();
        reference::PropagatePressures(reference);
        ExpectSameTexts(product, reference, where + ", propagated");
        if (::testing::Test::HasFatalFailure()) return;
      }
      for (int row = 1; row < product.RowCount(); ++row) {
        calculatedRows += !product.Cell(ColEndPressure, row).empty();
      }
      random.Edit(product);
      reference = product;
    }
  }
  // The tables must really exercise both outcomes.
  EXPECT_GT(failures, 500);
  EXPECT_GT(calculatedRows, 10000);
}

TEST(RecalcEquivalence, MatchesTheRowByRowRuleOnRandomTables) {
  CheckWholePasses(20261216, CalcMethod::Program);
}

// The refined method carries each row's unrounded end pressure to the rows
// downstream; the rule carries it with the text that the propagation copies.
TEST(RecalcEquivalence, RefinedMethodMatchesTheRowByRowRuleOnRandomTables) {
  CheckWholePasses(20261217, CalcMethod::Refined);
}

// The window's table remembers results between passes: after every step
// of a long session (keys, picks, growth, category and noise, loads) each
// cell must be what the row-by-row rule gives.
void CheckRememberedSessions(unsigned seed, CalcMethod method) {
  RandomTables random(seed, method == CalcMethod::Refined);
  for (int session = 0; session < 300; ++session) {
    CalcTable product = random.Make(session % 10 == 0 ? 60 : 14);
    product.RememberResults();
    PassSettings settings;
    settings.method = method;
    settings.category = random.Category();
    settings.params.FollowCategory(settings.category);
    for (int step = 0; step < 60; ++step) {
      const std::string where =
          "session " + std::to_string(session) + ", step " + std::to_string(step);
      bool propagate = random.Step(product, settings);
      if (random.Chance(0.02)) {  // a file loaded in its place
        product = random.Make(14);
        product.RememberResults();
        propagate = true;
      }
      CalcTable reference = product;
      const Outcome got = RunPass([&] { product.RecalcTable(settings); });
      const Outcome want = RunPass([&] { reference::RecalcTable(reference, settings); });
      ASSERT_EQ(got.error, want.error) << where;
      ASSERT_EQ(got.row, want.row) << where;
      ExpectSameTexts(product, reference, where);
      if (::testing::Test::HasFatalFailure()) return;
      if (propagate && !got.error) {
        product.PropagatePressures();
        reference::PropagatePressures(reference);
        ExpectSameTexts(product, reference, where + ", propagated");
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
  }
}

TEST(RecalcEquivalence, RememberedResultsMatchTheRuleAfterEveryStep) {
  CheckRememberedSessions(1612, CalcMethod::Program);
}

// The same under the refined method, switching methods and gases now and
// then: a remembered result and a resumed pass must start each row from the
// unrounded pressure a whole pass would carry to it.
TEST(RecalcEquivalence, RefinedRememberedResultsMatchTheRuleAfterEveryStep) {
  CheckRememberedSessions(1613, CalcMethod::Refined);
}

}  // namespace
}  // namespace gascalc
