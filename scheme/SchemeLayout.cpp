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

Children CollectChildren(const SchemeShape& shape) {
  const std::size_t nodeCount = shape.nodeMarked.size();
  Children children;
  children.first.assign(nodeCount + 1, 0);
  for (const auto& segment : shape.segments) ++children.first[segment.from + 1];
  for (std::size_t n = 0; n < nodeCount; ++n) children.first[n + 1] += children.first[n];
  children.segments.resize(shape.segments.size());
  std::vector<int> next(children.first.begin(), children.first.end() - 1);
  for (std::size_t s = 0; s < shape.segments.size(); ++s) {
    children.segments[next[shape.segments[s].from]++] = static_cast<int>(s);
  }
  return children;
}

std::vector<int> CheckForest(const SchemeShape& shape) {
  const int nodeCount = static_cast<int>(shape.nodeMarked.size());
  std::vector<int> entering(shape.nodeMarked.size(), -1);
  for (std::size_t s = 0; s < shape.segments.size(); ++s) {
    const auto& segment = shape.segments[s];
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
Placed Place(const SchemeShape& shape, const std::vector<int>& entering, const Children& children) {
  const std::size_t nodeCount = shape.nodeMarked.size();
  Placed placed;
  placed.depth.assign(nodeCount, -1);
  placed.row.assign(nodeCount, -1);
  placed.trunkFromRow.assign(shape.segments.size(), -1);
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
      const int child = shape.segments[segment].to;
      placed.depth[child] = placed.depth[parent] + 1;
      placed.maxDepth = std::max(placed.maxDepth, placed.depth[child]);
      if (firstChild) {
        placed.row[child] = placed.row[parent];
      } else {
        const int previous = shape.segments[children.segments[at - 2]].to;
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

constexpr double kNoLabel = -1;

// The room a node's labels take left of its circle, gap to the circle included.
double LeftRoom(double number, double pressure) {
  const double widest = std::max(number, pressure);
  return number < 0 && pressure < 0 ? 0 : widest + kSideGap;
}

std::size_t LabelSlot(SchemeLabelKind kind, int owner, std::size_t nodeCount) {
  const auto index = static_cast<std::size_t>(owner);
  switch (kind) {
    case SchemeLabelKind::NodeNumber:
      return 2 * index;
    case SchemeLabelKind::NodePressure:
      return 2 * index + 1;
    case SchemeLabelKind::SegmentAbove:
      return 2 * (nodeCount + index);
    case SchemeLabelKind::SegmentBelow:
      break;
  }
  return 2 * (nodeCount + index) + 1;
}

constexpr SchemeLabelKind kNodeLabels[] = {SchemeLabelKind::NodeNumber,
                                           SchemeLabelKind::NodePressure};
constexpr SchemeLabelKind kSegmentLabels[] = {SchemeLabelKind::SegmentAbove,
                                              SchemeLabelKind::SegmentBelow};

}  // namespace

void FitLabelTextInPlace(std::string& text) {
  int codePoints = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsContinuationByte(text[i])) continue;
    if (++codePoints == kMaxLabelCodePoints) {
      // The cut goes before the next character that starts after this one,
      // if there is one.
      std::size_t end = i + 1;
      while (end < text.size() && IsContinuationByte(text[end])) ++end;
      if (end == text.size()) return;
      text.resize(i);
      text += "…";
      return;
    }
  }
}

std::string FitLabelText(std::string_view text) {
  std::string fitted(text);
  FitLabelTextInPlace(fitted);
  return fitted;
}

double& SchemePlan::LabelWidth(SchemeLabelKind kind, int owner) {
  return labelWidths_[LabelSlot(kind, owner, shape_.nodeMarked.size())];
}

double SchemePlan::LabelWidth(SchemeLabelKind kind, int owner) const {
  return labelWidths_[LabelSlot(kind, owner, shape_.nodeMarked.size())];
}

SchemeLayout::Circle SchemePlan::Circle(int node) const {
  return {{columnX_[depth_[node]], RowY(row_[node])}, kRadius, shape_.nodeMarked[node] != 0};
}

int SchemePlan::LinePoints(int segment, std::array<SchemePoint, 3>& points) const {
  const auto& ends = shape_.segments[segment];
  const SchemePoint from = Circle(ends.from).centre;
  const SchemePoint to = Circle(ends.to).centre;
  if (trunkFromRow_[segment] < 0) {
    points = {from, to};
    return 2;
  }
  points = {SchemePoint{from.x, RowY(trunkFromRow_[segment])}, SchemePoint{from.x, to.y}, to};
  return 3;
}

std::optional<SchemeLayout::Label> SchemePlan::Label(SchemeLabelKind kind, int owner) const {
  const double width = LabelWidth(kind, owner);
  if (width < 0) return std::nullopt;
  SchemeLayout::Label label;
  label.width = width;
  label.height = kLabelHeight;
  label.kind = kind;
  label.owner = owner;
  switch (kind) {
    case SchemeLabelKind::NodeNumber:
    case SchemeLabelKind::NodePressure: {
      const SchemePoint centre = Circle(owner).centre;
      label.left = centre.x - kRadius - kSideGap - width;
      label.top = kind == SchemeLabelKind::NodeNumber ? centre.y - kLineGap - kLabelHeight
                                                      : centre.y + kLineGap;
      label.marked = shape_.nodeMarked[owner] != 0;
      break;
    }
    case SchemeLabelKind::SegmentAbove:
    case SchemeLabelKind::SegmentBelow: {
      const auto& segment = shape_.segments[owner];
      const SchemePoint from = Circle(segment.from).centre;
      const SchemePoint to = Circle(segment.to).centre;
      label.left = from.x + kRadius + kSideGap;
      label.top =
          kind == SchemeLabelKind::SegmentAbove ? to.y - kLineGap - kLabelHeight : to.y + kLineGap;
      label.marked = segment.marked;
      break;
    }
  }
  label.baseline = label.top + kBaseline;
  return label;
}

SchemePlan PlanScheme(SchemeShape shape, const SchemeLabelText& texts, const MeasureText& measure,
                      const SchemeProgress& progress) {
  SchemePlan plan;
  const std::vector<int> entering = CheckForest(shape);
  Placed placed = [&] {
    const Children children = CollectChildren(shape);
    return Place(shape, entering, children);
  }();
  const std::size_t nodeCount = shape.nodeMarked.size();
  const std::size_t segmentCount = shape.segments.size();
  plan.shape_ = std::move(shape);
  if (nodeCount == 0) return plan;

  plan.labelWidths_.assign(2 * (nodeCount + segmentCount), kNoLabel);
  std::string text;
  const auto measureLabel = [&](SchemeLabelKind kind, int owner) {
    text.clear();
    texts(kind, owner, text);
    FitLabelTextInPlace(text);
    if (!text.empty()) plan.LabelWidth(kind, owner) = std::max(0.0, measure(text));
  };
  const std::size_t total = nodeCount + segmentCount;
  constexpr std::size_t kProgressStep = 4096;
  for (std::size_t n = 0; n < nodeCount; ++n) {
    for (const auto kind : kNodeLabels) measureLabel(kind, static_cast<int>(n));
    if (progress && n % kProgressStep == 0) progress(n, total);
  }
  for (std::size_t s = 0; s < segmentCount; ++s) {
    for (const auto kind : kSegmentLabels) measureLabel(kind, static_cast<int>(s));
    if (progress && s % kProgressStep == 0) progress(nodeCount + s, total);
  }
  if (progress) progress(total, total);

  // Columns by depth, each as far from the one before as its widest
  // segment needs: the labels over and under the run, then the end node's
  // own labels left of its circle.
  const auto nodeRoom = [&](std::size_t n) {
    return LeftRoom(plan.labelWidths_[2 * n], plan.labelWidths_[2 * n + 1]);
  };
  std::vector<double>& columnX = plan.columnX_;
  columnX.assign(placed.maxDepth + 1, 0.0);
  double rootRoom = 0;
  for (std::size_t n = 0; n < nodeCount; ++n) {
    if (entering[n] < 0) rootRoom = std::max(rootRoom, nodeRoom(n));
  }
  columnX[0] = kMargin + rootRoom + kRadius;
  std::vector<double> run(placed.maxDepth, kMinRun);
  for (std::size_t s = 0; s < segmentCount; ++s) {
    const auto& segment = plan.shape_.segments[s];
    const double above = plan.labelWidths_[2 * (nodeCount + s)];
    const double below = plan.labelWidths_[2 * (nodeCount + s) + 1];
    const double labels = std::max({0.0, above, below});
    const double needed = kSideGap + labels + kSideGap + nodeRoom(segment.to);
    double& room = run[placed.depth[segment.from]];
    room = std::max(room, needed);
  }
  for (int d = 0; d < placed.maxDepth; ++d) columnX[d + 1] = columnX[d] + 2 * kRadius + run[d];

  plan.depth_ = std::move(placed.depth);
  plan.row_ = std::move(placed.row);
  plan.trunkFromRow_ = std::move(placed.trunkFromRow);
  plan.rows_ = placed.rows;
  plan.width_ = columnX.back() + kRadius + kMargin;
  plan.height_ = RowY(placed.rows - 1) + kLineGap + kLabelHeight + kMargin;
  return plan;
}

SchemeLayout LayOutScheme(const SchemePlan& plan, const SchemeLabelText& texts) {
  SchemeLayout layout;
  const int nodeCount = plan.NodeCount();
  const int segmentCount = plan.SegmentCount();
  if (nodeCount == 0) {
    layout.columnCuts = {0};
    layout.rowCuts = {0};
    return layout;
  }
  const auto addLabel = [&](SchemeLabelKind kind, int owner) {
    auto label = plan.Label(kind, owner);
    if (!label) return;
    texts(kind, owner, label->text);
    FitLabelTextInPlace(label->text);
    layout.labels.push_back(std::move(*label));
  };
  layout.circles.reserve(nodeCount);
  layout.labels.reserve(2 * (static_cast<std::size_t>(nodeCount) + segmentCount));
  for (int n = 0; n < nodeCount; ++n) {
    layout.circles.push_back(plan.Circle(n));
    for (const auto kind : kNodeLabels) addLabel(kind, n);
  }
  layout.lines.reserve(segmentCount);
  for (int s = 0; s < segmentCount; ++s) {
    std::array<SchemePoint, 3> points;
    const int count = plan.LinePoints(s, points);
    layout.lines.push_back({.points = {points.begin(), points.begin() + count},
                            .marked = plan.LineMarked(s),
                            .material = plan.LineMaterial(s)});
    for (const auto kind : kSegmentLabels) addLabel(kind, s);
  }
  layout.width = plan.width_;
  layout.height = plan.height_;

  // Right of a column's circles and before the next column's labels nothing
  // but lines is drawn; between rows, nothing but trunks.
  const int maxDepth = static_cast<int>(plan.columnX_.size()) - 1;
  layout.columnCuts.reserve(maxDepth + 2);
  layout.columnCuts.push_back(0);
  for (int d = 0; d < maxDepth; ++d) {
    layout.columnCuts.push_back(plan.columnX_[d] + kRadius + kSideGap / 2);
  }
  layout.columnCuts.push_back(layout.width);
  layout.rowCuts.reserve(plan.rows_ + 1);
  layout.rowCuts.push_back(0);
  for (int r = 0; r + 1 < plan.rows_; ++r) layout.rowCuts.push_back(RowY(r) + kRowPitch / 2);
  layout.rowCuts.push_back(layout.height);
  return layout;
}

SchemeShape ShapeOf(const SchemeInput& input) {
  SchemeShape shape;
  shape.nodeMarked.reserve(input.nodes.size());
  for (const auto& node : input.nodes) shape.nodeMarked.push_back(node.marked ? 1 : 0);
  shape.segments.reserve(input.segments.size());
  for (const auto& segment : input.segments) {
    shape.segments.push_back({segment.from, segment.to, segment.marked, segment.material});
  }
  return shape;
}

SchemeLabelText TextsOf(const SchemeInput& input) {
  return [&input](SchemeLabelKind kind, int owner, std::string& text) {
    switch (kind) {
      case SchemeLabelKind::NodeNumber:
        text = input.nodes[owner].number;
        break;
      case SchemeLabelKind::NodePressure:
        text = input.nodes[owner].pressure;
        break;
      case SchemeLabelKind::SegmentAbove:
        text = input.segments[owner].above;
        break;
      case SchemeLabelKind::SegmentBelow:
        text = input.segments[owner].below;
        break;
    }
  };
}

SchemeLayout LayOutScheme(const SchemeInput& input, const MeasureText& measure) {
  const SchemeLabelText texts = TextsOf(input);
  return LayOutScheme(PlanScheme(ShapeOf(input), texts, measure), texts);
}

}  // namespace gascalc
