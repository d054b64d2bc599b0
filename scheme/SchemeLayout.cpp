#include "SchemeLayout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <utility>

namespace gascalc {
namespace {

// Sizes in em. A label box is one em high with its baseline where a sans
// face's descenders still fit inside. A node's number stands in its circle
// with its capitals' box (digits are as high as capitals) kCircleMargin
// inside the edge; every circle is as large as the most common numbers
// need (up to kCommonNumber wide), a longer number's larger.
constexpr double kCapitals = 0.72;
constexpr double kCircleMargin = 0.12;
constexpr double kMinRadius = 0.5;
constexpr double kCommonNumber = 2.4;
constexpr double kLabelHeight = 1.0;
constexpr double kBaseline = 0.8;
constexpr double kLineGap = 0.15;  // between a line and the label over or under it
constexpr double kSideGap = 0.3;   // between a circle and a label, and between labels
constexpr double kRowGap = 0.6;    // between the labels under one row and over the next
constexpr double kMargin = 0.5;
constexpr double kMinRun = 2.0;  // a segment without labels is still seen as a line
constexpr double kBand = kLabelHeight + kLineGap;  // a row's labels over or under its line
constexpr double kCircleGap = 0.3;                 // between circles one over the other
constexpr double kBandGap = 2.0;  // between the bands of a folded drawing, over their margins

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The radius of a circle that holds a number `width` wide, up to a
// twentieth of an em, so that circles of nearly the same size are the same;
// a node without a number needs none.
double NumberRadius(double width) {
  if (width < 0) return 0;
  return std::ceil((std::hypot(width / 2, kCapitals / 2) + kCircleMargin) * 20 - 1e-9) / 20;
}

// A point `by` from `from` towards `to`.
SchemePoint Towards(SchemePoint from, SchemePoint to, double by) {
  const double length = std::hypot(to.x - from.x, to.y - from.y);
  if (length <= 0) return from;
  return {from.x + (to.x - from.x) * by / length, from.y + (to.y - from.y) * by / length};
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

// The room a node's pressure takes left of its circle, gap to the circle included.
double LeftRoom(double pressure) {
  return pressure < 0 ? 0 : pressure + kSideGap;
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
    case SchemeLabelKind::RunsOn:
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

double SchemePlan::Radius(int node) const {
  const double number =
      std::max(radius_, NumberRadius(LabelWidth(SchemeLabelKind::NodeNumber, node)));
  return node == shape_.source ? number + kSchemeSourceRing : number;
}

SchemeLayout::Circle SchemePlan::Circle(int node) const {
  return {.centre = {columnX_[depth_[node]], RowY(Band(node), row_[node])},
          .radius = Radius(node),
          .marked = shape_.nodeMarked[node] != 0,
          .source = node == shape_.source};
}

double SchemePlan::RunY(int segment) const {
  const int from = shape_.segments[segment].from;
  return Folded(segment) ? RowY(Band(from), exitRow_[segment])
                         : Circle(shape_.segments[segment].to).centre.y;
}

int SchemePlan::LinePoints(int segment, std::array<SchemePoint, 3>& points) const {
  const auto& ends = shape_.segments[segment];
  const SchemePoint from = Circle(ends.from).centre;
  // To the end node's circle, or to the band's edge where the line runs on.
  const SchemePoint to = Folded(segment) ? SchemePoint{exitX_[Band(ends.from)], RunY(segment)}
                                         : Circle(ends.to).centre;
  const SchemePoint end = Folded(segment) ? to : SchemePoint{to.x - Radius(ends.to), to.y};
  if (trunkFromRow_[segment] < 0) {
    points = {Towards(from, to, Radius(ends.from)), end};
    return 2;
  }
  // A trunk that starts at the node itself starts at its circle's edge.
  SchemePoint start{from.x, RowY(Band(ends.from), trunkFromRow_[segment])};
  const SchemePoint corner{from.x, end.y};
  if (start.y == from.y) start = Towards(from, corner, Radius(ends.from));
  points = {start, corner, end};
  return 3;
}

int SchemePlan::ResumedPoints(int segment, std::array<SchemePoint, 2>& points) const {
  if (!Folded(segment)) return 0;
  const int to = shape_.segments[segment].to;
  const SchemePoint centre = Circle(to).centre;
  points = {SchemePoint{entryX_[Band(to)], centre.y}, SchemePoint{centre.x - Radius(to), centre.y}};
  return 2;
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
    case SchemeLabelKind::NodeNumber: {
      const SchemePoint centre = Circle(owner).centre;
      label.left = centre.x - width / 2;
      label.top = centre.y - kCapitals / 2;
      label.height = kCapitals;
      label.marked = shape_.nodeMarked[owner] != 0;
      label.baseline = label.top + kCapitals;
      return label;
    }
    case SchemeLabelKind::NodePressure: {
      const SchemePoint centre = Circle(owner).centre;
      label.left = centre.x - Radius(owner) - kSideGap - width;
      label.top = centre.y + kLineGap;
      label.marked = shape_.nodeMarked[owner] != 0;
      break;
    }
    case SchemeLabelKind::SegmentAbove:
    case SchemeLabelKind::SegmentBelow: {
      const auto& segment = shape_.segments[owner];
      const SchemePoint from = Circle(segment.from).centre;
      const double y = RunY(owner);
      label.left = from.x + columnRadius_[depth_[segment.from]] + kSideGap;
      label.top =
          kind == SchemeLabelKind::SegmentAbove ? y - kLineGap - kLabelHeight : y + kLineGap;
      label.marked = segment.marked;
      break;
    }
    case SchemeLabelKind::RunsOn:
      return std::nullopt;  // two of them, in FoldLetters()
  }
  label.baseline = label.top + kBaseline;
  return label;
}

SchemePlan PlanScheme(SchemeShape shape, const SchemeLabelText& texts, const MeasureText& measure,
                      const SchemeProgress& progress, double foldWidth) {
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

  // Every circle as large as the common numbers need, a longer number's
  // as its own; the source's with its ring round it.
  if (plan.shape_.source < 0 || static_cast<std::size_t>(plan.shape_.source) >= nodeCount) {
    plan.shape_.source = -1;
  }
  plan.radius_ = kMinRadius;
  for (std::size_t n = 0; n < nodeCount; ++n) {
    const double number = plan.labelWidths_[2 * n];
    plan.radius_ = std::max(plan.radius_, NumberRadius(std::min(number, kCommonNumber)));
  }
  std::vector<double>& columnRadius = plan.columnRadius_;
  columnRadius.assign(placed.maxDepth + 1, 0.0);
  double largest = 0;
  for (std::size_t n = 0; n < nodeCount; ++n) {
    const double radius = plan.Radius(static_cast<int>(n));
    double& column = columnRadius[placed.depth[n]];
    column = std::max(column, radius);
    largest = std::max(largest, radius);
  }
  // Rows far enough apart for the labels under one and over the next, and
  // for circles one over the other.
  plan.rowPitch_ = std::max(2 * kBand + kRowGap, 2 * largest + kCircleGap);
  plan.firstRowY_ = kMargin + std::max(kBand, largest);
  plan.bottomRoom_ = std::max(kBand, largest);

  // Columns by depth, each as far from the one before as its widest
  // segment needs: the labels over and under the run, then the end node's
  // pressure left of its circle.
  const auto nodeRoom = [&](std::size_t n) { return LeftRoom(plan.labelWidths_[2 * n + 1]); };
  std::vector<double>& columnX = plan.columnX_;
  columnX.assign(placed.maxDepth + 1, 0.0);
  double rootRoom = 0;
  for (std::size_t n = 0; n < nodeCount; ++n) {
    if (entering[n] < 0) rootRoom = std::max(rootRoom, nodeRoom(n));
  }
  columnX[0] = kMargin + rootRoom + columnRadius[0];
  std::vector<double> run(placed.maxDepth, kMinRun);
  // What a fold needs: by depth, the run of the segments out of it up to
  // their end nodes' pressures, and the room of its nodes' pressures.
  std::vector<double> labelsRun(placed.maxDepth, kMinRun);
  std::vector<double> entryRoom(placed.maxDepth + 1, 0.0);
  for (std::size_t n = 0; n < nodeCount; ++n) {
    double& room = entryRoom[placed.depth[n]];
    room = std::max(room, nodeRoom(n));
  }
  for (std::size_t s = 0; s < segmentCount; ++s) {
    const auto& segment = plan.shape_.segments[s];
    const double above = plan.labelWidths_[2 * (nodeCount + s)];
    const double below = plan.labelWidths_[2 * (nodeCount + s) + 1];
    const double labels = std::max({0.0, above, below});
    const double needed = kSideGap + labels + kSideGap + nodeRoom(segment.to);
    const int depth = placed.depth[segment.from];
    run[depth] = std::max(run[depth], needed);
    labelsRun[depth] = std::max(labelsRun[depth], kSideGap + labels + kSideGap);
  }
  for (int d = 0; d < placed.maxDepth; ++d) {
    columnX[d + 1] = columnX[d] + columnRadius[d] + run[d] + columnRadius[d + 1];
  }

  plan.depth_ = std::move(placed.depth);
  plan.row_ = std::move(placed.row);
  plan.trunkFromRow_ = std::move(placed.trunkFromRow);
  plan.bandTop_ = {0};
  plan.bandRows_ = {placed.rows};
  plan.width_ = columnX.back() + columnRadius.back() + kMargin;
  if (foldWidth > 0 && plan.width_ > foldWidth) {
    plan.Fold(foldWidth, measure, labelsRun, entryRoom);
  }
  plan.height_ = plan.RowY(static_cast<int>(plan.bandRows_.size()) - 1, plan.bandRows_.back() - 1) +
                 plan.bottomRoom_ + kMargin;
  return plan;
}

void SchemePlan::Fold(double width, const MeasureText& measure,
                      const std::vector<double>& labelsRun, const std::vector<double>& entryRoom) {
  const int maxDepth = static_cast<int>(columnX_.size()) - 1;
  const int segmentCount = SegmentCount();
  // Room for the widest letter, with a number after it where the alphabet
  // runs out.
  std::string number;
  for (int more = (segmentCount - 1) / kFoldLetterCount; more > 0; more /= 10) number += '0';
  double widest = 0;
  for (std::size_t i = 0; i < kFoldLetterCount; ++i) {
    widest = std::max(widest, measure(FoldLetter(i) + number));
  }
  const double letterRoom = kSideGap + widest;
  const double entry = kMargin + letterRoom;
  const std::vector<double> unfolded = columnX_;
  // Where a column's circles stand when it starts a band.
  const auto firstX = [&](int start) {
    return start == 0 ? unfolded[0]
                      : entry + std::max(kMinRun, entryRoom[start]) + columnRadius_[start];
  };
  const auto exitX = [&](int start, int last) {
    return firstX(start) + unfolded[last] - unfolded[start] + columnRadius_[last] + labelsRun[last];
  };
  const auto bandWidth = [&](int start, int last) {
    if (last == maxDepth) {
      return firstX(start) + unfolded[last] - unfolded[start] + columnRadius_[last] + kMargin;
    }
    return exitX(start, last) + letterRoom + kMargin;
  };
  // Each band as many columns as fit, one at least.
  std::vector<int> starts = {0};
  for (int depth = 1; depth <= maxDepth; ++depth) {
    if (bandWidth(starts.back(), depth) > width) starts.push_back(depth);
  }
  if (starts.size() < 2) return;
  const int bands = static_cast<int>(starts.size());
  bandOfDepth_.assign(maxDepth + 1, 0);
  exitX_.assign(bands, 0.0);
  entryX_.assign(bands, entry);
  width_ = 0;
  for (int band = 0; band < bands; ++band) {
    const int start = starts[band];
    const int last = band + 1 < bands ? starts[band + 1] - 1 : maxDepth;
    for (int depth = start; depth <= last; ++depth) {
      bandOfDepth_[depth] = band;
      columnX_[depth] = firstX(start) + unfolded[depth] - unfolded[start];
    }
    if (last < maxDepth) exitX_[band] = exitX(start, last);
    width_ = std::max(width_, bandWidth(start, last));
  }

  // Each band keeps the rows something is drawn on in it: its nodes' and
  // those of the lines leaving it; rows that only trunks pass go.
  const int nodeCount = NodeCount();
  std::vector<std::vector<int>> kept(bands);
  for (int n = 0; n < nodeCount; ++n) kept[Band(n)].push_back(row_[n]);
  exitRow_.assign(segmentCount, -1);
  for (int s = 0; s < segmentCount; ++s) {
    const auto& segment = shape_.segments[s];
    if (Band(segment.to) != Band(segment.from))
      kept[Band(segment.from)].push_back(row_[segment.to]);
  }
  for (auto& rows : kept) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  }
  const auto rowIn = [&](int band, int row) {
    const auto& rows = kept[band];
    return static_cast<int>(std::lower_bound(rows.begin(), rows.end(), row) - rows.begin());
  };
  for (int s = 0; s < segmentCount; ++s) {
    const auto& segment = shape_.segments[s];
    const int band = Band(segment.from);
    if (Band(segment.to) != band) exitRow_[s] = rowIn(band, row_[segment.to]);
    if (trunkFromRow_[s] >= 0) trunkFromRow_[s] = rowIn(band, trunkFromRow_[s]);
  }
  for (int n = 0; n < nodeCount; ++n) row_[n] = rowIn(Band(n), row_[n]);
  bandRows_.assign(bands, 0);
  bandTop_.assign(bands, 0.0);
  for (int band = 0; band < bands; ++band) {
    bandRows_[band] = static_cast<int>(kept[band].size());
    if (band + 1 < bands) {
      bandTop_[band + 1] = RowY(band, bandRows_[band] - 1) + bottomRoom_ + kMargin + kBandGap;
    }
  }

  // The letters, band by band and down each band: where the line leaves,
  // after its end; where it comes in, before its start.
  std::vector<int> leaving;
  for (int s = 0; s < segmentCount; ++s) {
    if (Folded(s)) leaving.push_back(s);
  }
  std::sort(leaving.begin(), leaving.end(), [&](int a, int b) {
    const int bandA = Band(shape_.segments[a].from), bandB = Band(shape_.segments[b].from);
    return bandA != bandB ? bandA < bandB : exitRow_[a] < exitRow_[b];
  });
  for (std::size_t i = 0; i < leaving.size(); ++i) {
    const int s = leaving[i];
    const std::string text = FoldLetter(i);
    const double letterWidth = std::max(0.0, measure(text));
    const auto letter = [&](double left, double y) {
      SchemeLayout::Label label;
      label.text = text;
      label.left = left;
      label.top = y - kCapitals / 2;
      label.width = letterWidth;
      label.height = kCapitals;
      label.baseline = label.top + kCapitals;
      label.marked = shape_.segments[s].marked;
      label.kind = SchemeLabelKind::RunsOn;
      label.owner = s;
      return label;
    };
    foldLetters_.push_back(letter(exitX_[Band(shape_.segments[s].from)] + kSideGap, RunY(s)));
    const int to = shape_.segments[s].to;
    foldLetters_.push_back(letter(entryX_[Band(to)] - kSideGap - letterWidth, Circle(to).centre.y));
  }
}

std::string FoldLetter(std::size_t index) {
  // The capitals a drawing marks its breaks with: none that reads as a
  // digit or as another letter.
  static constexpr const char* kLetters[kFoldLetterCount] = {"А", "Б", "В", "Г", "Д", "Е", "Ж", "И",
                                                             "К", "Л", "М", "Н", "П", "Р", "С", "Т",
                                                             "У", "Ф", "Ш", "Э", "Ю", "Я"};
  std::string text = kLetters[index % kFoldLetterCount];
  if (index >= kFoldLetterCount) text += std::to_string(index / kFoldLetterCount);
  return text;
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
    std::array<SchemePoint, 2> resumed;
    const int resumedCount = plan.ResumedPoints(s, resumed);
    layout.lines.push_back({.points = {points.begin(), points.begin() + count},
                            .marked = plan.LineMarked(s),
                            .material = plan.LineMaterial(s),
                            .critical = plan.LineCritical(s),
                            .resumed = {resumed.begin(), resumed.begin() + resumedCount}});
    for (const auto kind : kSegmentLabels) addLabel(kind, s);
  }
  layout.labels.insert(layout.labels.end(), plan.foldLetters_.begin(), plan.foldLetters_.end());
  layout.width = plan.width_;
  layout.height = plan.height_;

