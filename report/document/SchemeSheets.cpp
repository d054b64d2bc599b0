#include "SchemeSheets.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <utility>

namespace gascalc::document {
namespace {

constexpr double kEps = 1e-9;

// Stretches of [0, total] no longer than `size`, ending at cuts where they
// can, at a preferred one where that fills at least half of the stretch.
std::vector<std::pair<double, double>> Spans(const std::vector<double>& cuts, double total,
                                             double size,
                                             const std::vector<double>& preferred = {}) {
  std::vector<std::pair<double, double>> spans;
  for (double start = 0; start < total;) {
    double end = std::min(total, start + size);
    const auto after = std::upper_bound(cuts.begin(), cuts.end(), start + size);
    if (after != cuts.begin() && *std::prev(after) > start) end = *std::prev(after);
    const auto better = std::upper_bound(preferred.begin(), preferred.end(), start + size);
    if (end < total && better != preferred.begin() && *std::prev(better) >= start + size / 2) {
      end = *std::prev(better);
    }
    spans.emplace_back(start, end);
    start = end;
  }
  return spans;
}

// An axis-parallel box in em.
struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Overlaps(const Box& other) const {
    return x0 < other.x1 - kEps && other.x0 < x1 - kEps && y0 < other.y1 - kEps &&
           other.y0 < y1 - kEps;
  }
  bool Meets(const QRectF& area) const {
    return x0 < area.right() && x1 > area.left() && y0 < area.bottom() && y1 > area.top();
  }
};

// What the painter draws in the drawing, as boxes: labels, circles and the
// lines' pieces (of no width).
struct Items {
  std::vector<Box> content;  // labels and circles
  std::vector<Box> pieces;
};

Items ItemsOf(const SchemeLayout& scheme) {
  Items items;
  for (const auto& label : scheme.labels) {
    items.content.push_back(
        {label.left, label.top, label.left + label.width, label.top + label.height});
  }
  for (const auto& circle : scheme.circles) {
    const auto [x, y] = circle.centre;
    const double r = circle.radius;
    items.content.push_back({x - r, y - r, x + r, y + r});
  }
  for (const auto& line : scheme.lines) {
    for (const auto* piece : {&line.points, &line.resumed}) {
      for (std::size_t i = 1; i < piece->size(); ++i) {
        const auto& [x0, y0] = (*piece)[i - 1];
        const auto& [x1, y1] = (*piece)[i];
        items.pieces.push_back(
            {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)});
      }
    }
  }
  return items;
}

// The span of `spans` a coordinate lies in, one on a boundary in the later.
int SpanOf(const std::vector<std::pair<double, double>>& spans, double at) {
  int span = 0;
  while (span + 1 < static_cast<int>(spans.size()) && spans[span + 1].first <= at) ++span;
  return span;
}

SheetSide Opposite(SheetSide side) {
  switch (side) {
    case SheetSide::Left:
      return SheetSide::Right;
    case SheetSide::Right:
      return SheetSide::Left;
    case SheetSide::Top:
      return SheetSide::Bottom;
    case SheetSide::Bottom:
      break;
  }
  return SheetSide::Top;
}

// A line's way over the tiles: where it crosses from one into the next,
// and over which of the first's edges.
struct Crossing {
  int from = 0, to = 0;  // tiles, row * columns + column
  SheetSide side = SheetSide::Left;
  double along = 0;  // along the edge
};

class Walk {
 public:
  Walk(const std::vector<std::pair<double, double>>& columns,
       const std::vector<std::pair<double, double>>& rows)
      : columns_(columns), rows_(rows) {}

