#include "document/SchemeSheets.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "SchemeLayout.h"
#include "SchemeSamples.h"

namespace gascalc::document {
namespace {

constexpr double kEps = 1e-7;

SchemeLayout Layout(const SchemeInput& input, double foldWidth = 0) {
  return LayOutScheme(input, testing::CodePointWidth, foldWidth);
}

std::string SideName(SheetSide side) {
  switch (side) {
    case SheetSide::Left:
      return "left";
    case SheetSide::Right:
      return "right";
    case SheetSide::Top:
      return "top";
    case SheetSide::Bottom:
      break;
  }
  return "bottom";
}

// Whether a circle or a label of the scheme is drawn inside an area.
bool HoldsCircleOrLabel(const SchemeLayout& scheme, const QRectF& area) {
  const auto meets = [&](double x0, double y0, double x1, double y1) {
    return x0 < area.right() && x1 > area.left() && y0 < area.bottom() && y1 > area.top();
  };
  for (const auto& c : scheme.circles) {
    if (meets(c.centre.x - c.radius, c.centre.y - c.radius, c.centre.x + c.radius,
              c.centre.y + c.radius)) {
      return true;
    }
  }
  return std::any_of(scheme.labels.begin(), scheme.labels.end(), [&](const auto& l) {
    return meets(l.left, l.top, l.left + l.width, l.top + l.height);
  });
}

// Where the scheme's line pieces pass through one edge of an area, strictly
// across it and inside its extent.
std::vector<double> LinesThrough(const SchemeLayout& scheme, const QRectF& area, SheetSide side) {
  std::vector<double> out;
  const bool upright = side == SheetSide::Left || side == SheetSide::Right;
  const double edge = side == SheetSide::Left    ? area.left()
                      : side == SheetSide::Right ? area.right()
                      : side == SheetSide::Top   ? area.top()
                                                 : area.bottom();
  std::vector<const std::vector<SchemePoint>*> pieces;
  for (const auto& line : scheme.lines) pieces.insert(pieces.end(), {&line.points, &line.resumed});
  for (const auto* points : pieces) {
    for (std::size_t i = 1; i < points->size(); ++i) {
      const SchemePoint a = (*points)[i - 1], b = (*points)[i];
      const double across0 = upright ? a.x : a.y, across1 = upright ? b.x : b.y;
      const double along = upright ? a.y : a.x;
      const double low = upright ? area.top() : area.left();
      const double high = upright ? area.bottom() : area.right();
      const bool piece = upright ? std::abs(a.y - b.y) < kEps : std::abs(a.x - b.x) < kEps;
      if (piece && std::min(across0, across1) < edge - kEps &&
          std::max(across0, across1) > edge + kEps && along > low && along < high) {
        out.push_back(along);
      }
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool Holds(const std::vector<double>& values, double value) {
  return std::any_of(values.begin(), values.end(),
                     [&](double v) { return std::abs(v - value) < kEps; });
}

// What every cut must hold, in words: each sheet holds a circle or a label;
// a line through an edge of a sheet has a match line there naming a sheet,
// which has one naming it back; every match line's
// crossings are lines through its edge; its label inside the sheet, clear
// of the others but those it shares.
std::vector<std::string> Faults(const SchemeLayout& scheme, const SchemeSheets& sheets) {
  std::vector<std::string> faults;
  std::map<std::pair<std::size_t, std::size_t>, std::size_t> lines;  // by sheet and neighbour
  for (std::size_t s = 0; s < sheets.sheets.size(); ++s) {
    const SchemeSheet& sheet = sheets.sheets[s];
    const std::string name = "sheet " + std::to_string(s);
    if (!HoldsCircleOrLabel(scheme, sheet.area))
      faults.push_back(name + " holds no circle nor label");
    for (const SheetSide side :
         {SheetSide::Left, SheetSide::Right, SheetSide::Top, SheetSide::Bottom}) {
      const std::vector<double> through = LinesThrough(scheme, sheet.area, side);
      std::vector<double> matched;
      for (const MatchLine& match : sheet.matches) {
        if (match.side == side)
          matched.insert(matched.end(), match.crossings.begin(), match.crossings.end());
      }
      for (const double along : through) {
        if (!Holds(matched, along)) {
          faults.push_back(name + ": a line through its " + SideName(side) + " edge at " +
                           std::to_string(along) + " has no match line");
        }
      }
      for (const double along : matched) {
        if (!Holds(through, along)) {
          faults.push_back(name + ": a match line on its " + SideName(side) + " edge at " +
                           std::to_string(along) + " where no line passes");
        }
      }
    }
    for (std::size_t m = 0; m < sheet.matches.size(); ++m) {
      const MatchLine& match = sheet.matches[m];
      if (match.neighbour >= sheets.sheets.size() || match.neighbour == s) {
        faults.push_back(name + " names no other sheet");
        continue;
      }
      lines[{s, match.neighbour}] += match.crossings.size();
      if (!sheet.area.contains(match.label)) faults.push_back(name + ": a label out of the sheet");
      for (std::size_t other = 0; other < m; ++other) {
        const QRectF& label = sheet.matches[other].label;
        if (label != match.label && label.intersects(match.label)) {
          faults.push_back(name + ": two labels over each other");
        }
      }
    }
  }
  for (const auto& [ends, count] : lines) {
    if (!lines.contains({ends.second, ends.first})) {
      faults.push_back("sheet " + std::to_string(ends.first) + " names sheet " +
                       std::to_string(ends.second) + ", which does not name it back");
    }
  }
  return faults;
}

TEST(SchemeSheets, ASchemeThatFitsIsOneSheetWithoutMatchLines) {
  const SchemeLayout scheme = Layout(testing::RandomScheme(3, 12));
  const SchemeSheets sheets = CutIntoSheets(scheme, scheme.width + 1, scheme.height + 1);
  ASSERT_EQ(sheets.sheets.size(), 1u);
  EXPECT_EQ(sheets.rows, 1);
  EXPECT_EQ(sheets.columns, 1);
  EXPECT_EQ(sheets.sheets[0].area, QRectF(0, 0, scheme.width, scheme.height));
  EXPECT_TRUE(sheets.sheets[0].matches.empty());
}

// Large schemes cut at several sizes, some into parts that only lines pass
// through, which are left out and joined over.
TEST(SchemeSheets, EveryLineOverACutHasMatchLinesOnBothSheets) {
  struct Case {
    const char* name;
    SchemeInput input;
    double width, height;
    bool folded = false;  // into bands of the sheets' width
  };
  const Case cases[] = {
      {"a bushy tree", testing::RandomScheme(11, 300), 60, 40},
      {"a bushy tree folded", testing::RandomScheme(11, 300), 60, 40, true},
      {"a large tree folded", testing::RandomScheme(13, 1000), 80, 50, true},
      {"three trees on small sheets", testing::RandomScheme(12, 300, 3), 35, 25},
      {"a chain", testing::ChainScheme(60), 50, 30},
      {"a star", testing::StarScheme(120), 40, 30},
      {"a large tree on narrow sheets", testing::RandomScheme(13, 1000), 25, 60},
  };
  bool leftOut = false;
  for (const Case& c : cases) {
    const SchemeLayout scheme = Layout(c.input, c.folded ? c.width : 0);
    const SchemeSheets sheets = CutIntoSheets(scheme, c.width, c.height);
    EXPECT_GT(sheets.sheets.size(), 1u) << c.name;
    if (c.folded) {
      EXPECT_EQ(sheets.columns, 1) << c.name;
    }
    leftOut |= sheets.sheets.size() < static_cast<std::size_t>(sheets.rows * sheets.columns);
    std::string all;
    for (const auto& fault : Faults(scheme, sheets)) all += fault + "\n";
    EXPECT_EQ(all, "") << c.name;
  }
  EXPECT_TRUE(leftOut) << "no case left out a part that only lines pass through";
}

// A folded comb's bands, a main line with a branch off every node, are
// cut between bands, where no line runs on over the cut, since that takes
// no more sheets than cutting inside them.
TEST(SchemeSheets, AFoldedDrawingIsCutBetweenItsBands) {
  SchemeInput comb = testing::ChainScheme(40);
  const int main = static_cast<int>(comb.nodes.size());
  for (int n = 1; n < main; ++n) {
    comb.nodes.push_back({.number = std::to_string(100 + n), .pressure = "0,28"});
    comb.segments.push_back({.from = n,
                             .to = static_cast<int>(comb.nodes.size()) - 1,
                             .above = "ответвление",
                             .below = "L=1 м"});
  }
  const SchemeLayout scheme = Layout(comb, 80);
  ASSERT_GE(scheme.bandCuts.size(), 4u);
  double tallest = scheme.bandCuts[0];
  for (std::size_t b = 1; b < scheme.bandCuts.size(); ++b) {
    tallest = std::max(tallest, scheme.bandCuts[b] - scheme.bandCuts[b - 1]);
  }
  const SchemeSheets sheets = CutIntoSheets(scheme, 80, 2 * tallest + 0.5);
  EXPECT_GE(sheets.sheets.size(), 2u);
  for (const auto& sheet : sheets.sheets) {
    EXPECT_TRUE(sheet.matches.empty()) << sheet.row;
    if (sheet.area.bottom() < scheme.height) {
      EXPECT_TRUE(std::any_of(scheme.bandCuts.begin(), scheme.bandCuts.end(), [&](double cut) {
        return std::abs(cut - sheet.area.bottom()) < kEps;
      })) << sheet.row;
    }
  }
}

// A trunk down a part of the drawing with no circle nor label in it: that
// part is no sheet, and the sheets above and below it name each other.
TEST(SchemeSheets, APartWithOnlyATrunkIsJoinedOver) {
  // Node 0's first child has many children, whose rows nothing of the
  // first column's takes but node 0's trunk to its second child.
  SchemeInput input;
  const auto node = [&](const char* number) {
    input.nodes.push_back({.number = number, .pressure = "0,28"});
    return static_cast<int>(input.nodes.size()) - 1;
  };
  const int root = node("1");
  const int first = node("2");
  input.segments.push_back({.from = root, .to = first, .above = "1: сталь", .below = "L=1 м"});
  for (int branch = 0; branch < 12; ++branch) {
    const int leaf = node("9");
    input.segments.push_back({.from = first, .to = leaf, .above = "2: сталь", .below = "L=1 м"});
  }
  const int last = node("3");
  input.segments.push_back({.from = root, .to = last, .above = "3: сталь", .below = "L=1 м"});
  const SchemeLayout scheme = Layout(input);
  const double column = scheme.columnCuts[1];
  const SchemeSheets sheets = CutIntoSheets(scheme, column, 3 * (scheme.rowCuts[1]));
  ASSERT_GT(sheets.rows, 2);
  const auto at = [&](int row, int col) -> const SchemeSheet* {
    for (const auto& sheet : sheets.sheets) {
      if (sheet.row == row && sheet.column == col) return &sheet;
    }
    return nullptr;
  };
  const SchemeSheet* top = at(1, 1);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(at(2, 1), nullptr);  // the trunk alone
  const auto down = std::find_if(top->matches.begin(), top->matches.end(),
                                 [](const MatchLine& m) { return m.side == SheetSide::Bottom; });
  ASSERT_NE(down, top->matches.end());
  const SchemeSheet& below = sheets.sheets[down->neighbour];
  EXPECT_GT(below.row, 2);
  const auto index = static_cast<std::size_t>(top - sheets.sheets.data());
  EXPECT_TRUE(std::any_of(below.matches.begin(), below.matches.end(),
                          [&](const MatchLine& m) { return m.neighbour == index; }));
  std::string all;
  for (const auto& fault : Faults(scheme, sheets)) all += fault + "\n";
  EXPECT_EQ(all, "");
}

// The match line along the edge and «см. лист N» in its room: ink there,
// and none along an edge the drawing does not run on over.
TEST(SchemeSheets, PaintsTheMatchLineAndTheSheetsNumber) {
  int argc = 1;
  char name[] = "scheme_sheets_tests";
  char* argv[] = {name, nullptr};
  const QGuiApplication application(argc, argv);
  const SchemeLayout scheme = Layout(testing::ChainScheme(20));
  // Cut at the first place past the middle: two sheets side by side.
  const double half =
      *std::lower_bound(scheme.columnCuts.begin(), scheme.columnCuts.end(), scheme.width / 2);
  const SchemeSheets sheets = CutIntoSheets(scheme, half, scheme.height + 1);
  ASSERT_EQ(sheets.sheets.size(), 2u);
  const SchemeSheet& sheet = sheets.sheets[0];
  ASSERT_EQ(sheet.matches.size(), 1u);
  EXPECT_EQ(sheet.matches[0].side, SheetSide::Right);
  EXPECT_EQ(sheet.matches[0].neighbour, 1u);
  const qreal em = 20;
  QImage image((sheet.area.size() * em).toSize() + QSize(1, 1), QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    PaintMatchLines(painter, sheets, 0, QPointF(0, 0), em, 5);
  }
  const auto ink = [&](const QRectF& em_area) {
    int dark = 0;
    const QRect pixels =
        QRectF(em_area.topLeft() * em, em_area.size() * em).toRect() & image.rect();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
      for (int x = pixels.left(); x <= pixels.right(); ++x) dark += qGray(image.pixel(x, y)) < 128;
    }
    return dark;
  };
  const double w = sheet.area.width(), h = sheet.area.height();
  EXPECT_GT(ink({w - 0.15, 0, 0.15, h}), static_cast<int>(h * em / 3));  // dash-dot, mostly ink
  EXPECT_EQ(ink({0, 0, 0.3, h}), 0);
  EXPECT_GT(ink(sheet.matches[0].label.translated(-sheet.area.topLeft())), 10);
}

}  // namespace
}  // namespace gascalc::document
