/*
 * Tests the scheme layout by building forests of nodes and segments, laying them out and asking
 * SchemeFaults which drawing rules are broken. The same measure goes to the layout and to the
 * checks, so both judge a label by one width. Broad tests run random and extreme shapes, whole and
 * folded, and expect no fault. Since they are worth only as much as the checks, other tests spoil
 * a good layout and expect the matching fault to be reported. The rest pin exact geometry, circle
 * sizes, cut texts, fold letters and the inputs that must be refused.
 */
#include "SchemeLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "SchemeChecks.h"
#include "SchemeSamples.h"

namespace gascalc {
namespace {

using testing::ChainScheme;
using testing::CodePointWidth;
using testing::RandomScheme;
using testing::SchemeFaults;
using testing::StarScheme;

const MeasureText kMeasure = CodePointWidth;

// Lays out and checks in one go, giving the faults one per line. An empty string means every rule
// holds, and a failed comparison with "" prints the broken rules themselves.
std::string Faults(const SchemeInput& input, double foldWidth = 0) {
  const SchemeLayout layout = LayOutScheme(input, kMeasure, foldWidth);
  std::string all;
  for (const auto& fault : SchemeFaults(input, layout, kMeasure)) all += fault + "\n";
  return all;
}

// A way to spoil a good layout, and the words of the fault the checks then find.
struct Spoilt {
  const char* name;
  std::function<void(SchemeLayout&)> spoil;
  // Only a part of the message, searched for among all the faults found, so a spoiling may break
  // further rules without failing its case.
  const char* fault;
};

// Needs a good layout without a single fault, or a fault found later could not be put down to the
// spoiling.
void ExpectChecksSee(const SchemeInput& input, const SchemeLayout& good,
                     const std::vector<Spoilt>& cases) {
  ASSERT_TRUE(SchemeFaults(input, good, kMeasure).empty());
  for (const auto& c : cases) {
    // Each case spoils a copy of its own, so the cases neither add up nor depend on their order.
    SchemeLayout spoilt = good;
    c.spoil(spoilt);
    std::string all;
    for (const auto& fault : SchemeFaults(input, spoilt, kMeasure)) all += fault + "\n";
    EXPECT_NE(all.find(c.fault), std::string::npos) << c.name << ":\n" << all;
  }
}

// Every number of a layout, to the last bit, and its letters' texts.
std::string Coordinates(const SchemeLayout& layout) {
  std::ostringstream out;
  // Hexfloat writes a double exactly, where the default six digits would let two slightly
  // different layouts compare equal.
  out << std::hexfloat << layout.width << ' ' << layout.height << '\n';
  for (const auto& c : layout.circles)
    out << c.centre.x << ' ' << c.centre.y << ' ' << c.radius << '\n';
  for (const auto& line : layout.lines) {
    for (const auto* piece : {&line.points, &line.resumed}) {
      for (const auto& p : *piece) out << p.x << ' ' << p.y << ' ';
      // The bar closes each piece, so a point that moves from the first piece to the resumed one
      // changes the text even when the numbers stay the same.
      out << '|';
    }
    out << '\n';
  }
  for (const auto& l : layout.labels) {
    out << l.text << ' ' << l.left << ' ' << l.top << ' ' << l.width << ' ' << l.baseline << '\n';
  }
  for (const auto* cuts : {&layout.columnCuts, &layout.rowCuts, &layout.bandCuts}) {
    for (const double cut : *cuts) out << cut << ' ';
    out << '\n';
  }
  return out.str();
}

// Ends are indices from 0, while the numbers shown in the circles count from 1. Nothing is checked
// here, so the ends may also describe a ring or point outside the nodes, which the refusal test
// relies on.
SchemeInput Tree(int nodes, std::vector<std::pair<int, int>> ends) {
  SchemeInput input;
  for (int n = 0; n < nodes; ++n) input.nodes.push_back({std::to_string(n + 1), "0,28"});
  for (const auto& [from, to] : ends) {
    input.segments.push_back({from, to, "Ø110×10,0, L=120 м", "Q=12,5 м³/ч"});
  }
  return input;
}

TEST(SchemeLayout, RandomForestsHoldEveryRule) {
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    // With seeds up to 300 the remainder is the seed itself, so the sizes run from 1 to 300
    // segments.
    const int segments = static_cast<int>(seed % 301);
    // Mostly 1 to 3 roots, but each seventh seed gets up to 40. Seed 7 gives 8 roots for 7
    // segments, and seed 119 gives 40.
    const int roots = 1 + static_cast<int>(seed % 7 == 0 ? seed % 40 : seed % 3);
    EXPECT_EQ(Faults(RandomScheme(seed, segments, roots)), "")
        << "seed " << seed << ", " << segments << " segments, " << roots << " roots";
  }
}

TEST(SchemeLayout, ShapesHoldEveryRule) {
  struct Case {
    const char* name;
    SchemeInput input;
  };
  SchemeInput bare = Tree(6, {{0, 1}, {0, 2}, {2, 3}, {0, 4}, {4, 5}});
  // Clears the number as well as the pressure, so the circles too must be laid out around no text.
  for (auto& node : bare.nodes) node = {};
  for (auto& segment : bare.segments) segment.above = segment.below = "";
  SchemeInput lonely;
  // Five nodes with the same number and no segments: each is a tree of its own, and nodes are told
  // apart by index, not by number.
  lonely.nodes.resize(5, {"7", "нет давления"});
  const Case cases[] = {
      {"nothing", {}},
      {"one segment", Tree(2, {{0, 1}})},
      {"one segment drawn backwards in the node list", Tree(2, {{1, 0}})},
      {"nodes without segments", lonely},
      {"no texts at all", bare},
      {"a chain", ChainScheme(300)},
      {"a star", StarScheme(300)},
      {"many small trees", RandomScheme(7, 300, 200)},
      {"more roots than segments", RandomScheme(8, 20, 100)},
  };
  for (const auto& c : cases) EXPECT_EQ(Faults(c.input), "") << c.name;
}

// Once at the size the program meets, deep and wide.
TEST(SchemeLayout, LargeSchemesHoldEveryRule) {
  EXPECT_EQ(Faults(RandomScheme(20000, 20000, 3)), "");
  EXPECT_EQ(Faults(ChainScheme(20000)), "");
  EXPECT_EQ(Faults(StarScheme(20000)), "");
}

// Folded into bands of a sheet's width, every rule still holds, each band
// within the width; a drawing that fits is not folded.
TEST(SchemeLayout, FoldedSchemesHoldEveryRule) {
  for (const double width : {60.0, 120.0, 250.0}) {
    // A step of 3 keeps the seeds at remainder 1, so these forests have 2 roots except at
    // multiples of 7, such as seed 28 with 29 roots.
    for (std::uint32_t seed = 1; seed <= 300; seed += 3) {
      const int segments = static_cast<int>(seed % 301);
      const int roots = 1 + static_cast<int>(seed % 7 == 0 ? seed % 40 : seed % 3);
      const SchemeInput input = RandomScheme(seed, segments, roots);
      EXPECT_EQ(Faults(input, width), "") << "seed " << seed << ", width " << width;
      // Checked apart from the faults, as SchemeFaults is not told the fold width and cannot
      // notice a band that exceeds it.
      EXPECT_LE(LayOutScheme(input, kMeasure, width).width, width) << "seed " << seed;
    }
    EXPECT_EQ(Faults(ChainScheme(300), width), "") << width;
    EXPECT_EQ(Faults(StarScheme(300), width), "") << width;
  }
  EXPECT_EQ(Faults(ChainScheme(20000), 100), "");
  EXPECT_EQ(Faults(RandomScheme(20000, 20000, 3), 100), "");

  // A fold that is not needed changes no coordinate, to the last bit.
  for (const SchemeInput& input : {RandomScheme(5, 40), RandomScheme(6, 300, 3), StarScheme(30)}) {
    // The drawing's own width is the tightest that still needs no fold, so a fold made at equality
    // would show here.
    const SchemeLayout whole = LayOutScheme(input, kMeasure);
    EXPECT_EQ(Coordinates(LayOutScheme(input, kMeasure, whole.width)), Coordinates(whole));
  }
}

// A main line with a short branch off every node, the common street
// network: folded, each band keeps only the rows of its own branches, so
// the drawing takes a fraction of the room; a line breaks at the end of a
// band and goes on at the start of the next under one letter.
TEST(SchemeLayout, AFoldedCombKeepsOnlyItsBandsRows) {
  constexpr int kMain = 20;
  std::vector<std::pair<int, int>> ends;
  // Nodes 0 to 20 form the main line. Its segments come before the branches, so at each node the
  // main line is the first child, the one that goes straight on.
  for (int k = 0; k < kMain; ++k) ends.push_back({k, k + 1});
  // Node k gets the leaf 20 + k, which makes nodes 21 to 40 and 41 in all. Node 20 has no other
  // child, so its leaf just prolongs the main line.
  for (int k = 1; k <= kMain; ++k) ends.push_back({k, kMain + k});
  const SchemeInput input = Tree(2 * kMain + 1, ends);
  const SchemeLayout whole = LayOutScheme(input, kMeasure);
  const SchemeLayout folded = LayOutScheme(input, kMeasure, whole.width / 4);
  ASSERT_EQ(Faults(input, whole.width / 4), "");
  EXPECT_LE(folded.width, whole.width / 4);
  // Bands that each kept the rows of the whole drawing would together take about its full area, so
  // falling under half shows that rows are dropped band by band.
  EXPECT_LT(folded.width * folded.height, whole.width * whole.height / 2);

  std::vector<std::string> letters;
  for (const auto& label : folded.labels) {
    if (label.kind == SchemeLabelKind::RunsOn) letters.push_back(label.text);
  }
  const auto breaks = static_cast<std::size_t>(std::count_if(
      folded.lines.begin(), folded.lines.end(), [](const auto& l) { return !l.resumed.empty(); }));
  // A quarter of the width takes at least four bands, and the main line must break between each
  // two of them.
  EXPECT_GE(breaks, 3u);
  // Each break bears its letter twice, where the line leaves and where it goes on. The two stand
  // next to each other in the list of labels, hence А, А, Б below.
  ASSERT_EQ(letters.size(), 2 * breaks);
  EXPECT_EQ(letters[0], "А");
  EXPECT_EQ(letters[1], "А");
  EXPECT_EQ(letters[2], "Б");
}

TEST(SchemeLayout, ChecksSeeFaultsOfAFold) {
  // Finds a fold letter by its place among the fold letters alone: the count goes down only when
  // the kind matches. 0 and 1 are the two ends of the first break, 2 and 3 those of the second. It
  // returns a reference so that the cases change the layout itself, and throws when there is no
  // such letter, so that a case with nothing to spoil cannot pass.
  const auto letter = [](SchemeLayout& l, int which) -> SchemeLayout::Label& {
    for (auto& label : l.labels) {
      if (label.kind == SchemeLabelKind::RunsOn && which-- == 0) return label;
    }
    throw std::logic_error("no such letter");
  };
  const auto folded = [](SchemeLayout& l) -> SchemeLayout::Line& {
    for (auto& line : l.lines) {
      if (!line.resumed.empty()) return line;
    }
    throw std::logic_error("no folded line");
  };
  const std::vector<Spoilt> cases = {
      {"letters that differ", [&](SchemeLayout& l) { letter(l, 1).text = "Я"; }, "one letter"},
      {"a letter away from its break", [&](SchemeLayout& l) { letter(l, 0).left += 3; },
       "away from its breaks"},
      {"two breaks under one letter",
       [&](SchemeLayout& l) { letter(l, 2).text = letter(l, 3).text = "А"; }, "letter of line"},
      {"a piece short of its node", [&](SchemeLayout& l) { folded(l).resumed.back().x -= 1; },
       "does not end"},
      {"a piece leaving leftwards",
       [&](SchemeLayout& l) {
         auto& line = folded(l);
         // Puts the end of the first piece left of the point before it, so its last stretch runs
         // backwards instead of out to the right.
         line.points.back().x = line.points[line.points.size() - 2].x - 1;
       },
       "does not leave its band"},
  };
  const SchemeInput input = ChainScheme(12);
  // The width must be narrow enough for at least two breaks, since the cases reach for the fourth
  // letter.
  const SchemeLayout good = LayOutScheme(input, kMeasure, 80);
  ExpectChecksSee(input, good, cases);
}

TEST(SchemeLayout, FoldLettersSkipThoseThatReadAsOthers) {
  std::string all;
  for (std::size_t i = 0; i < kFoldLetterCount; ++i) all += FoldLetter(i);
  EXPECT_EQ(all, "АБВГДЕЖИКЛМНПРСТУФШЭЮЯ");
  EXPECT_EQ(FoldLetter(kFoldLetterCount), "А1");
  // The index divided by the number of letters gives the suffix and the remainder the letter: with
  // the 22 above, 68 is 3 times 22 and 2 over, so the third letter with a 3.
  EXPECT_EQ(FoldLetter(3 * kFoldLetterCount + 2), "В3");
}

// The checks find what a faulty layout would draw, each by its own rule.
TEST(SchemeLayout, ChecksSeeFaults) {
  // The cases pick labels, lines and circles by index and so depend on the input built below them.
  // Circles follow the order of the nodes and lines that of the segments: circle 4 is the child of
  // circle 1, and the last circle is the lone second root.
  const std::vector<Spoilt> cases = {
      {"a label on another",
       [](SchemeLayout& l) {
         l.labels[1].left = l.labels[0].left + 0.2;
         l.labels[1].top = l.labels[0].top + 0.2;
         l.labels[1].baseline = l.labels[1].top + 0.8;
       },
       "overlap at"},
      {"a label on its line",
       [](SchemeLayout& l) {
         for (auto& label : l.labels) {
           if (label.kind == SchemeLayout::Label::Kind::SegmentAbove) {
             // Y grows downwards, so this lowers the text onto the line it stood above.
             label.top += 0.5, label.baseline += 0.5;
             break;
           }
         }
       },
       "crosses label"},
      {"later children's trunks from their parent's centre",
       [](SchemeLayout& l) {
         for (auto& line : l.lines) {
           if (line.points.size() == 3) line.points[0].y = l.lines[0].points[0].y;
         }
       },
       "lines 1 and 2 overlap"},
      {"a slanted line", [](SchemeLayout& l) { l.lines[2].points[1].x += 1; }, "axis-parallel"},
      {"a line short of its node", [](SchemeLayout& l) { l.lines[1].points.back().x -= 1; },
       "does not end"},
      {"a cut through a circle", [](SchemeLayout& l) { l.columnCuts[1] = l.circles[0].centre.x; },
       "column cut"},
      {"a cut through a label", [](SchemeLayout& l) { l.rowCuts[1] = l.labels[0].top + 0.5; },
       "row cut"},
      {"a label cut mid-character", [](SchemeLayout& l) { l.labels[0].text.pop_back(); },
       "nor a cut"},
      {"a dropped label", [](SchemeLayout& l) { l.labels.pop_back(); }, "has no label"},
      {"an unmarked circle", [](SchemeLayout& l) { l.circles[0].marked = true; }, "marked wrongly"},
      {"a line of another material",
       [](SchemeLayout& l) { l.lines[1].material = SchemeMaterial::UsedSteel; },
       "of another material"},
      {"a child left of its parent", [](SchemeLayout& l) { l.circles[4].centre.x = 0.5; },
       "not right of its parent"},
      {"a second tree beside the first",
       [](SchemeLayout& l) {
         l.circles.back().centre.y = l.circles.front().centre.y;
         l.circles.back().centre.x = l.width - 1;
       },
       "not below"},
  };
  // Node 0 with three children, the first with one of its own; an extra root.
  SchemeInput input = Tree(6, {{0, 1}, {0, 2}, {0, 3}, {1, 4}});
  // At 46 code points this is longer than the 32 that FitLabelText leaves whole.
  input.nodes[0].pressure = "нет давления, очень длинный текст на два слова";
  const SchemeLayout good = LayOutScheme(input, kMeasure);
  ExpectChecksSee(input, good, cases);
}

TEST(SchemeLayout, AChainStaysOnOneLine) {
  const SchemeInput input = ChainScheme(5);
  const SchemeLayout layout = LayOutScheme(input, kMeasure);
  for (std::size_t n = 1; n < layout.circles.size(); ++n) {
    EXPECT_EQ(layout.circles[n].centre.y, layout.circles[0].centre.y);
    EXPECT_GT(layout.circles[n].centre.x, layout.circles[n - 1].centre.x);
  }
  // Two points make a straight line; a branch has a third, at its corner.
  for (const auto& line : layout.lines) EXPECT_EQ(line.points.size(), 2u);
}

// The main line goes straight on; later branches hang off one trunk, each
// below the whole of the branch before it.
TEST(SchemeLayout, LaterChildrenBranchOffBelow) {
  const SchemeInput input = Tree(6, {{0, 1}, {0, 2}, {1, 3}, {0, 4}, {3, 5}});
  const SchemeLayout layout = LayOutScheme(input, kMeasure);
  auto centre = [&](int n) { return layout.circles[n].centre; };
  // Node 2 is the first branch below the main line, so its distance from node 0 is the height of
  // one row. Its subtree is a single node, which puts node 4 exactly one row further down.
  const double pitch = centre(2).y - centre(0).y;
  EXPECT_GT(pitch, 0);
  EXPECT_EQ(centre(1).y, centre(0).y);
  EXPECT_EQ(centre(3).y, centre(0).y);
  EXPECT_EQ(centre(5).y, centre(0).y);
  EXPECT_EQ(centre(4).y, centre(2).y + pitch);
  EXPECT_EQ(centre(1).x, centre(2).x);
  EXPECT_EQ(centre(1).x, centre(4).x);

  auto points = [&](int s) {
    // Pairs can be compared with == and are printed by the test when they differ.
    std::vector<std::pair<double, double>> xy;
    for (const auto& p : layout.lines[s].points) xy.push_back({p.x, p.y});
    return xy;
  };
  // Each line from circle to circle: the trunk from under node 0's.
  using Points = std::vector<std::pair<double, double>>;
  const double x0 = centre(0).x, x1 = centre(1).x;
  const auto r = [&](int n) { return layout.circles[n].radius; };
  EXPECT_EQ(points(0), (Points{{x0 + r(0), centre(0).y}, {x1 - r(1), centre(1).y}}));
  // Down from the bottom of circle 0, a corner at the child's row, then right to the left edge of
  // circle 2.
  EXPECT_EQ(points(1),
            (Points{{x0, centre(0).y + r(0)}, {x0, centre(2).y}, {x1 - r(2), centre(2).y}}));
  // The next branch starts at the corner of the one before, not at the circle, so each stretch of
  // the trunk is drawn once and no line covers another.
  EXPECT_EQ(points(3), (Points{{x0, centre(2).y}, {x0, centre(4).y}, {x1 - r(4), centre(4).y}}));
}

// Numbers of a few digits share one circle size, the one the widest of them
// needs; an unusually long one gets a larger circle of its own, which the
// rows and columns make room for; the source's circle holds a ring more.
// Its flags and the critical route come through to the layout.
TEST(SchemeLayout, CirclesAreAsLargeAsTheirNumbersNeed) {
  SchemeInput input = Tree(5, {{0, 1}, {1, 2}, {0, 3}, {3, 4}});
  input.nodes[0].source = true;
  input.segments[0].critical = input.segments[1].critical = true;
  // Also checks the rules for each variant, so circles that grow must still be given their room.
  const auto radii = [&](const SchemeInput& scheme) {
    const SchemeLayout layout = LayOutScheme(scheme, kMeasure);
    EXPECT_EQ(SchemeFaults(scheme, layout, kMeasure), std::vector<std::string>{});
    std::vector<double> radius;
    for (const auto& circle : layout.circles) radius.push_back(circle.radius);
    return radius;
  };
  const std::vector<double> few = radii(input);
  for (int n = 2; n < 5; ++n) EXPECT_EQ(few[n], few[1]) << n;
  EXPECT_NEAR(few[0], few[1] + kSchemeSourceRing, 1e-12);

  SchemeInput wider = input;
  // Only node 2 gets the longer number, yet nodes 1, 3 and 4 must grow with it.
  wider.nodes[2].number = "123";
  const std::vector<double> three = radii(wider);
  EXPECT_GT(three[1], few[1]);
  for (int n = 2; n < 5; ++n) EXPECT_EQ(three[n], three[1]) << n;

  SchemeInput longer = input;
  longer.nodes[4].number = "ГРП-12 (шкафной)";
  const std::vector<double> own = radii(longer);
  EXPECT_GT(own[4], 2 * own[1]);
  EXPECT_EQ(own[2], own[1]);

  const SchemeLayout layout = LayOutScheme(input, kMeasure);
  EXPECT_TRUE(layout.circles[0].source);
  EXPECT_FALSE(layout.circles[1].source);
  std::vector<bool> critical;
  for (const auto& line : layout.lines) critical.push_back(line.critical);
  EXPECT_EQ(critical, (std::vector<bool>{true, true, false, false}));
}

TEST(SchemeLayout, LongTextsAreCutWithAnEllipsis) {
  struct Case {
    std::string text;
    std::string fitted;
  };
  const std::string cyrillic32 = "Участок 12: сталь Ду50, L=1250 м";  // 32 code points
  // The expected texts below are written out for this limit and have to be redone if it changes.
  static_assert(kMaxLabelCodePoints == 32);
  const int n = kMaxLabelCodePoints;
  // The limit counts code points, and the ellipsis takes one of them. 31 letters and two emoji
  // make 33, so 31 letters and the ellipsis stay; 30 letters and two emoji make exactly 32 and
  // stay whole. Counting bytes or UTF-16 units would cut that last one.
  const Case cases[] = {
      {"", ""},
      {cyrillic32, cyrillic32},
      {cyrillic32 + "!", "Участок 12: сталь Ду50, L=1250 …"},
      {"Ø110×10,0, L=1250 м, Q=12,5 м³/ч, v=2", "Ø110×10,0, L=1250 м, Q=12,5 м³/…"},
      {std::string(n - 1, 'a') + "😀😀", std::string(n - 1, 'a') + "…"},
      {std::string(n - 2, 'a') + "😀😀😀", std::string(n - 2, 'a') + "😀…"},
      {std::string(n - 2, 'a') + "😀😀", std::string(n - 2, 'a') + "😀😀"},
  };
  for (const auto& c : cases) EXPECT_EQ(FitLabelText(c.text), c.fitted) << c.text;

  SchemeInput input = Tree(2, {{0, 1}});
  // The cases above call the function directly; this shows that the layout puts the cut text in
  // its label.
  input.segments[0].above = cases[3].text;
  const SchemeLayout layout = LayOutScheme(input, kMeasure);
  EXPECT_TRUE(std::any_of(layout.labels.begin(), layout.labels.end(),
                          [&](const auto& l) { return l.text == cases[3].fitted; }));
}

TEST(SchemeLayout, RefusesWhatIsNoForest) {
  struct Case {
    const char* name;
    int nodes;
    std::vector<std::pair<int, int>> ends;
  };
  // In the ring each node is entered just once, so counting entries does not reveal it; what gives
  // it away is that no root leads to it. The tree beside it makes sure that a root exists at all.
  const Case cases[] = {
      {"an end past the nodes", 2, {{0, 2}}},
      {"a start before the nodes", 2, {{-1, 1}}},
      {"a node entered twice", 3, {{0, 2}, {1, 2}}},
      {"a segment to itself", 2, {{0, 1}, {1, 1}}},
      {"a ring beside a tree", 5, {{0, 1}, {2, 3}, {3, 4}, {4, 2}}},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(LayOutScheme(Tree(c.nodes, c.ends), kMeasure), std::invalid_argument) << c.name;
  }
}

}  // namespace
}  // namespace gascalc
