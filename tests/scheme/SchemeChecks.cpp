/*
 * Checks a drawn scheme against the input it was laid out from and returns each fault found as a
 * sentence, up to a cap. One pass first makes sure that circles and lines match nodes and segments
 * one for one, since the later passes use the indexes of one to read the other. The pass over the
 * lines then splits them into straight pieces and notes whether the drawing is folded into bands;
 * the overlap, tree and page passes read that, so it has to come before them. Overlaps are found
 * through a coarse grid, so that not every pair needs comparing.
 */
#include "SchemeChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>

namespace gascalc::testing {
namespace {

constexpr double kEps = 1e-9;
constexpr double kLabelClearance = 0.05;  // labels that touch read as one
constexpr double kCell = 4.0;             // em, the side of a grid cell
// Caps the report, so that one broken layout does not bury the test output; Fault drops what comes
// after.
constexpr std::size_t kMaxFaults = 10;

// Left, top, right and bottom in the layout's units, with y growing downwards.
struct Box {
  double x0, y0, x1, y1;
};

// Interiors meet; boxes of no width or height (line pieces) too.
bool Overlap(const Box& a, const Box& b) {
  // Touching edges do not count. A vertical piece at x = 5 against a box from 4 to 6 passes both x
  // tests although it has no width; at x = 6 it runs along the edge and does not.
  return a.x0 < b.x1 - kEps && b.x0 < a.x1 - kEps && a.y0 < b.y1 - kEps && b.y0 < a.y1 - kEps;
}

Box Grown(Box box, double by) {
  return {box.x0 - by, box.y0 - by, box.x1 + by, box.y1 + by};
}

std::string Where(const Box& b) {
  return "(" + std::to_string(b.x0) + ", " + std::to_string(b.y0) + ")-(" + std::to_string(b.x1) +
         ", " + std::to_string(b.y1) + ")";
}

// One straight run of a line, with the index of its segment, which is the index of its line too.
struct Piece {
  int segment;
  Box box;  // x0 <= x1, y0 <= y1; one of them equal
};

// What a grid cell holds: labels as index, circles as -1 - node.
class Grid {
 public:
  // Calls visit for each cell the box reaches, edges included: a box from x = 3 to x = 9 takes
  // columns 0, 1 and 2. An item is therefore held in several cells, and a pair that shares two of
  // them is met twice.
  template <typename Visit>
  void ForCells(const Box& box, Visit visit) const {
    const auto cx0 = Cell(box.x0), cx1 = Cell(box.x1), cy0 = Cell(box.y0), cy1 = Cell(box.y1);
    for (auto cx = cx0; cx <= cx1; ++cx) {
      for (auto cy = cy0; cy <= cy1; ++cy) visit(Key(cx, cy));
    }
  }
  void Add(const Box& box, int item) {
    ForCells(box, [&](std::uint64_t key) { cells_[key].push_back(item); });
  }
  const std::vector<int>* At(std::uint64_t key) const {
    // Null for a cell that nothing was added to. Looking up with find leaves the map as it is,
    // where indexing would add an empty cell.
    const auto found = cells_.find(key);
    return found == cells_.end() ? nullptr : &found->second;
  }

 private:
  // Rounds down on both sides of zero: -1 falls in cell -1 and 1 in cell 0, where a bare cast
  // would put both in cell 0.
  static std::int64_t Cell(double v) { return static_cast<std::int64_t>(std::floor(v / kCell)); }
  static std::uint64_t Key(std::int64_t x, std::int64_t y) {
    // Column in the upper 32 bits, row in the lower. Narrowing y first keeps the sign bits of a
    // negative row out of the column's half, so keys differ for as long as cell numbers fit 32
    // bits.
    return (static_cast<std::uint64_t>(x) << 32) ^ static_cast<std::uint32_t>(y);
  }
  std::unordered_map<std::uint64_t, std::vector<int>> cells_;
};

// Keeps references to its three arguments, which must outlive it, and gathers faults and pieces in
// its fields, so an object is good for one Run.
class Checker {
 public:
  Checker(const SchemeInput& input, const SchemeLayout& layout, const MeasureText& measure)
      : input_(input), layout_(layout), measure_(measure) {}

