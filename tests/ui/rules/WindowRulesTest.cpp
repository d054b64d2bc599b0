// The window's decisions, without a window: key filters, cell colours,
// tie-in limits, the material cycle, the pickers and the sizing arithmetic.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "CellColours.h"
#include "ColumnHints.h"
#include "KeyFilters.h"
#include "MaterialCycle.h"
#include "Pickers.h"
#include "RecoveryTiming.h"
#include "Sizing.h"
#include "TieInLimits.h"

namespace gascalc::ui {
namespace {

// The null character is what a filter returns as its key when the keystroke must not go through,
// so a table row holding it expects the key to be dropped.
constexpr char kRefused = '\0';

// A grid key depends on both the character and the text already in the cell. The full stop is
// turned into a comma before the one-comma rule applies, so '.' on "1," is dropped just as ','
// would be. A zero is dropped only when the text is exactly "0"; on "0," it passes, which lets
// values such as 0,05 be typed.
TEST(KeyFilters, Grid) {
  struct Case {
    const char* name;
    char key;
    // The length that matters is in characters, not bytes: "ш" takes two bytes in UTF-8, yet
    // backspace on it must act as on the single digit "7", not as on "75".
    std::string text;
    char passed;
    // True only for backspace on the last remaining character. The key is then dropped and the
    // filter reports through emptyCell that the cell is to become empty; with no text at all,
    // backspace passes as usual.
    bool emptied;
  };
  const Case cases[] = {
      {"digit", '7', "1", '7', false},
      {"full stop becomes comma", '.', "12", ',', false},
      {"comma", ',', "12", ',', false},
      {"second comma", ',', "1,2", kRefused, false},
      {"second comma as full stop", '.', "1,", kRefused, false},
      {"comma anywhere counts", ',', ",5", kRefused, false},
      {"letter", 'a', "", kRefused, false},
      {"space", ' ', "1", kRefused, false},
      {"minus", '-', "", kRefused, false},
      {"plus", '+', "1", kRefused, false},
      {"other control", '\t', "1", kRefused, false},
      {"enter", kEnter, "12", kEnter, false},
      {"backspace on two", kBackspace, "75", kBackspace, false},
      {"backspace on one", kBackspace, "7", kRefused, true},
      {"backspace on one letter", kBackspace, "ш", kRefused, true},
      {"backspace on empty", kBackspace, "", kBackspace, false},
      {"zero on empty", '0', "", '0', false},
      {"zero on zero", '0', "0", kRefused, false},
      {"zero on comma zero", '0', "0,", '0', false},
      {"five on zero", '5', "0", '5', false},
  };
  for (const Case& c : cases) {
    const FilteredKey result = FilterGridKey(c.key, c.text);
    EXPECT_EQ(result.key, c.passed) << c.name;
    EXPECT_EQ(result.emptyCell, c.emptied) << c.name;
  }
}

// The edit shares the comma and character rules with the grid but not its two special cases: a
// second zero passes, and backspace on one character passes as a plain key. That is why emptyCell
// must stay false for every row here.
TEST(KeyFilters, TieInEdit) {
  struct Case {
    const char* name;
    char key;
    std::string text;
    char passed;
  };
  const Case cases[] = {
      {"full stop", '.', "1", ','},
      {"second comma", ',', "0,3", kRefused},
      {"letter", 'x', "", kRefused},
      {"space", ' ', "", kRefused},
      {"minus", '-', "", kRefused},
      {"zero on zero passes", '0', "0", '0'},
      {"backspace on one passes", kBackspace, "5", kBackspace},
  };
  for (const Case& c : cases) {
    const FilteredKey result = FilterEditKey(c.key, c.text);
    EXPECT_EQ(result.key, c.passed) << c.name;
    EXPECT_FALSE(result.emptyCell) << c.name;
  }
}

// The current cell is decided first: column 8 when empty is red, but yellow once it is current.
// After that only an empty string or exactly one blank counts as unfilled, and columns 7 and 8
// react to the empty string alone. Two blanks already count as text.
TEST(CellColours, ByTextColumnAndCurrentCell) {
  for (int col = 0; col <= 6; ++col) {
    EXPECT_EQ(CellColour("", col, false), CellFill::Silver) << "empty in " << col;
    EXPECT_EQ(CellColour(" ", col, false), CellFill::Silver) << "blank in " << col;
  }
  for (int col = 7; col <= 8; ++col) {
    EXPECT_EQ(CellColour("", col, false), CellFill::Red) << "empty in " << col;
    EXPECT_EQ(CellColour(" ", col, false), CellFill::None) << "blank in " << col;
  }
  EXPECT_EQ(CellColour("0,57", 8, false), CellFill::None) << "text";
  EXPECT_EQ(CellColour("  ", 3, false), CellFill::None) << "two blanks";
  EXPECT_EQ(CellColour("", 8, true), CellFill::Yellow) << "current empty result";
  EXPECT_EQ(CellColour("12", 3, true), CellFill::Yellow) << "current with text";
}

// A value equal to the limit is accepted, so the cases sit on each limit and just past it. Medium
// has two thresholds: 0.3 is accepted, 0.30001 to 1.2 is flagged with the edit still cream, and
// 1.21 is flagged and turns silver. Without a category even 1e9 is not flagged and the colour is
// left alone.
TEST(TieInLimits, InclusiveLimitsByCategory) {
  using enum NetworkCategory;
  struct Case {
    NetworkCategory category;
    double value;
    TieInVerdict verdict;
  };
  const TieInVerdict accepted{false, EditColour::Cream};
  const TieInVerdict overLimit{true, EditColour::Silver};
  const TieInVerdict overMedium{true, EditColour::Cream};  // the edit keeps cream
  // One case a line.
  // clang-format off
  const Case cases[] = {
      {High, 0, accepted},
      {High, 1.2, accepted},
      {High, 1.2000001, overLimit},
      {High, 5000, overLimit},
      {Medium, 0.3, accepted},
      {Medium, 0.30001, overMedium},
      {Medium, 1.2, overMedium},
      {Medium, 1.21, overLimit},
      {Low, 5000, accepted},
      {Low, 5000.01, overLimit},
      {Low, 1.5, accepted},
      {None, 1e9, TieInVerdict{false, EditColour::Keep}},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(CheckTieIn(c.category, c.value), c.verdict)
        << "category " << static_cast<int>(c.category) << ", value " << c.value;
  }
}

// High and Medium share the same column hints in MPa and differ only in the category hint, while
// Low switches the columns to Pa. With no category the pressure hints are empty strings.
TEST(ColumnHints, PressureColumnsAndTheCategoryByCategory) {
  using enum NetworkCategory;
  struct Case {
    NetworkCategory category;
    std::string_view start;
    std::string_view end;
    std::string_view chosen;
  };
  const Case cases[] = {
      {High, "Давление газа в начале участка Рн, МПа", "Давление газа в конце участка Рк, МПа",
       "Давление газа в газопроводе выс. давления 1-ой категории P=0,6-1,2 МПа, 2-ой категории "
       "Р=0,3-0,6 МПа"},
      {Medium, "Давление газа в начале участка Рн, МПа", "Давление газа в конце участка Рк, МПа",
       "Давление газа в газопроводе среднего давления Р=0,005-0,3 МПа"},
      {Low, "Давление газа в начале участка Рн, Па", "Давление газа в конце участка Рк, Па",
       "Давление газа в газопроводе низкого давления до Р=0,005 МПа"},
      {None, "", "", ""},
  };
  for (const Case& c : cases) {
    // The expectations below carry no message of their own, so the trace adds the category's
    // number to any failure.
    SCOPED_TRACE(static_cast<int>(c.category));
    EXPECT_EQ(ColumnHint(ColStartPressure, c.category), c.start);
    EXPECT_EQ(ColumnHint(ColEndPressure, c.category), c.end);
    EXPECT_EQ(CategoryHint(c.category), c.chosen);
    // The other columns' hints do not depend on the category.
    EXPECT_EQ(ColumnHint(ColFlow, c.category), "Расход газа на участке, м3/ч");
  }
}

// A click in the material column stamps the material for the current step, advances the step
// modulo three and empties the diameter. A click elsewhere leaves step and diameter alone and
// repeats the last stamp: from step 0, a material click stamps "полиэтилен" and gives step 1, and
// a flow click then stamps "полиэтилен" again. After "б/у сталь" the step is back at 0, where
// other clicks stamp nothing.
TEST(MaterialCycle, MaterialClicksCycleAndOtherClicksStamp) {
  struct Case {
    int step;
    int col;
    int stepAfter;
    const char* stamp;  // null: the row's material stays
    bool emptiesDiameter;
  };
  // One case a line.
  // clang-format off
  const Case cases[] = {
      {0, ColMaterial, 1, "полиэтилен", true},
      {1, ColMaterial, 2, "сталь", true},
      {2, ColMaterial, 0, "б/у сталь", true},
      {0, ColFlow, 0, nullptr, false},
      {1, ColFlow, 1, "полиэтилен", false},  // stamped on any row clicked
      {2, ColDiameter, 2, "сталь", false},
      {1, ColStartNode, 1, "полиэтилен", false},
  };
  // clang-format on
  for (const Case& c : cases) {
    const MaterialClick click = ClickMaterialCycle(c.step, c.col);
    const std::string where =
        "step " + std::to_string(c.step) + ", column " + std::to_string(c.col);
    EXPECT_EQ(click.step, c.stepAfter) << where;
    EXPECT_EQ(click.emptiesDiameter, c.emptiesDiameter) << where;
    // This has to be an ASSERT: it ends the test on a mismatch, so the dereference below never
    // reaches an empty optional.
    ASSERT_EQ(click.stamp.has_value(), c.stamp != nullptr) << where;
    if (c.stamp) {
      EXPECT_EQ(*click.stamp, c.stamp) << where;
    }
  }
}

// The match is on the whole string, case and blanks included: a capital letter or a trailing blank
// already means no picker.
TEST(Pickers, DiameterPickerByExactMaterialText) {
  EXPECT_EQ(PickerForMaterial("сталь"), DiameterPicker::Steel);
  EXPECT_EQ(PickerForMaterial("б/у сталь"), DiameterPicker::Steel);
  EXPECT_EQ(PickerForMaterial("полиэтилен"), DiameterPicker::PolyethyleneSdr);
  for (const char* other : {"", " ", "Сталь", "сталь ", "ПЭ"}) {
    EXPECT_EQ(PickerForMaterial(other), DiameterPicker::None) << "«" << other << "»";
  }
}

// Both popups share the vertical rule and differ only in the horizontal offset. For row 1 the top
// is 50 + 192 + 18 = 260, for row 7 it is 50 + 192 + 126 = 368.
TEST(Pickers, LaidOutPositions) {
  for (int row : {1, 2, 7}) {
    const PopupPosition node = StartNodePopupPosition(100, 50, row);
    EXPECT_EQ(node.x, 100 + 74);
    EXPECT_EQ(node.y, 50 + 192 + 18 * row);
    const PopupPosition diameter = DiameterPopupPosition(100, 50, row);
    EXPECT_EQ(diameter.x, 100 + 439);
    EXPECT_EQ(diameter.y, 50 + 192 + 18 * row);
  }
}

// Placement on a 1024 × 768 screen.
TEST(Pickers, Placement) {
  struct Case {
    const char* name;
    ScreenRect laidOut;  // the point and the size the popup wants
    ScreenRect cell;
    ScreenRect placed;
  };
  const ScreenRect cell{100, 300, 52, 18};
  // The popup must not cover the cell, whose bottom is 300 + 18 = 318. Laid out at 310 it moves to
  // 318. With the cell at 600, only 768 - 618 = 150 remains below for a height of 200, so it goes
  // above, at 600 - 200 = 400. A height of 2000 fits nowhere, so the larger side wins: 450 below
  // against 300 above. On the right, x becomes 1024 - 60 = 964.
  const Case cases[] = {
      {"laid out, clear of the cell", {110, 330, 60, 100}, cell, {110, 330, 60, 100}},
      {"laid out over the cell: below it", {110, 310, 60, 100}, cell, {110, 318, 60, 100}},
      {"off the bottom: above the cell",
       {110, 620, 60, 200},
       {100, 600, 52, 18},
       {110, 400, 60, 200}},
      {"taller than either side: cut to the larger",
       {110, 330, 60, 2000},
       cell,
       {110, 318, 60, 450}},
      {"cell near the bottom, tall list: cut above",
       {110, 760, 60, 2000},
       {100, 740, 52, 18},
       {110, 0, 60, 740}},
      {"off the right edge: moved in", {1000, 330, 60, 100}, cell, {964, 330, 60, 100}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlacePopup(c.laidOut.x, c.laidOut.y, c.laidOut.width, c.laidOut.height, c.cell,
                         {0, 0, 1024, 768}),
              c.placed)
        << c.name;
  }
}

// The expected numbers hang together: the fitted width is the column sum plus 10, and 22 more when
// the argument is 1; the height is 19 per row plus 3, so 2 rows give 41; the window is 41 wider
// than its grid. A fit needs room strictly above 30.
TEST(Sizing, Arithmetic) {
  EXPECT_EQ(ColumnWidthSum(), 654);
  EXPECT_EQ(FittedGridWidth(0), 664);
  EXPECT_EQ(FittedGridWidth(1), 686);
  EXPECT_EQ(FittedGridHeight(2), 41);
  EXPECT_EQ(FittedGridHeight(10), 193);
  EXPECT_EQ(WindowWidthForGrid(664), 705);
  EXPECT_EQ(WindowWidthForGrid(686), 727);
  EXPECT_FALSE(RoomAllowsFit(30));
  EXPECT_TRUE(RoomAllowsFit(31));

  // A window 525 high (client area 479, non-client 46): Room = 202 − 19 × R.
  constexpr int kWindowHeight = 525;
  // Room is not clamped at zero: 11 rows give 202 - 209 = -7, and the loop covers such negative
  // values too.
  for (int rows = 2; rows <= 12; ++rows) {
    EXPECT_EQ(GridRoom(kWindowHeight, FittedGridHeight(rows)), 202 - 19 * rows) << rows;
  }
  // The growth from 9 to 10 rows finds room 31 and fits the grid to 10 rows;
  // the growth from 10 to 11 finds 12, so the grid widens for the scroll bar
  // and keeps its height, its bottom still above the legend.
  EXPECT_EQ(GridRoom(kWindowHeight, FittedGridHeight(9)), 31);
  EXPECT_EQ(GridRoom(kWindowHeight, FittedGridHeight(10)), 12);
  const int legendTop = 479 - LegendBottomGap;
  EXPECT_EQ(legendTop, 374);
  EXPECT_EQ(GridTop + FittedGridHeight(10), 345);
  EXPECT_EQ(WindowGrowthForGrid(FittedGridHeight(10), legendTop), 0);
  // The legend's top at 374 less the grid's top at 152 leaves 222. A grid of 223 makes the window
  // grow by 1, while one of exactly 222 touches the legend and needs no growth.
  EXPECT_EQ(WindowGrowthForGrid(legendTop - GridTop + 1, legendTop), 1);
  EXPECT_EQ(WindowGrowthForGrid(legendTop - GridTop, legendTop), 0);
}

// The copy is due two seconds after the last change, but never more than
// thirty after the first change that no copy holds yet.
TEST(RecoveryTiming, IdleDelayCappedByTheLongestWait) {
  const RecoveryTiming timing;
  // Each pair is the milliseconds since the first change not yet copied and the expected delay,
  // the smaller of the idle delay and what is left of the longest wait. At 28000 both are 2000; at
  // 29000 only 1000 is left. Past 30000 the delay stays 0 instead of going negative, and a
  // negative elapsed time still gives the plain idle delay.
  const std::pair<long long, int> cases[] = {
      {0, 2000},  {1000, 2000}, {27999, 2000}, {28000, 2000}, {29000, 1000},
      {29999, 1}, {30000, 0},   {45000, 0},    {-5, 2000},
  };
  for (const auto& [since, delay] : cases) EXPECT_EQ(NextCopyDelay(since, timing), delay) << since;
  // Other settings show that the limits come from the argument: at 10 the idle 50 is below the
  // remaining 190, at 180 only 20 remains.
  EXPECT_EQ(NextCopyDelay(10, {.idleMs = 50, .longestMs = 200}), 50);
  EXPECT_EQ(NextCopyDelay(180, {.idleMs = 50, .longestMs = 200}), 20);
}

}  // namespace
}  // namespace gascalc::ui