  // Right of a column's circles and before the next column's labels nothing
  // but lines is drawn (a folded drawing is cut into its bands instead);
  // between rows, nothing but trunks, and between bands nothing.
  layout.columnCuts.push_back(0);
  if (plan.bandOfDepth_.empty()) {
    const int maxDepth = static_cast<int>(plan.columnX_.size()) - 1;
    for (int d = 0; d < maxDepth; ++d) {
      layout.columnCuts.push_back(plan.columnX_[d] + plan.columnRadius_[d] + kSideGap / 2);
    }
  }
  layout.columnCuts.push_back(layout.width);
  layout.rowCuts.push_back(0);
  for (std::size_t band = 0; band < plan.bandRows_.size(); ++band) {
    const int b = static_cast<int>(band);
    if (band > 0) {
      layout.rowCuts.push_back(plan.bandTop_[band]);
      layout.bandCuts.push_back(plan.bandTop_[band]);
    }
    for (int r = 0; r + 1 < plan.bandRows_[band]; ++r) {
      layout.rowCuts.push_back(plan.RowY(b, r) + plan.rowPitch_ / 2);
    }
  }
  layout.rowCuts.push_back(layout.height);
  return layout;
}

SchemeShape ShapeOf(const SchemeInput& input) {
  SchemeShape shape;
  shape.nodeMarked.reserve(input.nodes.size());
  for (std::size_t n = 0; n < input.nodes.size(); ++n) {
    shape.nodeMarked.push_back(input.nodes[n].marked ? 1 : 0);
    if (input.nodes[n].source && shape.source < 0) shape.source = static_cast<int>(n);
  }
  shape.segments.reserve(input.segments.size());
  for (const auto& segment : input.segments) {
    shape.segments.push_back(
        {segment.from, segment.to, segment.marked, segment.material, segment.critical});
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
      case SchemeLabelKind::RunsOn:
        break;
    }
  };
}

SchemeLayout LayOutScheme(const SchemeInput& input, const MeasureText& measure, double foldWidth) {
  const SchemeLabelText texts = TextsOf(input);
  return LayOutScheme(PlanScheme(ShapeOf(input), texts, measure, {}, foldWidth), texts);
}

}  // namespace gascalc