  std::vector<Crossing> Through(const std::vector<SchemePoint>& points) const {
    std::vector<Crossing> crossings;
    if (points.size() < 2) return crossings;
    // The tile the line starts into: a hair along its first piece.
    const SchemePoint a = points[0], b = points[1];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const double hair = length > 0 ? 1e-7 / length : 0;
    int column = SpanOf(columns_, a.x + (b.x - a.x) * hair);
    int row = SpanOf(rows_, a.y + (b.y - a.y) * hair);
    const int columns = static_cast<int>(columns_.size());
    const int rows = static_cast<int>(rows_.size());
    const auto cross = [&](int column2, int row2, SheetSide side, double along) {
      crossings.push_back({row * columns + column, row2 * columns + column2, side, along});
      column = column2;
      row = row2;
    };
    for (std::size_t i = 1; i < points.size(); ++i) {
      const SchemePoint from = points[i - 1], to = points[i];
      if (std::abs(from.y - to.y) < kEps) {
        while (to.x > from.x && column + 1 < columns && columns_[column + 1].first < to.x) {
          cross(column + 1, row, SheetSide::Right, from.y);
        }
        while (to.x < from.x && column > 0 && columns_[column].first > to.x) {
          cross(column - 1, row, SheetSide::Left, from.y);
        }
      } else {
        while (to.y > from.y && row + 1 < rows && rows_[row + 1].first < to.y) {
          cross(column, row + 1, SheetSide::Bottom, from.x);
        }
        while (to.y < from.y && row > 0 && rows_[row].first > to.y) {
          cross(column, row - 1, SheetSide::Top, from.x);
        }
      }
    }
    return crossings;
  }

 private:
  const std::vector<std::pair<double, double>>& columns_;
  const std::vector<std::pair<double, double>>& rows_;
};

// A later branch starts on its trunk where the branch before it turned
// off; its way starts at the circle the trunk comes from, so that a trunk
// through a part of the drawing left out is followed from its node.
std::vector<SchemePoint> FromItsNode(const SchemeLayout& scheme, const SchemeLayout::Line& line) {
  std::vector<SchemePoint> points = line.points;
  if (points.size() < 2 || std::abs(points[0].x - points[1].x) > kEps) return points;
  const SchemePoint start = points[0];
  const SchemeLayout::Circle* node = nullptr;
  for (const auto& circle : scheme.circles) {
    if (std::abs(circle.centre.x - start.x) < kEps && circle.centre.y < start.y &&
        (!node || circle.centre.y > node->centre.y)) {
      node = &circle;
    }
  }
  if (node && start.y - node->centre.y > node->radius + kEps) {
    points.insert(points.begin(), SchemePoint{start.x, node->centre.y + node->radius});
  }
  return points;
}

// Where «см. лист N» goes beside a sheet's match line: inside the area,
// as near the edge and the first crossing as it can be clear of the drawing
// and of the other such labels; where nothing is clear, clear of the other
// labels only, on white over the drawing.
QRectF MatchLabel(const QRectF& area, const MatchLine& match, double wanted,
                  const std::vector<Box>& drawing, const std::vector<Box>& labels) {
  constexpr double kInset = 0.2;
  constexpr double kClearance = 0.1;
  constexpr double kStep = 0.25;
  constexpr double kDeepest = 4;  // how far from the edge it may go, em
  const double width = std::min(wanted, area.width() - 2 * kInset);
  const double height = std::min(kMatchLabelHeight, area.height() - 2 * kInset);
  const bool upright = match.side == SheetSide::Left || match.side == SheetSide::Right;
  const double first = match.crossings.front();
  // The label's near side along the edge, and how far in from the edge.
  const double low = upright ? area.top() + kInset : area.left() + kInset;
  const double high = (upright ? area.bottom() - height : area.right() - width) - kInset;
  const double size = upright ? height : width;
  const double depthRoom = (upright ? area.width() - width : area.height() - height) - 2 * kInset;
  const auto box = [&](double along, double depth) {
    along = std::clamp(along, low, std::max(low, high));
    depth = std::clamp(depth, 0.0, std::max(0.0, depthRoom));
    switch (match.side) {
      case SheetSide::Left:
        return QRectF(area.left() + kInset + depth, along, width, height);
      case SheetSide::Right:
        return QRectF(area.right() - kInset - width - depth, along, width, height);
      case SheetSide::Top:
        return QRectF(along, area.top() + kInset + depth, width, height);
      case SheetSide::Bottom:
        break;
    }
    return QRectF(along, area.bottom() - kInset - height - depth, width, height);
  };
  const auto clearOf = [&](const QRectF& place, const std::vector<Box>& items) {
    const Box grown{place.left() - kClearance, place.top() - kClearance, place.right() + kClearance,
                    place.bottom() + kClearance};
    return std::none_of(items.begin(), items.end(),
                        [&](const Box& item) { return item.Overlaps(grown); });
  };
  for (const bool overDrawing : {false, true}) {
    // Along the edge first, then farther in; after the crossing (under
    // it, right of it), then before it, farther each time.
    for (double depth = 0; depth <= std::min(kDeepest, depthRoom) + kEps; depth += kStep) {
      for (double off = 0.3; off <= high - low + size + 0.3; off += kStep) {
        for (const double along : {first + off, first - off - size}) {
          if (along < low - kEps || along > high + kEps) continue;
          const QRectF place = box(along, depth);
          if (clearOf(place, labels) && (overDrawing || clearOf(place, drawing))) return place;
        }
      }
    }
  }
  return box(first + 0.3, 0);
}

}  // namespace