  std::vector<std::string> Run() {
    // The passes below index circles by node and lines by segment without testing the size, so any
    // fault here ends the run.
    if (!Counts()) return faults_;
    // Goes before Apart, Trees and Inside, which read the pieces_ and folded_ it sets.
    Lines();
    Labels();
    Apart();
    Trees();
    Inside();
    Cuts(layout_.columnCuts, layout_.width, true, "column");
    Cuts(layout_.rowCuts, layout_.height, false, "row");
    return faults_;
  }

 private:
  void Fault(const std::string& what) {
    if (faults_.size() < kMaxFaults) faults_.push_back(what);
  }
  bool Full() const { return faults_.size() >= kMaxFaults; }

  // The square around the circle stands in for it, so something in a corner of the square counts
  // as over the circle too.
  Box CircleBox(int node) const {
    const auto& c = layout_.circles[node];
    return {c.centre.x - c.radius, c.centre.y - c.radius, c.centre.x + c.radius,
            c.centre.y + c.radius};
  }
  static Box LabelBox(const SchemeLayout::Label& l) {
    return {l.left, l.top, l.left + l.width, l.top + l.height};
  }
  static bool Same(SchemePoint a, SchemePoint b) {
    return std::abs(a.x - b.x) < kEps && std::abs(a.y - b.y) < kEps;
  }

  bool Counts() {
    if (layout_.circles.size() != input_.nodes.size()) Fault("not one circle per node");
    if (layout_.lines.size() != input_.segments.size()) Fault("not one line per segment");
    // Runs even when the counts differ, hence the stop at the shorter of the two.
    for (std::size_t n = 0; n < layout_.circles.size() && n < input_.nodes.size(); ++n) {
      if (layout_.circles[n].radius <= 0) Fault("circle " + std::to_string(n) + " has no size");
      if (layout_.circles[n].marked != input_.nodes[n].marked) {
        Fault("circle " + std::to_string(n) + " marked wrongly");
      }
      if (layout_.circles[n].source != input_.nodes[n].source) {
        Fault("circle " + std::to_string(n) + " drawn as the source wrongly");
      }
    }
    return faults_.empty();
  }

  // Whether a line's end `at`, with `next` the point the line runs on to,
  // lies on a node's circle and the piece there points at its centre.
  bool OnCircle(SchemePoint at, SchemePoint next, int node) const {
    // Steps from the centre by one radius in the direction the line leaves and expects to land on
    // `at`. With the centre at (0, 0) and radius 1, a line from (1, 0) to (5, 0) gives (1, 0) and
    // passes; one from (1, 0) to (1, 5) gives (0, 1) and fails, as it runs along the circle and
    // not out of it.
    const auto& circle = layout_.circles[node];
    const double length = std::hypot(next.x - at.x, next.y - at.y);
    // Two equal points give no direction, and the division below would be by zero.
    if (length < kEps) return false;
    const SchemePoint edge{circle.centre.x + (next.x - at.x) / length * circle.radius,
                           circle.centre.y + (next.y - at.y) / length * circle.radius};
    return std::abs(edge.x - at.x) < 1e-7 && std::abs(edge.y - at.y) < 1e-7;
  }

