#include "TitleBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace gascalc {
namespace {

constexpr double kEps = 1e-9;

struct Rect {
  double left, bottom, right, top;
};

std::string Name(TitleBlockForm form) {
  switch (form) {
    case TitleBlockForm::Drawing:
      return "form 3";
    case TitleBlockForm::TextFirst:
      return "form 5";
    case TitleBlockForm::TextNext:
      break;
  }
  return "form 6";
}

// Whether the lines of a form run along the whole of one side of a cell.
bool OnLines(const TitleBlockLayout& block, double x0, double y0, double x1, double y1) {
  const bool horizontal = std::abs(y0 - y1) < kEps;
  // The stretches of the lines on the side's line, then whether they cover it.
  std::vector<std::pair<double, double>> spans;
  for (const TitleBlockLine& line : block.lines) {
    if (horizontal && std::abs(line.y0 - y0) < kEps && std::abs(line.y1 - y0) < kEps) {
      spans.push_back(std::minmax(line.x0, line.x1));
    } else if (!horizontal && std::abs(line.x0 - x0) < kEps && std::abs(line.x1 - x0) < kEps) {
      spans.push_back(std::minmax(line.y0, line.y1));
    }
  }
  std::sort(spans.begin(), spans.end());
  double reached = horizontal ? std::min(x0, x1) : std::min(y0, y1);
  const double end = horizontal ? std::max(x0, x1) : std::max(y0, y1);
  for (const auto& [from, to] : spans) {
    if (from > reached + kEps) break;
    reached = std::max(reached, to);
  }
  return reached >= end - kEps;
}

constexpr TitleBlockForm kForms[] = {TitleBlockForm::Drawing, TitleBlockForm::TextFirst,
                                     TitleBlockForm::TextNext};

// Each form 185 mm wide and as high as ГОСТ Р 21.101 has it, its lines and
// cells inside it, every cell bounded by lines and apart from the others,
// tall enough for a line of its text; the rows of the changes and the
// signatures 5 mm apart.
TEST(TitleBlock, FormsAreWholeAndTheirCellsBoundedByTheirLines) {
  struct Case {
    TitleBlockForm form;
    double height;
    std::set<double> rows;  // the horizontal lines across the left part, outline aside
  };
  const Case cases[] = {
      {TitleBlockForm::Drawing, 55, {5, 10, 15, 20, 25, 30, 35, 40, 45, 50}},
      {TitleBlockForm::TextFirst, 40, {5, 10, 15, 20, 25, 30, 35}},
      {TitleBlockForm::TextNext, 15, {5, 10}},
  };
  for (const Case& c : cases) {
    const TitleBlockLayout& block = TitleBlockOf(c.form);
    const std::string name = Name(c.form);
    EXPECT_EQ(block.width, 185) << name;
    EXPECT_EQ(block.height, c.height) << name;
    for (const auto& [x0, y0, x1, y1] :
         {Rect{-185, 0, 0, 0}, Rect{0, 0, 0, c.height}, Rect{-185, c.height, 0, c.height},
          Rect{-185, 0, -185, c.height}}) {
      EXPECT_TRUE(OnLines(block, x0, y0, x1, y1)) << name << ": the outline";
    }
    std::set<double> rows;
    for (const TitleBlockLine& line : block.lines) {
      EXPECT_TRUE(line.x0 >= -185 && line.x1 >= -185 && line.x0 <= 0 && line.x1 <= 0 &&
                  line.y0 >= 0 && line.y1 >= 0 && line.y0 <= c.height && line.y1 <= c.height)
          << name;
      EXPECT_TRUE(line.x0 == line.x1 || line.y0 == line.y1) << name;
      if (line.y0 == line.y1 && line.y0 > 0 && line.y0 < c.height &&
          std::min(line.x0, line.x1) <= -185 && std::max(line.x0, line.x1) >= -120) {
        rows.insert(line.y0);
      }
    }
    EXPECT_EQ(rows, c.rows) << name;
    for (std::size_t i = 0; i < block.cells.size(); ++i) {
      const TitleBlockCell& cell = block.cells[i];
      const std::string what = name + ", cell «" + std::string(cell.caption) + "» " +
                               std::to_string(static_cast<int>(cell.graph));
      EXPECT_TRUE(cell.left >= -185 && cell.right <= 0 && cell.bottom >= 0 &&
                  cell.top <= c.height && cell.left < cell.right && cell.bottom < cell.top)
          << what;
      EXPECT_TRUE(OnLines(block, cell.left, cell.bottom, cell.right, cell.bottom) &&
                  OnLines(block, cell.left, cell.top, cell.right, cell.top) &&
                  OnLines(block, cell.left, cell.bottom, cell.left, cell.top) &&
                  OnLines(block, cell.right, cell.bottom, cell.right, cell.top))
          << what << " not bounded by lines";
      EXPECT_GE(cell.textHeight, 2.5) << what;
      EXPECT_GE(cell.top - cell.bottom, 1.6 * cell.textHeight) << what;
      for (std::size_t j = i + 1; j < block.cells.size(); ++j) {
        const TitleBlockCell& other = block.cells[j];
        EXPECT_FALSE(cell.left < other.right - kEps && other.left < cell.right - kEps &&
                     cell.bottom < other.top - kEps && other.bottom < cell.top - kEps)
            << what << " over another";
      }
    }
  }
}

// The graphs where ГОСТ Р 21.101 puts them, mm from the block's bottom
// right corner: the changes' columns of 10, 10, 10, 10, 15 and 10 mm, the
// signatures' of 20, 20, 15 and 10; right of them 120 mm, graphs 3, 4 and 5
// 70 mm wide beside «Стадия», «Лист», «Листов» of 15, 15 and 20.
TEST(TitleBlock, GraphsStandWhereTheStandardPutsThem) {
  struct Case {
    TitleBlockForm form;
    TitleGraph graph;
    std::string_view caption;  // for a Caption cell
    Rect at;
  };
  using G = TitleGraph;
  const Case cases[] = {
      {TitleBlockForm::Drawing, G::Designation, "", {-120, 45, 0, 55}},
      {TitleBlockForm::Drawing, G::Object, "", {-120, 30, 0, 45}},
      {TitleBlockForm::Drawing, G::Building, "", {-120, 15, -50, 30}},
      {TitleBlockForm::Drawing, G::Images, "", {-120, 0, -50, 15}},
      {TitleBlockForm::Drawing, G::Caption, "Стадия", {-50, 25, -35, 30}},
      {TitleBlockForm::Drawing, G::Caption, "Листов", {-20, 25, 0, 30}},
      {TitleBlockForm::Drawing, G::Stage, "", {-50, 15, -35, 25}},
      {TitleBlockForm::Drawing, G::Sheet, "", {-35, 15, -20, 25}},
      {TitleBlockForm::Drawing, G::Sheets, "", {-20, 15, 0, 25}},
      {TitleBlockForm::Drawing, G::Organisation, "", {-50, 0, 0, 15}},
      {TitleBlockForm::Drawing, G::Caption, "Изм.", {-185, 30, -175, 35}},
      {TitleBlockForm::Drawing, G::Caption, "Кол.уч.", {-175, 30, -165, 35}},
      {TitleBlockForm::Drawing, G::Caption, "№ док.", {-155, 30, -145, 35}},
      {TitleBlockForm::Drawing, G::Caption, "Подп.", {-145, 30, -130, 35}},
      {TitleBlockForm::Drawing, G::Caption, "Дата", {-130, 30, -120, 35}},
      {TitleBlockForm::Drawing, G::Caption, "Разраб.", {-185, 25, -165, 30}},
      {TitleBlockForm::Drawing, G::Developer, "", {-165, 25, -145, 30}},
      {TitleBlockForm::Drawing, G::DeveloperDate, "", {-130, 25, -120, 30}},
      {TitleBlockForm::Drawing, G::Caption, "Пров.", {-185, 20, -165, 25}},
      {TitleBlockForm::Drawing, G::Checker, "", {-165, 20, -145, 25}},
      {TitleBlockForm::Drawing, G::Caption, "Н. контр.", {-185, 5, -165, 10}},
      {TitleBlockForm::Drawing, G::NormControl, "", {-165, 5, -145, 10}},
      {TitleBlockForm::Drawing, G::Caption, "ГИП", {-185, 0, -165, 5}},
      {TitleBlockForm::Drawing, G::ChiefEngineer, "", {-165, 0, -145, 5}},
      {TitleBlockForm::TextFirst, G::Designation, "", {-120, 25, 0, 40}},
      {TitleBlockForm::TextFirst, G::DocumentName, "", {-120, 0, -50, 25}},
      {TitleBlockForm::TextFirst, G::Caption, "Стадия", {-50, 20, -35, 25}},
      {TitleBlockForm::TextFirst, G::Stage, "", {-50, 15, -35, 20}},
      {TitleBlockForm::TextFirst, G::Sheet, "", {-35, 15, -20, 20}},
      {TitleBlockForm::TextFirst, G::Sheets, "", {-20, 15, 0, 20}},
      {TitleBlockForm::TextFirst, G::Organisation, "", {-50, 0, 0, 15}},
      {TitleBlockForm::TextFirst, G::Caption, "Изм.", {-185, 25, -175, 30}},
      {TitleBlockForm::TextFirst, G::Caption, "Разраб.", {-185, 20, -165, 25}},
      {TitleBlockForm::TextFirst, G::Caption, "Н. контр.", {-185, 5, -165, 10}},
      {TitleBlockForm::TextFirst, G::ChiefEngineer, "", {-165, 0, -145, 5}},
      {TitleBlockForm::TextNext, G::Designation, "", {-120, 0, -10, 15}},
      {TitleBlockForm::TextNext, G::Caption, "Лист", {-10, 8, 0, 15}},
      {TitleBlockForm::TextNext, G::Sheet, "", {-10, 0, 0, 8}},
      {TitleBlockForm::TextNext, G::Caption, "Изм.", {-185, 0, -175, 5}},
      {TitleBlockForm::TextNext, G::Caption, "Дата", {-130, 0, -120, 5}},
  };
  for (const Case& c : cases) {
    const TitleBlockLayout& block = TitleBlockOf(c.form);
    const std::string what = Name(c.form) + ", graph " + std::to_string(static_cast<int>(c.graph)) +
                             " " + std::string(c.caption);
    const auto found = std::find_if(block.cells.begin(), block.cells.end(), [&](const auto& cell) {
      return cell.graph == c.graph && cell.caption == c.caption && cell.left == c.at.left &&
             cell.bottom == c.at.bottom;
    });
    ASSERT_NE(found, block.cells.end()) << what;
    EXPECT_EQ(found->right, c.at.right) << what;
    EXPECT_EQ(found->top, c.at.top) << what;
  }
  // Form 6 signs nothing; forms 3 and 5 name no more than their own graphs.
  for (const TitleBlockCell& cell : TitleBlockOf(TitleBlockForm::TextNext).cells) {
    EXPECT_TRUE(cell.graph == G::Caption || cell.graph == G::Designation || cell.graph == G::Sheet);
  }
  for (const TitleBlockCell& cell : TitleBlockOf(TitleBlockForm::Drawing).cells) {
    EXPECT_NE(cell.graph, G::DocumentName);
  }
  for (const TitleBlockCell& cell : TitleBlockOf(TitleBlockForm::TextFirst).cells) {
    EXPECT_TRUE(cell.graph != G::Object && cell.graph != G::Building && cell.graph != G::Images);
  }
}

// The frame 20 mm from the bound left edge and 5 mm from the others; the
// sheet the smallest by area whose frame holds the drawing above the title
// block or beside it, A4 only upright, past A0×3 one sized to the drawing.
TEST(TitleBlock, SheetIsTheSmallestFormatThatHoldsTheDrawing) {
  struct Case {
    double width, height;  // the drawing's, mm
    SheetFormat sheet;
  };
  const Case cases[] = {
      {100, 100, {"А4", 210, 297}},     {185, 232, {"А4", 210, 297}},  // just above the block
      {186, 232, {"А3", 420, 297}},  // a millimetre too wide for A4
      {150, 233, {"А3", 420, 297}},  // beside the block
      {300, 350, {"А2", 594, 420}},     {150, 360, {"А4×3", 297, 630}},  // upright, smaller than A2
      {1000, 250, {"А4×6", 1261, 297}}, {2400, 1100, {"А0×3", 2523, 1189}},
      {5000, 300, {"", 5025, 365}},     {100, 3000, {"", 210, 3065}},
  };
  const TitleBlockLayout& block = TitleBlockOf(TitleBlockForm::Drawing);
  for (const Case& c : cases) {
    const SheetFormat sheet = SheetFor(c.width, c.height, block);
    EXPECT_EQ(sheet.name, c.sheet.name) << c.width << "×" << c.height;
    EXPECT_EQ(sheet.width, c.sheet.width) << c.width << "×" << c.height;
    EXPECT_EQ(sheet.height, c.sheet.height) << c.width << "×" << c.height;
  }
  const SheetFrame frame = FrameOf({"А3", 420, 297});
  EXPECT_EQ(frame.left, 20);
  EXPECT_EQ(frame.bottom, 5);
  EXPECT_EQ(frame.right, 415);
  EXPECT_EQ(frame.top, 292);
}

}  // namespace
}  // namespace gascalc
