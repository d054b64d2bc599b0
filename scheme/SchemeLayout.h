#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The calculation scheme laid out as a tidy tree, in plain C++: positions of
// node circles, segment lines and labels, in units of the labels' font size
// (1 = one em), x to the right and y downwards. A node's number is written
// inside its circle, which is as large as the number needs; its pressure
// beside it. The report paints it; the DXF writer draws the same layout
// measured with room for CAD programs' faces.

namespace gascalc {

// A segment's pipe material, which the DXF drawing shows by layer, colour
// and line type.
enum class SchemeMaterial : unsigned char { Other, Polyethylene, Steel, UsedSteel };

struct SchemeNode {
  std::string number;  // the node's number as the table holds it
  // The pressure there as the table shows it ("0,28", "нет давления"); may be empty.
  std::string pressure;
  bool marked = false;  // drawn in red
  bool source = false;  // where the gas comes from: the tie-in
};

// A pipe segment from node `from` to node `to` (indices into nodes). Every
// node is the `to` of at most one segment; a node that is nobody's `to` is a
// root. The segments form a forest (no cycles).
struct SchemeSegment {
  int from = 0;
  int to = 0;
  std::string above;  // the label over the line: "3: ПЭ 100 SDR 11 110×10,0"
  std::string below;  // the label under the line: "L=120 м, Q=45,5 м³/ч"
  bool marked = false;
  SchemeMaterial material = SchemeMaterial::Other;
  bool critical = false;  // on the route to the lowest pressure
};

struct SchemeInput {
  std::vector<SchemeNode> nodes;
  std::vector<SchemeSegment> segments;
};

// The width, in em, of a text set on one line.
using MeasureText = std::function<double(std::string_view)>;

struct SchemePoint {
  double x = 0;
  double y = 0;
};

// The labels a node or a segment may have. RunsOn is the letter where a
// folded drawing breaks a segment's line: once at the end of the band it
// leaves, once at the start of the band it goes on in.
enum class SchemeLabelKind { NodeNumber, NodePressure, SegmentAbove, SegmentBelow, RunsOn };

struct SchemeLayout {
  struct Circle {
    SchemePoint centre;
    double radius = 0;
    bool marked = false;
    bool source = false;  // drawn as the source: its radius holds a ring round the number's circle
  };
  // One segment's polyline, from its start node's circle to its end node's,
  // each end on the circle's edge and the piece there pointing at its
  // centre. A later branch starts on the trunk where the branch before it
  // turns off.
  struct Line {
    std::vector<SchemePoint> points;
    bool marked = false;
    SchemeMaterial material = SchemeMaterial::Other;
    bool critical = false;
    // Where the drawing is folded and the line runs on into the next band:
    // its piece there, from that band's left edge to the end node's
    // circle; `points` then end at the right edge of the band it leaves.
    // Empty for a line drawn whole.
    std::vector<SchemePoint> resumed = {};
  };
  struct Label {
    std::string text;  // one line, as it is to be drawn (long texts cut with "…")
    // The box it is drawn in; a node's number's is its capitals' box,
    // centred in its circle.
    double left = 0, top = 0, width = 0, height = 0;
    double baseline = 0;  // y of the text's baseline
    bool marked = false;
    using Kind = SchemeLabelKind;
    Kind kind = Kind::NodeNumber;
    int owner = -1;  // the node's or the segment's index, as kind says
  };
  std::vector<Circle> circles;  // by node index
  std::vector<Line> lines;      // by segment index
  std::vector<Label> labels;    // node numbers, pressures, segment labels and fold letters
  double width = 0;
  double height = 0;
  // Where the drawing may be cut into pages without cutting a label or a
  // circle: x values (ascending, 0 and width included) and y values alike.
  std::vector<double> columnCuts;
  std::vector<double> rowCuts;
  // Of those, where a folded drawing's bands meet: where a cut breaks no
  // line at all.
  std::vector<double> bandCuts;
};

// A scheme's nodes and segments without their texts: what SchemeInput says
// but the labels.
struct SchemeShape {
  struct Segment {
    int from = 0;
    int to = 0;
    bool marked = false;
    SchemeMaterial material = SchemeMaterial::Other;
    bool critical = false;
  };
  std::vector<char> nodeMarked;  // by node
  std::vector<Segment> segments;
  int source = -1;  // the node drawn as the source, -1 for none
};

// Writes the whole text of a node's or a segment's label (not yet fitted)
// to `text`, which comes empty; an empty text means no label. The texts are
// asked for as they are needed, so that a scheme of a million segments need
// not hold four million strings.
using SchemeLabelText = std::function<void(SchemeLabelKind kind, int owner, std::string& text)>;

// Told now and then how many of `total` items are done; may throw to stop.
using SchemeProgress = std::function<void(std::size_t done, std::size_t total)>;

class SchemePlan;

// The plan of a scheme's layout; throws as LayOutScheme does. `progress`
// counts the nodes and segments measured. A drawing wider than a positive
// `foldWidth` (em) is folded: cut between its columns into bands that
// width, laid one under the other, each without the rows where only trunks
// pass; a line from one band into the next breaks at a letter on both
// sides (RunsOn labels).
SchemePlan PlanScheme(SchemeShape shape, const SchemeLabelText& texts, const MeasureText& measure,
                      const SchemeProgress& progress = {}, double foldWidth = 0);

// The whole layout of a plan, with the texts fitted to their labels.
SchemeLayout LayOutScheme(const SchemePlan& plan, const SchemeLabelText& texts);

// The layout as numbers only: where each circle, line and label goes and
// how wide each label is, but no text, which a drawing asks for again as it
// draws the label. Some 50 bytes a node and segment where SchemeLayout
// takes hundreds; a drawing made from it is the one made from the
// SchemeLayout of the same scheme.
class SchemePlan {
 public:
  int NodeCount() const { return static_cast<int>(shape_.nodeMarked.size()); }
  int SegmentCount() const { return static_cast<int>(shape_.segments.size()); }
  double Width() const { return width_; }
  double Height() const { return height_; }