  // Each line runs in axis-parallel pieces to its end node's circle from its
  // start node's, pointing at their centres there, or from a point of a line
  // drawn before it out of the same node, which joins it to the circle.
  void Lines() {
    // For each node, the points of the lines out of it that were checked so far. Segments must
    // name existing nodes, as their ends are used as indexes here.
    std::vector<std::vector<SchemePoint>> reached(input_.nodes.size());
    for (std::size_t s = 0; s < input_.segments.size(); ++s) {
      const auto& segment = input_.segments[s];
      const auto& line = layout_.lines[s];
      const std::string name = "line " + std::to_string(s);
      if (line.marked != segment.marked) Fault(name + " marked wrongly");
      if (line.material != segment.material) Fault(name + " of another material");
      if (line.critical != segment.critical) Fault(name + " critical wrongly");
      if (line.points.size() < 2) {
        Fault(name + " has fewer than two points");
        continue;
      }
      auto& joins = reached[segment.from];
      const SchemePoint start = line.points.front();
      // A start in the middle of an earlier line's run is not accepted: it has to be one of that
      // line's own points.
      if (!OnCircle(start, line.points[1], segment.from) &&
          std::none_of(joins.begin(), joins.end(), [&](SchemePoint p) { return Same(p, start); })) {
        Fault(name + " does not start at its node nor on an earlier line out of it");
      }
      // A line folded into the next band ends there, from the left, with a
      // piece of its own.
      const auto& ending = line.resumed.empty() ? line.points : line.resumed;
      if (!line.resumed.empty()) {
        folded_ = true;
        if (line.resumed.size() != 2 || line.resumed[0].x >= line.resumed[1].x ||
            std::abs(line.resumed[0].y - line.resumed[1].y) > kEps) {
          Fault(name + " runs on into the next band not as one run to the right");
        }
        // The last piece in the old band must be level and go right, so that the letter can stand
        // after it.
        const SchemePoint leaves = line.points.back();
        if (std::abs(leaves.y - line.points[line.points.size() - 2].y) > kEps ||
            leaves.x <= line.points[line.points.size() - 2].x) {
          Fault(name + " does not leave its band to the right");
        }
        Letters(static_cast<int>(s), leaves, line.resumed.front());
      }
      // The arguments are turned round, last point first, so that the direction again leads away
      // from the circle. The size is tested before the point ahead of the last is reached for.
      const auto last = ending.end() - 1;
      if (ending.size() < 2 || !OnCircle(*last, *(last - 1), segment.to)) {
        Fault(name + " does not end at its end node's circle");
      }
      // The two parts are walked separately, so the jump from one band to the next makes no piece.
      for (const auto* piece : {&line.points, &line.resumed}) {
        for (std::size_t i = 0; i + 1 < piece->size(); ++i) {
          const SchemePoint a = (*piece)[i], b = (*piece)[i + 1];
          // Exactly one coordinate may change; a point given twice is neither horizontal nor
          // vertical and is a fault as well.
          const bool horizontal = std::abs(a.y - b.y) < kEps && std::abs(a.x - b.x) >= kEps;
          const bool vertical = std::abs(a.x - b.x) < kEps && std::abs(a.y - b.y) >= kEps;
          if (!horizontal && !vertical) {
            Fault(name + " has a piece that is not one straight axis-parallel run");
            continue;
          }
          // The ends are put in rising order, which Overlap and the sort below count on whichever
          // way the line was drawn.
          pieces_.push_back(
              {static_cast<int>(s),
               {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}});
        }
      }
      // Added after this line's start was tested, or each line would find its start among its own
      // points.
      joins.insert(joins.end(), line.points.begin(), line.points.end());
    }
    // Pieces on one x (or one y) sorted by where they start: any that begins
    // before the farthest end so far lies over it.
    for (const bool horizontal : {true, false}) {
      std::vector<const Piece*> run;
      for (const auto& piece : pieces_) {
        if ((piece.box.y0 == piece.box.y1) == horizontal) run.push_back(&piece);
      }
      auto across = [&](const Piece* p) { return horizontal ? p->box.y0 : p->box.x0; };
      auto begin = [&](const Piece* p) { return horizontal ? p->box.x0 : p->box.y0; };
      auto end = [&](const Piece* p) { return horizontal ? p->box.x1 : p->box.y1; };
      std::sort(run.begin(), run.end(), [&](const Piece* a, const Piece* b) {
        return std::pair(across(a), begin(a)) < std::pair(across(b), begin(b));
      });
      // Keeps the farthest end and not just the last one: with pieces 0 to 5, 1 to 2 and 4 to 6 on
      // one y, the third overlaps the first although the second, its neighbour in the order, ends
      // before it. Pieces that meet end to end pass, and a horizontal piece crossing a vertical
      // one is not looked at here.
      double farthest = 0;
      int owner = -1;
      for (std::size_t i = 0; i < run.size(); ++i) {
        if (i > 0 && across(run[i]) == across(run[i - 1]) && begin(run[i]) < farthest - kEps) {
          Fault("lines " + std::to_string(owner) + " and " + std::to_string(run[i]->segment) +
                " overlap at " + Where(run[i]->box));
        }
        // A new x or y starts afresh, so a long piece elsewhere does not count against this one.
        if (i == 0 || across(run[i]) != across(run[i - 1]) || end(run[i]) > farthest) {
          farthest = end(run[i]);
          owner = run[i]->segment;
        }
      }
    }
  }

