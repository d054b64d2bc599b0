#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <variant>
#include <vector>

#include "Blocks.h"
#include "CalculationFigures.h"
#include "Report.h"
#include "SchemeLayout.h"
#include "SchemeSheets.h"
#include "Sheets.h"

class QPagedPaintDevice;
class QPainter;

namespace gascalc::document {

// The stretch [from, to) of a text, with `from` at `top`.
struct PageText {
  const TextPiece* text = nullptr;
  qreal top = 0;
  qreal from = 0;
  qreal to = 0;
};

// A table's header at `top`, then its rows [first, end).
struct PageTable {
  const TablePiece* table = nullptr;
  qreal top = 0;
  int first = 0;
  int end = 0;
};

// A sheet of the scheme: the part `area` of its drawing (in em) at `origin`,
// an em taking `em` pixels; where the drawing is cut, the sheet `part` of
// the cut scheme, the parts following each other in the document; the
// legend at `legend`, its em `legendEm`.
struct PageSheet {
  QRectF area;
  QPointF origin;
  qreal em = 0;
  int part = -1;  // -1: the whole drawing on one sheet
  QRectF legend = {};
  qreal legendEm = 0;
};

using PageItem = std::variant<PageText, PageTable, PageSheet>;

// What one sheet shows: pieces of texts and tables and a part of the
// scheme, each where it starts below the top of the sheet's content.
struct Page {
  SheetKind kind = SheetKind::TextNext;
  SheetFormat format = A4Upright();
  std::vector<PageItem> items = {};
};

}  // namespace gascalc::document

namespace gascalc {

// The document's pages, laid out one piece after another: a text is cut only
// between its lines, a table only between its rows.
struct CalculationDocument::Layout {
  std::unique_ptr<CalculationFigures> figures;
  std::vector<std::unique_ptr<document::TextPiece>> texts;
  std::vector<std::unique_ptr<document::TablePiece>> tables;
  std::vector<document::Page> pages;
  std::unique_ptr<SchemeLayout> scheme;
  document::SchemeSheets schemeSheets;  // where the scheme is cut over sheets
  int dpi = 0;
  qreal width = 0;  // of the text's sheets' content, pixels
  qreal y = 0;      // where the next piece goes on the last page
  TitleBlockTexts titleBlock;
  document::TitleSheetTexts titleSheet;

  // The content's place on a page's sheet, pixels from its top left corner.
  QRectF Content(const document::Page& page) const;
  qreal PageHeight() const;
  // A sheet of the text: form 5 on the first, form 6 on the others.
  void NewPage();
  // Starts a new page unless `height` still fits on this one.
  void KeepTogether(qreal height);
  void Gap(qreal height);

  void Add(const document::TextPiece& text);
  void Add(const document::TablePiece& table);
  // A table under its title, which a page never shows without the table's
  // header and first row.
  void AddTitled(const document::TextPiece& title, const document::TablePiece& table);
  // The scheme over as many sheets as it takes, each on a page of its own
  // under its caption; a note in its place when it has no segments or is too
  // large to be read on paper.
  void AddScheme(const CalculationFigures& figures, QPagedPaintDevice& device);

  // A caption at the top of the last page, as wide as its content.
  void Caption(const QString& html, QPagedPaintDevice& device);
  // A text at the width of the page, kept while the document lives.
  const document::TextPiece& Text(const QString& html, QPagedPaintDevice& device);
  const document::TablePiece& Table(std::unique_ptr<document::TablePiece> table);

  // Paints page `page`, its sheet and all, the painter's origin at the
  // sheet's top left corner.
  void Paint(QPainter& painter, int page) const;
};

}  // namespace gascalc
