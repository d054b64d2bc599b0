#pragma once

#include <QPointF>
#include <QRectF>

#include <cstddef>
#include <vector>

#include "SchemeLayout.h"

class QPainter;

// The scheme cut into sheets, each a page of the document, joined by match
// lines where the drawing runs on from one sheet to another.
namespace gascalc::document {

enum class SheetSide { Left, Right, Top, Bottom };

// Where the drawing runs on over one edge of a sheet to one other sheet:
// the lines that cross the edge there, and where «см. лист N» is written.
struct MatchLine {
  SheetSide side = SheetSide::Left;
  std::size_t neighbour = 0;  // the other sheet's index in SchemeSheets::sheets
  // Em, along the edge, ascending: y on a left or right edge, x on a top or
  // bottom one.
  std::vector<double> crossings;
  // Em, inside the sheet's area: the room of «см. лист N». Match lines of
  // one edge that start at one crossing (a trunk that runs on to several
  // sheets) share it: «см. листы 4, 7».
  QRectF label;
};

// One sheet: the part of the drawing it shows, in em, where it lies among
// the sheets, and its match lines.
struct SchemeSheet {
  QRectF area;
  int row = 0;     // from 1
  int column = 0;  // from 1
  std::vector<MatchLine> matches;
};

struct SchemeSheets {
  std::vector<SchemeSheet> sheets;  // row after row
  int rows = 0;
  int columns = 0;
};

// The scheme cut into sheets of at most `width` by `height` em, between its
// columns and rows of labels where it can. A part that holds no circle and
// no label (nothing, or only pieces of lines passing through) is no sheet:
// a line through it runs on from the sheet before it to the one after it
// by their match lines. Every line that leaves a sheet over an edge has a
// match line there and on the sheet it comes into, each naming the other.
SchemeSheets CutIntoSheets(const SchemeLayout& scheme, double width, double height);

// The room kept for «см. лист N» beside a match line, em.
inline constexpr double kMatchLabelWidth = 5.5;
inline constexpr double kMatchLabelHeight = 1.0;
inline constexpr double kMatchLabelMore = 1.8;  // for each further sheet's number

// Draws sheet `sheet`'s match lines, its area's top left corner at `origin`
// with `em` device pixels to the em: a dash-dot line along each edge the
// drawing runs on over and «см. лист N» beside it on white, N being
// firstSheetNumber plus the neighbour's index («см. листы N, M» for the
// match lines that share a label).
void PaintMatchLines(QPainter& painter, const SchemeSheets& sheets, std::size_t sheet,
                     const QPointF& origin, qreal em, int firstSheetNumber);

}  // namespace gascalc::document