  // Where a folded line breaks: one letter right after its end in the band
  // it leaves, the same letter right before its start in the next band,
  // centred on the line, and no other line with that letter.
  void Letters(int segment, SchemePoint leaves, SchemePoint comes) {
    const std::string name = "line " + std::to_string(segment);
    std::vector<const SchemeLayout::Label*> letters;
    for (const auto& label : layout_.labels) {
      if (label.kind == SchemeLabelKind::RunsOn && label.owner == segment) {
        letters.push_back(&label);
      }
    }
    // Returns after the fault, since the tests below read both letters.
    if (letters.size() != 2 || letters[0]->text != letters[1]->text || letters[0]->text.empty()) {
      Fault(name + " does not break at one letter on both sides");
      return;
    }
    // The first line to use a letter keeps it in the map, so a second use fails to insert and the
    // message can name the first line.
    if (!letterOwner_.emplace(letters[0]->text, segment).second) {
      Fault(name + " breaks at the letter of line " +
            std::to_string(letterOwner_[letters[0]->text]));
    }
    const auto centredOn = [](const SchemeLayout::Label& letter, double y) {
      return std::abs(letter.top + letter.height / 2 - y) < 1e-7;
    };
    // With the line ending at x = 80, the letter's left edge must lie between 80 and 81; before
    // mirrors this with the letter's right edge.
    const auto after = [&](const SchemeLayout::Label& l) {
      return l.left > leaves.x && l.left < leaves.x + 1 && centredOn(l, leaves.y);
    };
    const auto before = [&](const SchemeLayout::Label& l) {
      return l.left + l.width < comes.x && l.left + l.width > comes.x - 1 && centredOn(l, comes.y);
    };
    // Tried both ways round, as the two labels may stand in either order in the layout.
    if (!(after(*letters[0]) && before(*letters[1])) &&
        !(after(*letters[1]) && before(*letters[0]))) {
      Fault(name + " has its letters away from its breaks");
    }
  }