SchemeSheets CutIntoSheets(const SchemeLayout& scheme, double width, double height) {
  const auto columns = Spans(scheme.columnCuts, scheme.width, width);
  // Between a folded drawing's bands where that takes no more sheets.
  auto rows = Spans(scheme.rowCuts, scheme.height, height, scheme.bandCuts);
  if (auto tight = Spans(scheme.rowCuts, scheme.height, height); tight.size() < rows.size()) {
    rows = std::move(tight);
  }
  SchemeSheets sheets;
  sheets.rows = static_cast<int>(rows.size());
  sheets.columns = static_cast<int>(columns.size());
  const Items items = ItemsOf(scheme);
  // A part with a circle or a label is a sheet; one with only pieces of
  // lines, or nothing, is left out.
  std::vector<int> sheetOfTile(rows.size() * columns.size(), -1);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    for (std::size_t column = 0; column < columns.size(); ++column) {
      const QRectF area(QPointF(columns[column].first, rows[row].first),
                        QPointF(columns[column].second, rows[row].second));
      const bool drawn = std::any_of(items.content.begin(), items.content.end(),
                                     [&](const Box& item) { return item.Meets(area); });
      if (!drawn) continue;
      sheetOfTile[row * columns.size() + column] = static_cast<int>(sheets.sheets.size());
      sheets.sheets.push_back({area, static_cast<int>(row) + 1, static_cast<int>(column) + 1, {}});
    }
  }

  // Each line followed over the tiles: where it leaves a sheet it runs on
  // on the next sheet it comes into, over the parts left out between.
  std::map<std::pair<int, int>, std::map<SheetSide, std::vector<double>>> crossings;
  const auto add = [&](int sheet, SheetSide side, int neighbour, double along) {
    crossings[{sheet, neighbour}][side].push_back(along);
  };
  const Walk walk(columns, rows);
  // A folded line's piece in the next band is followed on its own: its
  // letters join the two.
  std::vector<std::vector<SchemePoint>> ways;
  for (const auto& line : scheme.lines) {
    ways.push_back(FromItsNode(scheme, line));
    if (!line.resumed.empty()) ways.push_back(line.resumed);
  }
  for (const auto& way : ways) {
    int leaving = -1;
    SheetSide leavingSide = SheetSide::Left;
    double leavingAt = 0;
    for (const Crossing& crossing : walk.Through(way)) {
      const int from = sheetOfTile[static_cast<std::size_t>(crossing.from)];
      const int to = sheetOfTile[static_cast<std::size_t>(crossing.to)];
      if (from >= 0) {
        leaving = from;
        leavingSide = crossing.side;
        leavingAt = crossing.along;
      }
      if (to >= 0) {
        if (leaving >= 0 && to != leaving) {
          add(leaving, leavingSide, to, leavingAt);
          add(to, Opposite(crossing.side), leaving, crossing.along);
        }
        leaving = -1;
      }
    }
  }

  // The labels placed sheet by sheet, clear of the drawing and of each other.
  std::vector<std::vector<Box>> taken(sheets.sheets.size());
  std::vector<std::vector<Box>> labels(sheets.sheets.size());
  for (std::size_t s = 0; s < sheets.sheets.size(); ++s) {
    const QRectF& area = sheets.sheets[s].area;
    for (const auto* group : {&items.content, &items.pieces}) {
      for (const Box& item : *group) {
        if (item.x0 <= area.right() && item.x1 >= area.left() && item.y0 <= area.bottom() &&
            item.y1 >= area.top()) {
          taken[s].push_back(item);
        }
      }
    }
  }
  for (auto& [ends, sides] : crossings) {
    const auto sheet = static_cast<std::size_t>(ends.first);
    for (auto& [side, along] : sides) {
      std::sort(along.begin(), along.end());
      along.erase(std::unique(along.begin(), along.end(),
                              [](double a, double b) { return std::abs(a - b) < 1e-7; }),
                  along.end());
      sheets.sheets[sheet].matches.push_back(
          {side, static_cast<std::size_t>(ends.second), std::move(along), {}});
    }
  }
  // A trunk out over an edge may run on to several sheets: the match lines
  // that start at one crossing share one label, «см. листы 4, 7».
  for (std::size_t s = 0; s < sheets.sheets.size(); ++s) {
    auto& matches = sheets.sheets[s].matches;
    std::vector<bool> placed(matches.size(), false);
    for (std::size_t m = 0; m < matches.size(); ++m) {
      if (placed[m]) continue;
      std::vector<std::size_t> group;
      for (std::size_t k = m; k < matches.size(); ++k) {
        if (!placed[k] && matches[k].side == matches[m].side &&
            std::abs(matches[k].crossings.front() - matches[m].crossings.front()) < 1e-7) {
          group.push_back(k);
        }
      }
      const double width =
          kMatchLabelWidth + kMatchLabelMore * static_cast<double>(group.size() - 1);
      const QRectF label =
          MatchLabel(sheets.sheets[s].area, matches[m], width, taken[s], labels[s]);
      labels[s].push_back({label.left(), label.top(), label.right(), label.bottom()});
      for (const std::size_t k : group) {
        matches[k].label = label;
        placed[k] = true;
      }
    }
  }
  return sheets;
}

