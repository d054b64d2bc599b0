#pragma once

#include <QRectF>

#include <vector>

#include "SchemeLayout.h"

// The scheme cut into sheets, each a page of the document.
namespace gascalc::document {

// One sheet: the part of the drawing it shows, in em, and where it lies
// among the sheets.
struct SchemeSheet {
  QRectF area;
  int row = 0;     // from 1
  int column = 0;  // from 1
};

struct SchemeSheets {
  std::vector<SchemeSheet> sheets;  // row after row
  int rows = 0;
  int columns = 0;
};

// The scheme cut into sheets of at most `width` by `height` em, between its
// columns and rows of labels where it can; a sheet with nothing drawn on it
// is left out.
SchemeSheets CutIntoSheets(const SchemeLayout& scheme, double width, double height);

}  // namespace gascalc::document