  // Texts as given or cut with "…"; boxes as wide as measured; each near the
  // circle or the line it names.
  void Labels() {
    using Kind = SchemeLayout::Label::Kind;
    // Counts labels by kind and owner: more than one is a fault at once, and a missing entry is
    // one in the loops at the end.
    std::map<std::pair<Kind, int>, int> seen;
    for (const auto& label : layout_.labels) {
      const std::string name = "label \"" + label.text + "\"";
      if (label.kind == Kind::RunsOn) {
        // The owner's range is tested before it is used as an index. These labels come two to a
        // line, so they skip the count of one per kind; Letters checks their pairing and places.
        if (label.owner < 0 || static_cast<std::size_t>(label.owner) >= input_.segments.size() ||
            layout_.lines[label.owner].resumed.empty()) {
          Fault(name + " breaks no line");
        }
        if (std::abs(label.width - measure_(label.text)) > kEps) Fault(name + " is not as wide");
        continue;
      }
      if (++seen[{label.kind, label.owner}] > 1) Fault(name + " is a second one of its kind");
      const bool ofNode = label.kind == Kind::NodeNumber || label.kind == Kind::NodePressure;
      const std::size_t owners = ofNode ? input_.nodes.size() : input_.segments.size();
      if (label.owner < 0 || static_cast<std::size_t>(label.owner) >= owners) {
        Fault(name + " has no owner");
        continue;
      }
      std::string given;
      bool marked = false;
      if (ofNode) {
        const auto& node = input_.nodes[label.owner];
        given = label.kind == Kind::NodeNumber ? node.number : node.pressure;
        marked = node.marked;
      } else {
        const auto& segment = input_.segments[label.owner];
        given = label.kind == Kind::SegmentAbove ? segment.above : segment.below;
        marked = segment.marked;
      }
      if (label.marked != marked) Fault(name + " marked wrongly");
      const std::string_view ellipsis = "…";
      // The mark takes three bytes in UTF-8, which is what the 3 takes off: "abc…" leaves "abc",
      // which must begin the given text. A text shown just as given is not a cut, even if it ends
      // in the mark itself.
      const bool cut = label.text.size() >= ellipsis.size() && label.text.ends_with(ellipsis) &&
                       given.starts_with(label.text.substr(0, label.text.size() - 3)) &&
                       given != label.text;
      // A cut must fill the whole allowance, the mark included, so a text shortened more than
      // needed is a fault.
      if (label.text != given && !(cut && CodePoints(label.text) == kMaxLabelCodePoints)) {
        Fault(name + " is neither \"" + given + "\" nor a cut of it");
      }
      if (CodePoints(label.text) > kMaxLabelCodePoints) Fault(name + " is too long");
      if (std::abs(label.width - measure_(label.text)) > kEps) Fault(name + " is not as wide");
      if (!(label.height > 0 && label.baseline > label.top &&
            label.baseline <= label.top + label.height)) {
        Fault(name + " has its baseline outside its box");
      }
      const Box box = LabelBox(label);
      if (label.kind == Kind::NodeNumber) {
        // In its circle, in the middle.
        const auto& circle = layout_.circles[label.owner];
        // A circle is convex, so four corners inside it mean the whole box is.
        const auto far = [&](double x, double y) {
          return std::hypot(x - circle.centre.x, y - circle.centre.y) > circle.radius + kEps;
        };
        if (far(box.x0, box.y0) || far(box.x1, box.y0) || far(box.x0, box.y1) ||
            far(box.x1, box.y1) || std::abs((box.x0 + box.x1) / 2 - circle.centre.x) > kEps ||
            std::abs((box.y0 + box.y1) / 2 - circle.centre.y) > kEps) {
          Fault(name + " is not in the middle of its node's circle");
        }
      } else if (ofNode) {
        const Box circle = CircleBox(label.owner);
        const double centreY = (circle.y0 + circle.y1) / 2;
        // Left of the circle and within 1 of it, with its top in the 1 below the centre: for a
        // circle from x = 5 to x = 7 centred at y = 4, the right edge lies above 4 and up to 5,
        // and the top from 4 to just under 5.
        const bool side = box.x1 <= circle.x0 && box.x1 > circle.x0 - 1;
        const bool under = box.y0 >= centreY && box.y0 < centreY + 1;
        if (!side || !under) Fault(name + " is not beside its node at " + Where(circle));
      } else {
        const auto& points = layout_.lines[label.owner].points;
        const SchemePoint a = points[points.size() - 2], b = points.back();
        // The upper label ends at or above the run, the lower one starts at or below it, both less
        // than 1 away.
        const bool over = label.kind == Kind::SegmentAbove ? box.y1 <= b.y && box.y1 > b.y - 1
                                                           : box.y0 >= b.y && box.y0 < b.y + 1;
        if (!over || box.x0 < std::min(a.x, b.x) || box.x1 > std::max(a.x, b.x)) {
          Fault(name + " is not along its line's last run");
        }
      }
    }
    // An empty text needs no label, so only texts with something in them are looked up.
    for (std::size_t n = 0; n < input_.nodes.size(); ++n) {
      if (!input_.nodes[n].number.empty() && !seen.contains({Kind::NodeNumber, int(n)})) {
        Fault("node " + std::to_string(n) + " has no number label");
      }
      if (!input_.nodes[n].pressure.empty() && !seen.contains({Kind::NodePressure, int(n)})) {
        Fault("node " + std::to_string(n) + " has no pressure label");
      }
    }
    for (std::size_t s = 0; s < input_.segments.size(); ++s) {
      if (!input_.segments[s].above.empty() && !seen.contains({Kind::SegmentAbove, int(s)})) {
        Fault("segment " + std::to_string(s) + " has no label over it");
      }
      if (!input_.segments[s].below.empty() && !seen.contains({Kind::SegmentBelow, int(s)})) {
        Fault("segment " + std::to_string(s) + " has no label under it");
      }
    }
  }

  // Counts the bytes that do not continue a UTF-8 character, those not of the form 10xxxxxx: "…"
  // is three bytes and counts as one.
  static int CodePoints(std::string_view text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
      return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
  }

  // Whether one item is a node's number and the other its circle.
  bool NumberIn(int a, int b) const {
    const auto numberOf = [&](int label, int circle) {
      return label >= 0 && circle < 0 &&
             layout_.labels[label].kind == SchemeLayout::Label::Kind::NodeNumber &&
             layout_.labels[label].owner == -1 - circle;
    };
    return numberOf(a, b) || numberOf(b, a);
  }

