#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

#include "Blocks.h"
#include "CalculationFigures.h"
#include "Report.h"
#include "SchemeLayout.h"

class QPagedPaintDevice;
class QPainter;

namespace gascalc {

// The document's pages, laid out one piece after another: a text is cut only
// between its lines, a table only between its rows.
struct CalculationDocument::Layout {
  // A piece of a text or a table, or a sheet of the scheme, where it starts.
  struct Part {
    const document::TextPiece* text = nullptr;
    const document::TablePiece* table = nullptr;
    qreal top = 0;
    qreal from = 0;  // of a text: the part's span; of a table: its rows
    qreal to = 0;
    QRectF schemeTile;  // of the scheme, in em; empty for none
  };
  // What one page shows: pieces of texts and tables, each where it starts.
  struct Page {
    std::vector<Part> parts;
  };

  std::unique_ptr<CalculationFigures> figures;
  std::vector<std::unique_ptr<document::TextPiece>> texts;
  std::vector<std::unique_ptr<document::TablePiece>> tables;
  std::vector<Page> pages;
  std::unique_ptr<SchemeLayout> scheme;
  QSizeF sheet;
  QRectF paper;
  qreal foot = 0;
  qreal pageHeight = 0;
  qreal y = 0;  // where the next piece goes on the last page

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

  // A text at the width of the page, kept while the document lives.
  const document::TextPiece& Text(const QString& html, QPagedPaintDevice& device);
  const document::TablePiece& Table(std::unique_ptr<document::TablePiece> table);

  // Paints what page `page` shows, its foot aside.
  void Paint(QPainter& painter, int page) const;
};

}  // namespace gascalc
