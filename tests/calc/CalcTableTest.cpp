#include "CalcTable.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "CalcError.h"
#include "LiteralReference.h"
#include "TableRows.h"

namespace gascalc {
namespace {

using testing::MakeTable;
using testing::RowTexts;

// A steel row of 300 m³/h over 500 m in a 50 mm pipe; from 0,6 MPa it ends at
// 0,57, from 0,57 at 0,54.
RowTexts Pipe(std::string from, std::string to, std::string start = "", std::string end = "") {
  return {std::move(from),  std::move(to), "300", "500", "сталь", "50",
          std::move(start), std::move(end)};
}

const CalcParams kQuadratic{};
const PassSettings kHighQuietly{
    .params = kQuadratic, .category = NetworkCategory::High, .noise = false};

void Recalc(CalcTable& table, bool noise = false) {
  table.RecalcTable({.params = kQuadratic, .category = NetworkCategory::High, .noise = noise});
}

std::string Column(const CalcTable& table, int col) {
  std::string texts;
  for (int row = 1; row < table.RowCount(); ++row)
    texts += (row > 1 ? "|" : "") + std::string(table.Cell(col, row));
  return texts;
}

TEST(CalcTable, ResetToStartUpGivesTheStartUpTable) {
  CalcTable table = MakeTable({Pipe("1", "2", "0,6", "0,57"), Pipe("5", "3", "x", "y")});
  table.SetCategoryHeaders(NetworkCategory::High);
  table.SetCell(ColNo, 1, "7");
  table.SetCell(ColStartNode, 1, "4");
  table.ResetToStartUp();
  // Rows below row 1 stay until the clear that ends every reset.
  EXPECT_EQ(table.RowCount(), 3);
  EXPECT_EQ(table.Cell(ColStartNode, 2), "5");
  EXPECT_EQ(table.Cell(ColNo, 1), "1");
  EXPECT_EQ(table.Cell(ColStartNode, 1), "1");
  EXPECT_EQ(table.NodeCounter(), 2);
  table.ClearTable();
  const char* headers[] = {"№",         "№ н.уч.", "№ к.уч.", "Q,м3/ч", "L,м",
                           "Мат.трубы", "Dy,мм",   "Pн,Па",   "Pк,Па"};
  for (int col = 0; col < ColCount; ++col) EXPECT_EQ(table.Cell(col, 0), headers[col]) << col;
  ASSERT_EQ(table.RowCount(), 2);
  EXPECT_EQ(table.Cell(ColNo, 1), "1");
  EXPECT_EQ(table.Cell(ColStartNode, 1), "1");
  EXPECT_EQ(table.Cell(ColEndNode, 1), "2");
  for (int col = ColFlow; col < ColCount; ++col) EXPECT_EQ(table.Cell(col, 1), "") << col;
  EXPECT_EQ(table.NodeCounter(), 2);
}

TEST(CalcTable, CategoryHeaders) {
  struct Case {
    NetworkCategory category;
    const char* start;
    const char* end;
  };
  const Case cases[] = {{NetworkCategory::High, "Pн, МПа", "Pк, МПа"},
                        {NetworkCategory::Medium, "Pн, МПа", "Pк, МПа"},
                        {NetworkCategory::Low, "Pн, Па", "Pк, Па"},
                        {NetworkCategory::None, "Pн,Па", "Pк,Па"}};
  CalcTable table;
  for (const auto& c : cases) {
    table.SetCategoryHeaders(c.category);
    EXPECT_EQ(table.Cell(ColStartPressure, 0), c.start);
    EXPECT_EQ(table.Cell(ColEndPressure, 0), c.end);
  }
}

TEST(CalcTable, ClearTableOnTwentyRows) {
  CalcTable table;
  table.ResetToStartUp();
  table.SetCategoryHeaders(NetworkCategory::Low);
  table.SetRowCount(21);
  for (int row = 1; row <= 20; ++row) {
    for (int col = 0; col < ColCount; ++col) table.SetCell(col, row, "x");
  }
  table.SetNodeCounter(21);

  table.ClearTable();

  ASSERT_EQ(table.RowCount(), 2);
  EXPECT_EQ(table.NodeCounter(), 2);
  EXPECT_EQ(table.Cell(ColStartPressure, 0), "Pн, Па") << "the header row is not touched";
  EXPECT_EQ(table.Cell(ColNo, 1), "1");
  EXPECT_EQ(table.Cell(ColStartNode, 1), "1");
  EXPECT_EQ(table.Cell(ColEndNode, 1), "2");
  for (int col = ColFlow; col < ColCount; ++col) EXPECT_EQ(table.Cell(col, 1), "") << col;

  // The next row appended is row 2, with nothing left of the old row 2.
  table.SetCell(ColEndPressure, 1, "0,50");
  ASSERT_TRUE(table.GrowTable());
  EXPECT_EQ(table.Cell(ColNo, 2), "2");
  for (int col = 1; col < ColCount; ++col) EXPECT_EQ(table.Cell(col, 2), "") << col;
  EXPECT_EQ(table.NodeCounter(), 3);
}

TEST(CalcTable, RowCompleteness) {
  struct Case {
    const char* text;
    bool value;
  };
  const Case cases[] = {{"", false},  {" ", false}, {"0", false},           {"0,0", true},
                        {",", true},  {"0,", true}, {"нет давления", true}, {"шум", true},
                        {"  ", true}, {"00", true}};
  for (const auto& c : cases) {
    for (int col = ColStartNode; col <= ColStartPressure; ++col) {
      CalcTable table = MakeTable({Pipe("1", "2", "0,6")});
      table.SetCell(col, 1, c.text);
      EXPECT_EQ(table.IsRowComplete(1), c.value) << "«" << c.text << "» in column " << col;
    }
  }
  CalcTable table = MakeTable({Pipe("1", "2", "0,6", "")});
  EXPECT_TRUE(table.IsRowComplete(1)) << "the end pressure plays no part";
}

TEST(RecalcTable, FreshTableCalculatesNothingAndDoesNotGrow) {
  CalcTable table;
  table.ResetToStartUp();
  table.SetCell(ColEndPressure, 1, "stale");
  Recalc(table);
  EXPECT_EQ(table.Cell(ColEndPressure, 1), "");
  EXPECT_FALSE(table.GrowTable());
  EXPECT_EQ(table.RowCount(), 2);
}

TEST(RecalcTable, OnePassCalculatesTheWholeTree) {
  // Row 2 continues row 1; row 3 branches off at the tie-in point.
  CalcTable table = MakeTable({Pipe("1", "2", "0,6"), Pipe("2", "3", "0,3"), Pipe("1", "4", "")});
  Recalc(table);
  EXPECT_EQ(Column(table, ColStartPressure), "0,6|0,57|0,6");
  EXPECT_EQ(Column(table, ColEndPressure), "0,57|0,54|0,57");
}

TEST(RecalcTable, ZeroTieInLeavesRowOneIncomplete) {
  CalcTable table = MakeTable({Pipe("1", "2", "0", "0,57"), Pipe("2", "3", "0,57", "0,54")});
  Recalc(table);
  EXPECT_EQ(Column(table, ColEndPressure), "|0,54") << "row 2 still has its old start";
}

TEST(RecalcTable, MarkersTravelDownstreamAndAreCalculatedFrom) {
  CalcTable table =
      MakeTable({Pipe("1", "2", "0,3"), Pipe("2", "3", "0,1"), Pipe("3", "4", "0,1")});
  table.SetCell(ColFlow, 1, "706,6");  // faster than 25 m/s in a 100 mm pipe
  table.SetCell(ColDiameter, 1, "100");
  table.SetCell(ColFlow, 2, "100");  // 14 m/s: quiet
  table.SetCell(ColFlow, 3, "100");
  Recalc(table, /*noise=*/true);
  EXPECT_EQ(Column(table, ColEndPressure), "шум|нет давления|нет давления");
  EXPECT_EQ(Column(table, ColStartPressure), "0,3|шум|нет давления");
}

TEST(PropagatePressures, Rules) {
  struct Case {
    const char* what;
    std::initializer_list<RowTexts> rows;
    const char* startsAfter;
  };
  const Case cases[] = {
      {"row 1 start goes to every row that starts where row 1 starts",
       {Pipe("1", "2", "0,6", "0,57"), Pipe("1", "3", "x"), Pipe("7", "8", "y")},
       "0,6|0,6|y"},
      {"rule 2 wins over a row that ends at row 1's start node",
       {Pipe("1", "2", "0,6", "0,57"), Pipe("2", "1", "a", "0,11"), Pipe("1", "4", "b")},
       "0,6|0,57|0,6"},
      {"only rows above: a later row's end is not looked at",
       {Pipe("1", "2", "0,6", "0,57"), Pipe("5", "3", "kept"), Pipe("2", "5", "c", "0,40")},
       "0,6|kept|0,57"},
      {"of several rows ending at the node, the last one above wins",
       {Pipe("1", "2", "0,6", "0,57"), Pipe("1", "2", "d", "0,40"), Pipe("2", "3", "e")},
       "0,6|0,6|0,40"},
      {"a row that ends where it starts takes its own end pressure",
       {Pipe("1", "2", "0,6", "0,57"), Pipe("3", "3", "f", "0,22")},
       "0,6|0,22"},
      {"row 1 ending where it starts takes its own end, and so do its branches",
       {Pipe("1", "1", "0,6", "0,57"), Pipe("1", "3", "g")},
       "0,57|0,57"},
      {"texts are copied as they are: markers, blanks and empty texts",
       {Pipe("1", "2", "0,6", "шум"), Pipe("2", "3", "h", " "), Pipe("3", "4", "i", ""),
        Pipe("4", "5", "j")},
       "0,6|шум| |"},
      {"empty nodes match empty nodes",
       {Pipe("1", "2", "0,6", "0,57"), Pipe("", "", "k", "0,33"), Pipe("", "", "l", "")},
       "0,6|0,33|"},
  };
  for (const auto& c : cases) {
    CalcTable table = MakeTable(c.rows);
    table.PropagatePressures();
    EXPECT_EQ(Column(table, ColStartPressure), c.startsAfter) << c.what;
  }
}

// A propagation goes over only the rows that a change since the last one may
// have touched; a row added since, a source's end and row 1's start count.
TEST(PropagatePressures, AgainAfterChangesFarDown) {
  CalcTable table = MakeTable({Pipe("", "2", "0,6", "0,57"), Pipe("2", "3", "a", "0,40"),
                               Pipe("3", "4", "b"), Pipe("1", "5", "c")});
  table.PropagatePressures();
  ASSERT_EQ(Column(table, ColStartPressure), "0,6|0,57|0,40|c");
  table.SetRowCount(table.RowCount() + 1);  // its empty start node is row 1's
  table.PropagatePressures();
  EXPECT_EQ(Column(table, ColStartPressure), "0,6|0,57|0,40|c|0,6");
  table.SetCell(ColEndPressure, 2, "0,39");
  table.PropagatePressures();
  EXPECT_EQ(Column(table, ColStartPressure), "0,6|0,57|0,39|c|0,6");
  table.SetCell(ColStartPressure, 1, "0,5");
  table.PropagatePressures();
  EXPECT_EQ(Column(table, ColStartPressure), "0,5|0,57|0,39|c|0,5");
  table.SetCell(ColEndNode, 1, "1");  // row 4 now continues row 1
  table.PropagatePressures();
  EXPECT_EQ(Column(table, ColStartPressure), "0,5|0,57|0,39|0,57|0,5");
  // Rows gone and others, empty, in their places.
  table.SetRowCount(table.RowCount() - 2);
  table.SetRowCount(table.RowCount() + 2);
  table.PropagatePressures();
  EXPECT_EQ(Column(table, ColStartPressure), "0,5|0,57|0,39|0,5|0,5");
}

TEST(RecalcTable, StaleDownstreamRowIsEmptiedOverTwoPasses) {
  CalcTable table = MakeTable({Pipe("1", "2", "0,6"), Pipe("2", "3")});
  Recalc(table);
  ASSERT_EQ(Column(table, ColEndPressure), "0,57|0,54");

  table.SetCell(ColLength, 1, "");
  Recalc(table);
  // Row 2 was still complete when the pass reached it and was calculated from
  // its old start; nothing propagated row 1's empty end until then.
  EXPECT_EQ(Column(table, ColEndPressure), "|0,54");
  EXPECT_EQ(Column(table, ColStartPressure), "0,6|");

  Recalc(table);
  EXPECT_EQ(Column(table, ColEndPressure), "|");
}

TEST(RecalcTable, IncompleteRowIsEmptiedInTheSamePassWhenAnotherRowCalculatesFirst) {
  CalcTable table = MakeTable({Pipe("1", "2", "0,6"), Pipe("1", "3"), Pipe("2", "4")});
  Recalc(table);
  ASSERT_EQ(Column(table, ColEndPressure), "0,57|0,57|0,54");

  table.SetCell(ColLength, 1, "");
  Recalc(table);
  EXPECT_EQ(Column(table, ColEndPressure), "|0,57|");
  EXPECT_EQ(Column(table, ColStartPressure), "0,6|0,6|");
}

TEST(RecalcTable, FailureKeepsWhatWasWrittenAbove) {
  CalcTable table = MakeTable({Pipe("1", "2", "0,6", "old"), Pipe("2", "3", "", "old"),
                               Pipe("3", "4", "0,5", "old"), Pipe("1", "5", "", "old")});
  table.SetCell(ColFlow, 2, "abc");
  try {
    Recalc(table);
    FAIL() << "no error";
  } catch (const CalcError& error) {
    EXPECT_EQ(error.Row(), 2);
    EXPECT_EQ(error.Col(), ColFlow);
    EXPECT_NE(std::string(error.what()).find("«abc»"), std::string::npos) << error.what();
  }
  EXPECT_EQ(Column(table, ColEndPressure), "0,57|old|old|old");
  // The propagation after row 1 reached every row, the ones below the failure too.
  EXPECT_EQ(Column(table, ColStartPressure), "0,6|0,57|old|0,6");
}

TEST(GrowTable, AppendsOneRowPerResultInTheLastRow) {
  struct Case {
    const char* lastEnd;
    bool grows;
  };
  for (const Case& c :
       {Case{"", false}, Case{" ", true}, Case{"0,57", true}, Case{"нет давления", true}}) {
    CalcTable table = MakeTable({Pipe("1", "2", "0,6", "0,57"), Pipe("2", "3", "", c.lastEnd)});
    table.SetNodeCounter(3);
    EXPECT_EQ(table.GrowTable(), c.grows) << "«" << c.lastEnd << "»";
    EXPECT_FALSE(table.GrowTable()) << "the new last row has no end pressure yet";
    EXPECT_EQ(table.RowCount(), c.grows ? 4 : 3);
    EXPECT_EQ(table.NodeCounter(), c.grows ? 4 : 3);
    if (c.grows) {
      EXPECT_EQ(table.Cell(ColNo, 3), "3");
      for (int col = 1; col < ColCount; ++col) EXPECT_EQ(table.Cell(col, 3), "");
    }
  }
}

TEST(SetStartNode, PicksTheNodeNumbersTheEndAndRecalculates) {
  CalcTable table = MakeTable({Pipe("1", "2", "0,6"), Pipe("1", "3"), Pipe("", "")});
  table.SetStartNode(3, "2", kHighQuietly);
  EXPECT_EQ(table.Cell(ColStartNode, 3), "2");
  EXPECT_EQ(table.Cell(ColEndNode, 3), "4");
  EXPECT_EQ(Column(table, ColStartPressure), "0,6|0,6|0,57");
  EXPECT_EQ(Column(table, ColEndPressure), "0,57|0,57|0,54");
}

TEST(SetStartNode, RefusesARowNumberThatIsNoRowNumberAndChangesNothing) {
  for (const char* number : {"два", "", "-1", "1000000", "9223372036854775807"}) {
    CalcTable table = MakeTable({Pipe("1", "2", "0,6"), Pipe("", "")});
    table.SetCell(ColNo, 2, number);
    EXPECT_THROW(table.SetStartNode(2, "2", kHighQuietly), CalcError) << number;
    EXPECT_EQ(table.Cell(ColStartNode, 2), "");
    EXPECT_EQ(table.Cell(ColEndNode, 2), "");
    EXPECT_EQ(table.Cell(ColEndPressure, 1), "");
  }
}

TEST(GrowTable, StopsAtTheLargestTableAFileHolds) {
  CalcTable table;
  table.SetRowCount(MaxRowCount - 1);
  table.SetCell(ColEndPressure, MaxRowCount - 2, " ");
  EXPECT_TRUE(table.GrowTable());
  EXPECT_EQ(table.RowCount(), MaxRowCount);
  table.SetCell(ColEndPressure, MaxRowCount - 1, "0,57");
  EXPECT_FALSE(table.GrowTable());
  EXPECT_EQ(table.RowCount(), MaxRowCount);
}

// The views are told of the rows whose texts changed, and only of those.
TEST(CalcTable, ReportsTheRowsItsTextsChangedIn) {
  // Rows 1 and 2 in a chain, rows 3 and 4 a second chain from the tie-in point.
  CalcTable table =
      MakeTable({Pipe("1", "2", "0,6"), Pipe("2", "3"), Pipe("1", "4"), Pipe("4", "5")});
  Recalc(table);
  table.TakeChangedRows();

  table.SetCell(ColFlow, 3, "300");  // the same text
  Recalc(table);
  EXPECT_TRUE(table.TakeChangedRows().Empty())
      << "a pass that writes what is there changes nothing";

  table.SetCell(ColLength, 3, "1000");
  Recalc(table);
  CalcTable::RowRange changed = table.TakeChangedRows();
  EXPECT_EQ(changed.first, 3);
  EXPECT_EQ(changed.last, 4) << "row 4 starts where row 3 ends";
  EXPECT_TRUE(table.TakeChangedRows().Empty()) << "taken once";

  table.SetCategoryHeaders(NetworkCategory::Low);
  changed = table.TakeChangedRows();
  EXPECT_EQ(changed.first, 0);
  EXPECT_EQ(changed.last, 0);

  ASSERT_TRUE(table.GrowTable());
  changed = table.TakeChangedRows();
  EXPECT_EQ(changed.first, 5);
  EXPECT_EQ(changed.last, 5);
}

// A remembered result holds only while every cell its row's calculation
// reads is as it was: a change in any of them gives the row its fresh result.
TEST(RememberResults, EveryInputOfARowCalculatesItAgain) {
  struct Case {
    int col;
    const char* text;
  };
  const Case cases[] = {
      {ColFlow, "150"},     {ColLength, "50"},         {ColMaterial, "полиэтилен"},
      {ColDiameter, "100"}, {ColStartPressure, "0,3"}, {ColStartNode, "1"},
      {ColEndNode, "7"},    {ColEndPressure, "старое"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col);
    CalcTable table = MakeTable({Pipe("1", "2", "0,6"), Pipe("2", "3"), Pipe("3", "4")});
    table.RememberResults();
    Recalc(table);
    table.SetCell(c.col, 2, c.text);
    CalcTable fresh = table;  // its copy of the memory goes with a reset
    Recalc(table);
    reference::RecalcTable(fresh, kHighQuietly);
    EXPECT_EQ(Column(table, ColEndPressure), Column(fresh, ColEndPressure));
    EXPECT_EQ(Column(table, ColStartPressure), Column(fresh, ColStartPressure));
  }
}

// The text store moves what the cells hold to a fresh arena from time to
// time to give memory back; every text, and every remembered result, must
// come through as it was.
TEST(CalcTable, TextsComeThroughTheStoreGivingMemoryBack) {
  constexpr int kRows = 40;
  CalcTable table;
  table.ResetToStartUp();
  table.SetRowCount(kRows + 1);
  table.RememberResults();
  std::vector<std::string> materials(kRows + 1);
  PassSettings low{.params = {}, .category = NetworkCategory::Low, .noise = false};
  low.params.FollowCategory(NetworkCategory::Low);
  for (int row = 1; row <= kRows; ++row) {
    table.SetCell(ColNo, row, std::to_string(row));
    table.SetCell(ColStartNode, row, std::to_string(row));
    table.SetCell(ColEndNode, row, std::to_string(row + 1));
    table.SetCell(ColFlow, row, "5");
    table.SetCell(ColLength, row, "100");
    table.SetCell(ColDiameter, row, "50");
  }
  const std::size_t startCapacity = table.TextCapacity();
  std::size_t highest = 0;
  for (int edit = 0; edit < 300'000; ++edit) {
    const int row = 1 + edit % kRows;
    // Never the same text twice, too long for a cell and never a material.
    materials[row] = "материал №" + std::to_string(edit);
    table.SetCell(ColMaterial, row, materials[row]);
    if (edit % 5000 == 0) {
      // Long start pressures give long results, which the memory keeps.
      table.SetCell(ColStartPressure, 1, "1000000," + std::to_string(edit));
      CalcTable reference = table;
      table.RecalcTable(low);
      reference::RecalcTable(reference, low);
      ASSERT_EQ(Column(table, ColEndPressure), Column(reference, ColEndPressure)) << edit;
    }
    highest = std::max(highest, table.TextCapacity());
  }
  EXPECT_GT(highest, startCapacity) << "the store must have been full enough to tidy";
  EXPECT_LT(table.TextCapacity(), highest) << "and must have given memory back";
  for (int row = 1; row <= kRows; ++row) EXPECT_EQ(table.Cell(ColMaterial, row), materials[row]);
  EXPECT_EQ(table.Cell(ColStartPressure, 1), "1000000,295000");
}

// A new calculation keeps nothing of the texts of the last one.
TEST(CalcTable, ClearTableGivesTheTextsMemoryBack) {
  CalcTable cleared;
  cleared.ResetToStartUp();
  cleared.ClearTable();
  CalcTable table;
  table.ResetToStartUp();
  table.SetRowCount(100'001);
  for (int row = 1; row < table.RowCount(); ++row) {
    table.SetCell(ColMaterial, row, "материал трубы №" + std::to_string(row));
  }
  ASSERT_GT(table.TextCapacity(), 1'000'000u);
  table.ClearTable();
  EXPECT_EQ(table.TextCapacity(), cleared.TextCapacity());
}

// Row 2 amplifies the pressure it starts from: from row 1's unrounded end it
// ends at 0,1383, from the text "0,2489" at 0,1382. A longer row 1 that
// still reads "0,2489" ends lower. The window's table must start row 2 from
// the same unrounded pressure a whole pass does, whichever rows it takes from
// its memory.
TEST(RememberResults, RefinedPassCarriesTheUnroundedEndDownstream) {
  const PassSettings refined{.params = kQuadratic,
                             .category = NetworkCategory::High,
                             .noise = false,
                             .method = CalcMethod::Refined,
                             .gas = {}};
  const RowTexts row2 = {"2", "3", "300", "850", "сталь", "50", "", ""};
  ASSERT_EQ(CalcSegment({"50", "300", "850", "0,2489", "сталь"}, refined, 2), "0,1382");
  for (const bool remembering : {false, true}) {
    CalcTable table = MakeTable({Pipe("1", "2", "0,3"), row2});
    if (remembering) table.RememberResults();
    table.RecalcTable(refined);
    EXPECT_EQ(Column(table, ColEndPressure), "0,2489|0,1383") << remembering;
    table.SetCell(ColLength, 1, "500,2");
    table.RecalcTable(refined);
    EXPECT_EQ(Column(table, ColEndPressure), "0,2489|0,1382") << remembering;
    table.SetCell(ColLength, 1, "500");
    table.RecalcTable(refined);
    // Keys typed into row 2: the pass resumes there.
    for (const char* length : {"85", "850"}) {
      table.SetCell(ColLength, 2, length);
      table.RecalcTable(refined);
    }
    EXPECT_EQ(Column(table, ColEndPressure), "0,2489|0,1383") << remembering;
    table.PropagatePressures();
    EXPECT_EQ(Column(table, ColStartPressure), "0,3|0,2489") << remembering;
  }
}

// A row that ends where it starts takes its own end text, which no pressure
// of the pass behind it stands for, whatever the last pass found there.
TEST(CalcTable, RefinedRowThatIsItsOwnSourceStartsFromItsText) {
  const PassSettings refined{.params = kQuadratic,
                             .category = NetworkCategory::High,
                             .noise = false,
                             .method = CalcMethod::Refined,
                             .gas = {}};
  CalcTable table =
      MakeTable({Pipe("1", "2", "0,3"), {"2", "2", "300", "850", "сталь", "50", "", "0,2"}});
  table.RecalcTable(refined);
  const std::string first(table.Cell(ColEndPressure, 2));
  EXPECT_EQ(first, CalcSegment({"50", "300", "850", "0,2", "сталь"}, refined, 2));
  table.SetCell(ColEndPressure, 2, "0,25");
  table.RecalcTable(refined);
  EXPECT_EQ(table.Cell(ColEndPressure, 2),
            CalcSegment({"50", "300", "850", "0,25", "сталь"}, refined, 2));
  EXPECT_NE(table.Cell(ColEndPressure, 2), first);
}

}  // namespace
}  // namespace gascalc
