#include "SchemeSheets.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace gascalc::document {
namespace {

// Stretches of [0, total] no longer than `size`, ending at cuts where they can.
std::vector<std::pair<double, double>> Spans(const std::vector<double>& cuts, double total,
                                             double size) {
  std::vector<std::pair<double, double>> spans;
  for (double start = 0; start < total;) {
    double end = std::min(total, start + size);
    const auto after = std::upper_bound(cuts.begin(), cuts.end(), start + size);
    if (after != cuts.begin() && *std::prev(after) > start) end = *std::prev(after);
    spans.emplace_back(start, end);
    start = end;
  }
  return spans;
}

bool Meets(const QRectF& tile, double left, double top, double right, double bottom) {
  return left <= tile.right() && right >= tile.left() && top <= tile.bottom() &&
         bottom >= tile.top();
}

// Whether anything of the scheme is drawn in a tile.
bool HasDrawing(const SchemeLayout& scheme, const QRectF& tile) {
  for (const auto& label : scheme.labels) {
    if (Meets(tile, label.left, label.top, label.left + label.width, label.top + label.height)) {
      return true;
    }
  }
  for (const auto& circle : scheme.circles) {
    const auto [x, y] = circle.centre;
    if (Meets(tile, x - circle.radius, y - circle.radius, x + circle.radius, y + circle.radius)) {
      return true;
    }
  }
  for (const auto& line : scheme.lines) {
    for (std::size_t i = 1; i < line.points.size(); ++i) {
      const auto& [x0, y0] = line.points[i - 1];
      const auto& [x1, y1] = line.points[i];
      if (Meets(tile, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1))) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

SchemeSheets CutIntoSheets(const SchemeLayout& scheme, double width, double height) {
  const auto columns = Spans(scheme.columnCuts, scheme.width, width);
  const auto rows = Spans(scheme.rowCuts, scheme.height, height);
  SchemeSheets sheets;
  sheets.rows = static_cast<int>(rows.size());
  sheets.columns = static_cast<int>(columns.size());
  for (std::size_t row = 0; row < rows.size(); ++row) {
    for (std::size_t column = 0; column < columns.size(); ++column) {
      const QRectF area(QPointF(columns[column].first, rows[row].first),
                        QPointF(columns[column].second, rows[row].second));
      if (HasDrawing(scheme, area)) {
        sheets.sheets.push_back({area, static_cast<int>(row) + 1, static_cast<int>(column) + 1});
      }
    }
  }
  return sheets;
}

}  // namespace gascalc::document
