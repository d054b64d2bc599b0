#include "SchemeLayout.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>

namespace gascalc {
namespace {

// Sizes in em. A label box is one em high with its baseline where a sans
// face's descenders still fit inside.
constexpr double kRadius = 0.3;
constexpr double kLabelHeight = 1.0;
constexpr double kBaseline = 0.8;
constexpr double kLineGap = 0.15;  // between a line and the label over or under it
constexpr double kSideGap = 0.3;   // between a circle and a label, and between labels
constexpr double kRowGap = 0.6;    // between the labels under one row and over the next
constexpr double kMargin = 0.5;
constexpr double kMinRun = 2.0;  // a segment without labels is still seen as a line
constexpr double kRowPitch = 2 * (kLabelHeight + kLineGap) + kRowGap;

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

double RowY(int row) {
  return kMargin + kLabelHeight + kLineGap + row * kRowPitch;
}

struct Placed {
  std::vector<int> depth;
  std::vector<int> row;
  std::vector<int> trunkFromRow;  // by segment: the row its vertical run starts at, -1 for none
  int rows = 0;
  int maxDepth = 0;
};

// Each node's segments out of it, in segment order, as one array.
struct Children {
  std::vector<int> first;     // by node, into segments; first[n + 1] ends node n's run
  std::vector<int> segments;  // segment indices
};

Children CollectChildren(const SchemeInput& input) {
  const std::size_t nodeCount = input.nodes.size();
  Children children;
  children.first.assign(nodeCount + 1, 0);
  for (const auto& segment : input.segments) ++children.first[segment.from + 1];
  for (std::size_t n = 0; n < nodeCount; ++n) children.first[n + 1] += children.first[n];
  children.segments.resize(input.segments.size());
  std::vector<int> next(children.first.begin(), children.first.end() - 1);
  for (std::size_t s = 0; s < input.segments.size(); ++s) {
    children.segments[next[input.segments[s].from]++] = static_cast<int>(s);
  }
  return children;
}

std::vector<int> CheckForest(const SchemeInput& input) {
  const int nodeCount = static_cast<int>(input.nodes.size());
  std::vector<int> entering(input.nodes.size(), -1);
  for (std::size_t s = 0; s < input.segments.size(); ++s) {
    const auto& segment = input.segments[s];
    if (segment.from < 0 || segment.from >= nodeCount || segment.to < 0 ||
        segment.to >= nodeCount) {
      throw std::invalid_argument("scheme segment " + std::to_string(s) +
                                  ": node index out of range");
    }
    if (entering[segment.to] >= 0) {
      throw std::invalid_argument("scheme segment " + std::to_string(s) +
                                  ": its end node is already entered by segment " +
                                  std::to_string(entering[segment.to]));
    }
    entering[segment.to] = static_cast<int>(s);
  }
  return entering;
}

// Rows and depths in one walk. A first child stays on its parent's row; a
// later one opens the row after everything walked so far, which is below its
// previous sibling's whole subtree because the walk is in preorder. An
// explicit stack, since a chain of segments may be as deep as it is long.
Placed Place(const SchemeInput& input, const std::vector<int>& entering, const Children& children) {
  const std::size_t nodeCount = input.nodes.size();
  Placed placed;
  placed.depth.assign(nodeCount, -1);
  placed.row.assign(nodeCount, -1);
  placed.trunkFromRow.assign(input.segments.size(), -1);
  std::vector<std::pair<int, int>> stack;  // node and the position of its next child
  std::size_t reached = 0;
  for (std::size_t root = 0; root < nodeCount; ++root) {
    if (entering[root] >= 0) continue;
    placed.depth[root] = 0;
    placed.row[root] = placed.rows++;
    ++reached;
    stack.push_back({static_cast<int>(root), children.first[root]});
    while (!stack.empty()) {
      auto& [node, at] = stack.back();
      if (at == children.first[node + 1]) {
        stack.pop_back();
        continue;
      }
      const int parent = node;
      const bool firstChild = at == children.first[parent];
      const int segment = children.segments[at++];
      const int child = input.segments[segment].to;
      placed.depth[child] = placed.depth[parent] + 1;
      placed.maxDepth = std::max(placed.maxDepth, placed.depth[child]);
      if (firstChild) {
        placed.row[child] = placed.row[parent];
      } else {
        const int previous = input.segments[children.segments[at - 2]].to;
        placed.trunkFromRow[segment] = placed.row[previous];
        placed.row[child] = placed.rows++;
      }
      ++reached;
      stack.push_back({child, children.first[child]});
    }
  }
  if (reached != nodeCount) {
    throw std::invalid_argument("scheme segments form a cycle");
  }
  return placed;
}

struct Text {
  std::string text;
  double width = 0;
};

Text Measured(std::string_view text, const MeasureText& measure) {
  Text fitted{FitLabelText(text), 0};
  if (!fitted.text.empty()) fitted.width = std::max(0.0, measure(fitted.text));
  return fitted;
}

// The room a node's labels take left of its circle, gap to the circle included.
double LeftRoom(const Text& number, const Text& pressure) {
  const double widest = std::max(number.width, pressure.width);
  return number.text.empty() && pressure.text.empty() ? 0 : widest + kSideGap;
}

// Takes the text over: each is placed once.
void AddLabel(SchemeLayout& layout, Text& text, double left, double top, bool marked,
              SchemeLayout::Label::Kind kind, int owner) {
  if (text.text.empty()) return;
  layout.labels.push_back({.text = std::move(text.text),
                           .left = left,
                           .top = top,
                           .width = text.width,
                           .height = kLabelHeight,
                           .baseline = top + kBaseline,
                           .marked = marked,
                           .kind = kind,
                           .owner = owner});
}

}  // namespace

std::string FitLabelText(std::string_view text) {
  int codePoints = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsContinuationByte(text[i])) continue;
    if (++codePoints == kMaxLabelCodePoints) {
      // The cut goes before the next character that starts after this one,
      // if there is one.
      std::size_t end = i + 1;
      while (end < text.size() && IsContinuationByte(text[end])) ++end;
      if (end == text.size()) return std::string(text);
      return std::string(text.substr(0, i)) + "…";
    }
  }
  return std::string(text);
}