  // Labels and circles apart from each other but a number from its circle;
  // no line through a label, nor through a circle but its own nodes'.
  void Apart() {
    // Each label grows by half the clearance, so two labels 0.04 apart overlap, while a circle or
    // a line has to keep 0.025 from a label.
    auto boxOf = [&](int item) {
      return item >= 0 ? Grown(LabelBox(layout_.labels[item]), kLabelClearance / 2)
                       : CircleBox(-1 - item);
    };
    auto nameOf = [&](int item) {
      return item >= 0 ? "label \"" + layout_.labels[item].text + "\""
                       : "circle " + std::to_string(-1 - item);
    };
    Grid grid;
    for (std::size_t i = 0; i < layout_.labels.size(); ++i) {
      grid.Add(boxOf(static_cast<int>(i)), static_cast<int>(i));
    }
    for (std::size_t n = 0; n < layout_.circles.size(); ++n) {
      grid.Add(boxOf(-1 - static_cast<int>(n)), -1 - static_cast<int>(n));
    }
    const int items = static_cast<int>(layout_.labels.size());
    // Circles come first as negative numbers, then labels: three circles and two labels run from
    // -3 to 1, where -3 is node 2.
    for (int item = -static_cast<int>(layout_.circles.size()); item < items && !Full(); ++item) {
      const Box box = boxOf(item);
      grid.ForCells(box, [&](std::uint64_t key) {
        // The item was added under this same box, so each cell visited holds at least itself and
        // At is not null.
        for (const int other : *grid.At(key)) {
          // Taking just the higher item of a pair keeps it from being reported from both sides and
          // keeps an item from meeting itself.
          if (other > item && Overlap(box, boxOf(other)) && !NumberIn(item, other)) {
            Fault(nameOf(item) + " and " + nameOf(other) + " overlap at " + Where(box));
          }
        }
      });
    }
    for (const auto& piece : pieces_) {
      if (Full()) break;
      const auto& segment = input_.segments[piece.segment];
      grid.ForCells(piece.box, [&](std::uint64_t key) {
        const auto* held = grid.At(key);
        // Pieces are not in the grid, so one may pass through cells that hold nothing.
        if (!held) return;
        for (const int item : *held) {
          // Excuses the circles at the line's two ends but not the numbers in them: a line that
          // runs into its own node's number is still reported.
          if (item == -1 - segment.from || item == -1 - segment.to) continue;
          if (Overlap(piece.box, boxOf(item))) {
            Fault("line " + std::to_string(piece.segment) + " crosses " + nameOf(item) + " at " +
                  Where(piece.box));
          }
        }
      });
    }
  }

  // A child right of its parent, so a root is the leftmost of its tree; the
  // trees in root order, each below the one before.
  void Trees() {
    std::vector<int> parent(input_.nodes.size(), -1);
    for (std::size_t s = 0; s < input_.segments.size(); ++s) {
      const auto& segment = input_.segments[s];
      parent[segment.to] = segment.from;
      // A folded line ends in the next band, where its node may well lie left of the parent.
      if (layout_.lines[s].resumed.empty() &&
          layout_.circles[segment.to].centre.x <= layout_.circles[segment.from].centre.x) {
        Fault("node " + std::to_string(segment.to) + " is not right of its parent");
      }
    }
    // Roots by following parents; a path once walked points at its root.
    std::vector<int> root(parent.size(), -1);
    // Needs segments that form no loop, or the walk up would not end. If node 0 hangs from 1 and 1
    // from 2, the walk from 0 sets the root of all three to 2, and the later walks from 1 and 2
    // stop at once.
    std::vector<int> path;
    for (std::size_t n = 0; n < parent.size(); ++n) {
      int at = static_cast<int>(n);
      while (root[at] < 0 && parent[at] >= 0) {
        path.push_back(at);
        at = parent[at];
      }
      const int found = root[at] >= 0 ? root[at] : at;
      root[at] = found;
      for (const int p : path) root[p] = found;
      path.clear();
    }
    // Starting values beyond any coordinate, so the first centre of a tree replaces them. Entries
    // are kept under the root's index, and those of other nodes stay unused.
    std::vector<double> top(parent.size(), 1e300), bottom(parent.size(), -1e300);
    std::vector<double> left(parent.size(), 1e300);
    for (std::size_t n = 0; n < parent.size(); ++n) {
      const SchemePoint c = layout_.circles[n].centre;
      top[root[n]] = std::min(top[root[n]], c.y);
      bottom[root[n]] = std::max(bottom[root[n]], c.y);
      left[root[n]] = std::min(left[root[n]], c.x);
    }
    // Folded, a tree's later bands lie below the next tree's first.
    if (folded_) return;
    int previous = -1;
    for (std::size_t r = 0; r < parent.size(); ++r) {
      if (parent[r] >= 0) continue;
      if (left[r] < layout_.circles[r].centre.x) Fault("root " + std::to_string(r) + " not left");
      // Compares centres: the highest of this tree must lie below the lowest of the tree before
      // it, and level with it is a fault.
      if (previous >= 0 && top[r] <= bottom[previous]) {
        Fault("tree of root " + std::to_string(r) + " not below the one before");
      }
      previous = static_cast<int>(r);
    }
  }