  SchemeLayout::Circle Circle(int node) const;
  // The points of a segment's line, as SchemeLayout::Line has them; returns
  // how many there are.
  int LinePoints(int segment, std::array<SchemePoint, 3>& points) const;
  // The points of a segment's line in the next band, as
  // SchemeLayout::Line::resumed has them; returns 0 for a line drawn whole.
  int ResumedPoints(int segment, std::array<SchemePoint, 2>& points) const;
  // The letters of a folded drawing, with their texts.
  const std::vector<SchemeLayout::Label>& FoldLetters() const { return foldLetters_; }
  bool LineMarked(int segment) const { return shape_.segments[segment].marked; }
  SchemeMaterial LineMaterial(int segment) const { return shape_.segments[segment].material; }
  bool LineCritical(int segment) const { return shape_.segments[segment].critical; }
  // A node's or a segment's label without its text, where it has one.
  std::optional<SchemeLayout::Label> Label(SchemeLabelKind kind, int owner) const;

 private:
  friend SchemePlan PlanScheme(SchemeShape shape, const SchemeLabelText& texts,
                               const MeasureText& measure, const SchemeProgress& progress,
                               double foldWidth);
  friend SchemeLayout LayOutScheme(const SchemePlan& plan, const SchemeLabelText& texts);

  double& LabelWidth(SchemeLabelKind kind, int owner);
  double LabelWidth(SchemeLabelKind kind, int owner) const;
  double Radius(int node) const;
  int Band(int node) const { return bandOfDepth_.empty() ? 0 : bandOfDepth_[depth_[node]]; }
  double RowY(int band, int row) const { return bandTop_[band] + firstRowY_ + row * rowPitch_; }
  // Whether a segment's line runs on into the next band.
  bool Folded(int segment) const { return !exitRow_.empty() && exitRow_[segment] >= 0; }
  // The y of a segment's horizontal run in its start node's band.
  double RunY(int segment) const;
  void Fold(double width, const MeasureText& measure, const std::vector<double>& labelsRun,
            const std::vector<double>& entryRoom);

  SchemeShape shape_;
  std::vector<int> depth_;         // by node
  std::vector<int> row_;           // by node, within its band
  std::vector<int> trunkFromRow_;  // by segment: the row its vertical run starts at, -1 for none
  // Where the drawing is folded: the band of each depth, each band's top,
  // how many rows it has, where lines leave it on the right and come into
  // it on the left; by segment, the row of the band it leaves that a line
  // running on into the next band takes there, -1 for the others. Empty
  // (but the one band's top and rows) where it is not.
  std::vector<int> bandOfDepth_;
  std::vector<double> bandTop_;
  std::vector<int> bandRows_;
  std::vector<double> exitX_;
  std::vector<double> entryX_;
  std::vector<int> exitRow_;
  std::vector<SchemeLayout::Label> foldLetters_;
  std::vector<double> columnX_;  // by depth
  // By depth: the largest circle's radius, which the segments' labels start after.
  std::vector<double> columnRadius_;
  double radius_ = 0;  // of every circle whose number is not unusually long
  double firstRowY_ = 0;
  double rowPitch_ = 0;
  // Two by node (number, pressure), then two by segment (above, below);
  // negative where the text is empty.
  std::vector<double> labelWidths_;
  double width_ = 0;
  double height_ = 0;
  double bottomRoom_ = 0;  // below a band's last row, over the margin
};

// Empty texts get no label. Each stretch of a trunk belongs to one line, so
// nothing is drawn twice. Throws std::invalid_argument when the segments are not
// a forest over the nodes (an index out of range, a node entered twice, a
// cycle).
SchemeLayout LayOutScheme(const SchemeInput& input, const MeasureText& measure,
                          double foldWidth = 0);

// An input's shape, and its texts as long as the input lives.
SchemeShape ShapeOf(const SchemeInput& input);
SchemeLabelText TextsOf(const SchemeInput& input);

// A text of more code points than a label holds, cut to fit and ended with
// "…"; shorter texts as they are. Never splits a UTF-8 sequence.
std::string FitLabelText(std::string_view text);
void FitLabelTextInPlace(std::string& text);
// How far, em, the source's circle reaches out past the circle its number
// is in: the ring a drawing draws round it.
inline constexpr double kSchemeSourceRing = 0.25;
inline constexpr int kMaxLabelCodePoints = 32;

// The letter of the `index`th break of a folded drawing, from 0: «А», «Б»,
// … «Я», then «А1», «Б1» and on.
inline constexpr std::size_t kFoldLetterCount = 22;
std::string FoldLetter(std::size_t index);

}  // namespace gascalc