SchemeLayout LayOutScheme(const SchemeInput& input, const MeasureText& measure) {
  SchemeLayout layout;
  const std::vector<int> entering = CheckForest(input);
  const Children children = CollectChildren(input);
  const Placed placed = Place(input, entering, children);
  const std::size_t nodeCount = input.nodes.size();
  const std::size_t segmentCount = input.segments.size();
  if (nodeCount == 0) {
    layout.columnCuts = {0};
    layout.rowCuts = {0};
    return layout;
  }

  std::vector<Text> numbers, pressures, aboves, belows;
  numbers.reserve(nodeCount);
  pressures.reserve(nodeCount);
  aboves.reserve(segmentCount);
  belows.reserve(segmentCount);
  for (const auto& node : input.nodes) {
    numbers.push_back(Measured(node.number, measure));
    pressures.push_back(Measured(node.pressure, measure));
  }
  for (const auto& segment : input.segments) {
    aboves.push_back(Measured(segment.above, measure));
    belows.push_back(Measured(segment.below, measure));
  }

  // Columns by depth, each as far from the one before as its widest
  // segment needs: the labels over and under the run, then the end node's
  // own labels left of its circle.
  std::vector<double> columnX(placed.maxDepth + 1, 0.0);
  double rootRoom = 0;
  for (std::size_t n = 0; n < nodeCount; ++n) {
    if (entering[n] < 0) rootRoom = std::max(rootRoom, LeftRoom(numbers[n], pressures[n]));
  }
  columnX[0] = kMargin + rootRoom + kRadius;
  std::vector<double> run(placed.maxDepth, kMinRun);
  for (std::size_t s = 0; s < segmentCount; ++s) {
    const int to = input.segments[s].to;
    const double labels = std::max(aboves[s].width, belows[s].width);
    const double needed = kSideGap + labels + kSideGap + LeftRoom(numbers[to], pressures[to]);
    double& room = run[placed.depth[input.segments[s].from]];
    room = std::max(room, needed);
  }
  for (int d = 0; d < placed.maxDepth; ++d) columnX[d + 1] = columnX[d] + 2 * kRadius + run[d];

  layout.circles.reserve(nodeCount);
  layout.labels.reserve(2 * (nodeCount + segmentCount));
  for (std::size_t n = 0; n < nodeCount; ++n) {
    const SchemePoint centre{columnX[placed.depth[n]], RowY(placed.row[n])};
    const bool marked = input.nodes[n].marked;
    layout.circles.push_back({centre, kRadius, marked});
    const double right = centre.x - kRadius - kSideGap;
    const int owner = static_cast<int>(n);
    using Kind = SchemeLayout::Label::Kind;
    AddLabel(layout, numbers[n], right - numbers[n].width, centre.y - kLineGap - kLabelHeight,
             marked, Kind::NodeNumber, owner);
    AddLabel(layout, pressures[n], right - pressures[n].width, centre.y + kLineGap, marked,
             Kind::NodePressure, owner);
  }

  layout.lines.reserve(segmentCount);
  for (std::size_t s = 0; s < segmentCount; ++s) {
    const auto& segment = input.segments[s];
    const SchemePoint from = layout.circles[segment.from].centre;
    const SchemePoint to = layout.circles[segment.to].centre;
    SchemeLayout::Line line{.points = {}, .marked = segment.marked};
    if (placed.trunkFromRow[s] < 0) {
      line.points = {from, to};
    } else {
      line.points = {{from.x, RowY(placed.trunkFromRow[s])}, {from.x, to.y}, to};
    }
    layout.lines.push_back(std::move(line));
    const double left = from.x + kRadius + kSideGap;
    const int owner = static_cast<int>(s);
    using Kind = SchemeLayout::Label::Kind;
    AddLabel(layout, aboves[s], left, to.y - kLineGap - kLabelHeight, segment.marked,
             Kind::SegmentAbove, owner);
    AddLabel(layout, belows[s], left, to.y + kLineGap, segment.marked, Kind::SegmentBelow, owner);
  }

  layout.width = columnX.back() + kRadius + kMargin;
  layout.height = RowY(placed.rows - 1) + kLineGap + kLabelHeight + kMargin;

  // Right of a column's circles and before the next column's labels nothing
  // but lines is drawn; between rows, nothing but trunks.
  layout.columnCuts.reserve(placed.maxDepth + 2);
  layout.columnCuts.push_back(0);
  for (int d = 0; d < placed.maxDepth; ++d) {
    layout.columnCuts.push_back(columnX[d] + kRadius + kSideGap / 2);
  }
  layout.columnCuts.push_back(layout.width);
  layout.rowCuts.reserve(placed.rows + 1);
  layout.rowCuts.push_back(0);
  for (int r = 0; r + 1 < placed.rows; ++r) layout.rowCuts.push_back(RowY(r) + kRowPitch / 2);
  layout.rowCuts.push_back(layout.height);
  return layout;
}

}  // namespace gascalc