  void Inside() {
    // Grown by the tolerance on each side, so a box that touches the page's edge is not out
    // through rounding.
    const Box page{-kEps, -kEps, layout_.width + kEps, layout_.height + kEps};
    auto inside = [&](const Box& b) {
      return b.x0 >= page.x0 && b.y0 >= page.y0 && b.x1 <= page.x1 && b.y1 <= page.y1;
    };
    for (std::size_t n = 0; n < layout_.circles.size(); ++n) {
      if (!inside(CircleBox(static_cast<int>(n)))) Fault("circle " + std::to_string(n) + " out");
    }
    for (const auto& label : layout_.labels) {
      if (!inside(LabelBox(label))) Fault("label \"" + label.text + "\" out");
    }
    for (const auto& piece : pieces_) {
      if (!inside(piece.box)) Fault("line " + std::to_string(piece.segment) + " out");
    }
  }

  // Each cut clear of the union of the labels' and circles' extents.
  void Cuts(const std::vector<double>& cuts, double size, bool columns, const char* what) {
    // Exact on purpose of the rule: the first cut is 0 and the last is the very size the layout
    // gives, with no tolerance.
    if (cuts.empty() || cuts.front() != 0 || cuts.back() != size) {
      Fault(std::string(what) + " cuts do not run from 0 to the drawing's size");
    }
    // Sorted with no equal neighbours, which together mean strictly rising.
    if (!std::is_sorted(cuts.begin(), cuts.end()) ||
        std::adjacent_find(cuts.begin(), cuts.end()) != cuts.end()) {
      Fault(std::string(what) + " cuts not ascending");
    }
    std::vector<std::pair<double, double>> spans;
    // A column cut is held against extents in x, a row cut against extents in y. Lines are left
    // out, so a cut may pass through them.
    auto add = [&](const Box& b) {
      spans.push_back(columns ? std::pair(b.x0, b.x1) : std::pair(b.y0, b.y1));
    };
    for (const auto& label : layout_.labels) add(LabelBox(label));
    for (std::size_t n = 0; n < layout_.circles.size(); ++n) add(CircleBox(static_cast<int>(n)));
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<double, double>> merged;
    for (const auto& span : spans) {
      // Spans that just touch stay apart, which leaves their common edge free for a cut: 0 to 2, 1
      // to 3 and 3 to 4 become 0 to 3 and 3 to 4, so a cut at 3 passes and one at 2 does not.
      if (!merged.empty() && span.first < merged.back().second) {
        merged.back().second = std::max(merged.back().second, span.second);
      } else {
        merged.push_back(span);
      }
    }
    for (const double cut : cuts) {
      // The huge second value sorts after a span that starts right at the cut, so the span before
      // the one found is the last to start at or before it. Merged spans do not overlap, so no
      // other can hold the cut: with 0 to 3 and 5 to 8, a cut at 6 is tested against 5 to 8 alone.
      auto after = std::upper_bound(merged.begin(), merged.end(), std::pair(cut, 1e300));
      if (after != merged.begin() && cut > std::prev(after)->first + kEps &&
          cut < std::prev(after)->second - kEps) {
        Fault(std::string(what) + " cut at " + std::to_string(cut) + " cuts a label or circle");
      }
    }
  }

  const SchemeInput& input_;
  const SchemeLayout& layout_;
  const MeasureText& measure_;
  // Filled by Lines; Apart and Inside read it.
  std::vector<Piece> pieces_;
  std::vector<std::string> faults_;
  // Set once a line runs on into another band; Trees then leaves out the order of the trees.
  bool folded_ = false;
  // The letter at a break, with the first segment that used it.
  std::map<std::string, int> letterOwner_;
};

}  // namespace

// An empty result means that no check failed. The checker lives until the end of this one
// expression, so its references to the arguments stay valid throughout.
std::vector<std::string> SchemeFaults(const SchemeInput& input, const SchemeLayout& layout,
                                      const MeasureText& measure) {
  return Checker(input, layout, measure).Run();
}

}  // namespace gascalc::testing