void PaintMatchLines(QPainter& painter, const SchemeSheets& sheets, std::size_t sheet,
                     const QPointF& origin, qreal em, int firstSheetNumber) {
  const SchemeSheet& drawn = sheets.sheets[sheet];
  const QRectF& area = drawn.area;
  const auto at = [&](double x, double y) {
    return QPointF(origin.x() + (x - area.left()) * em, origin.y() + (y - area.top()) * em);
  };
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // A dash-dot line along each edge, inside the area by half its width.
  const qreal width = 0.12 * em;
  QPen line(Qt::black, width);
  line.setCapStyle(Qt::FlatCap);
  line.setDashPattern({12, 3, 1.5, 3});
  painter.setPen(line);
  const double half = 0.06;
  bool done[4] = {};
  for (const MatchLine& match : drawn.matches) {
    bool& once = done[static_cast<int>(match.side)];
    if (once) continue;
    once = true;
    switch (match.side) {
      case SheetSide::Left:
        painter.drawLine(at(area.left() + half, area.top()), at(area.left() + half, area.bottom()));
        break;
      case SheetSide::Right:
        painter.drawLine(at(area.right() - half, area.top()),
                         at(area.right() - half, area.bottom()));
        break;
      case SheetSide::Top:
        painter.drawLine(at(area.left(), area.top() + half), at(area.right(), area.top() + half));
        break;
      case SheetSide::Bottom:
        painter.drawLine(at(area.left(), area.bottom() - half),
                         at(area.right(), area.bottom() - half));
        break;
    }
  }
  // «см. лист N» on white, squeezed into its room where the face runs wide.
  QFont face("Liberation Sans");
  face.setPointSizeF(em * 72.0 / (painter.device() ? painter.device()->logicalDpiY() : 72));
  painter.setFont(face);
  const QFontMetricsF metrics(face, painter.device());
  std::vector<bool> written(drawn.matches.size(), false);
  for (std::size_t m = 0; m < drawn.matches.size(); ++m) {
    if (written[m]) continue;
    QStringList numbers;
    for (std::size_t k = m; k < drawn.matches.size(); ++k) {
      if (!written[k] && drawn.matches[k].label == drawn.matches[m].label) {
        numbers << QString::number(firstSheetNumber + static_cast<int>(drawn.matches[k].neighbour));
        written[k] = true;
      }
    }
    const QString text =
        (numbers.size() == 1 ? QString("см. лист ") : QString("см. листы ")) + numbers.join(", ");
    const QRectF& label = drawn.matches[m].label;
    const QRectF room(at(label.left(), label.top()), label.size() * em);
    painter.fillRect(room, Qt::white);
    painter.setPen(Qt::black);
    const qreal advance = metrics.horizontalAdvance(text);
    const QPointF start(room.left(), room.top() + 0.8 * em);
    painter.save();
    painter.translate(start);
    if (advance > room.width() && advance > 0) painter.scale(room.width() / advance, 1);
    painter.drawText(QPointF(0, 0), text);
    painter.restore();
  }
  painter.restore();
}

}  // namespace gascalc::document
