#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The calculation scheme laid out as a tidy tree, in plain C++: positions of
// node circles, segment lines and labels, in units of the labels' font size
// (1 = one em), x to the right and y downwards. The report paints it, the DXF
// writer draws the same layout for CAD programs.

namespace gascalc {

struct SchemeNode {
  std::string number;  // the node's number as the table holds it
  // The pressure there as the table shows it ("0,28", "нет давления"); may be empty.
  std::string pressure;
  bool marked = false;  // drawn in red
};

// A pipe segment from node `from` to node `to` (indices into nodes). Every
// node is the `to` of at most one segment; a node that is nobody's `to` is a
// root. The segments form a forest (no cycles).
struct SchemeSegment {
  int from = 0;
  int to = 0;
  std::string above;  // the label over the line: "3: Ø100, L=120 м"
  std::string below;  // the label under the line: "Q=45,5 м³/ч"
  bool marked = false;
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

struct SchemeLayout {
  struct Circle {
    SchemePoint centre;
    double radius = 0;
    bool marked = false;
  };
  // One segment's polyline, from its start node's centre to its end node's.
  // A later branch starts on the trunk where the branch before it turns off.
  struct Line {
    std::vector<SchemePoint> points;
    bool marked = false;
  };
  struct Label {
    std::string text;  // one line, as it is to be drawn (long texts cut with "…")
    double left = 0, top = 0, width = 0, height = 0;  // the box it is drawn in
    double baseline = 0;                              // y of the text's baseline
    bool marked = false;
    enum class Kind { NodeNumber, NodePressure, SegmentAbove, SegmentBelow };
    Kind kind = Kind::NodeNumber;
    int owner = -1;  // the node's or the segment's index, as kind says
  };
  std::vector<Circle> circles;  // by node index
  std::vector<Line> lines;      // by segment index
  std::vector<Label> labels;    // node numbers, pressures and segment labels
  double width = 0;
  double height = 0;
  // Where the drawing may be cut into pages without cutting a label or a
  // circle: x values (ascending, 0 and width included) and y values alike.
  std::vector<double> columnCuts;
  std::vector<double> rowCuts;
};

// Empty texts get no label. Each stretch of a trunk belongs to one line, so
// nothing is drawn twice. Throws std::invalid_argument when the segments are not
// a forest over the nodes (an index out of range, a node entered twice, a
// cycle).
SchemeLayout LayOutScheme(const SchemeInput& input, const MeasureText& measure);

// A text of more code points than a label holds, cut to fit and ended with
// "…"; shorter texts as they are. Never splits a UTF-8 sequence.
std::string FitLabelText(std::string_view text);
inline constexpr int kMaxLabelCodePoints = 28;

}  // namespace gascalc
