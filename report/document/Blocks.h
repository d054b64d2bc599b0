#pragma once

#include <QString>
#include <QTextOption>
#include <Qt>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "GlyphRuns.h"

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

// The blocks a page is made of: a flowing text and a table.
namespace gascalc::document {

// The name as the title shows it: whole, or cut to the title's lines.
QString TitleName(const QString& name, QPagedPaintDevice& device, qreal width);

// A text that runs over pages as it needs, cut only between its lines.
class TextPiece {
 public:
  TextPiece(const QString& html, QPagedPaintDevice& device, qreal width);
  ~TextPiece();

  qreal Height() const { return height_; }

  // The lowest place at or above `limit`, below `from`, where no line is cut;
  // `from` when there is none.
  qreal CutAbove(qreal from, qreal limit) const;

  // Paints the part [from, to) of the text with `from` at `top`.
  void Paint(QPainter& painter, qreal top, qreal from, qreal to) const;

 private:
  std::unique_ptr<QTextDocument> text_;
  qreal width_;
  qreal height_ = 0;
  std::vector<std::pair<qreal, qreal>> lines_;
};

// One cell of a table as the document prints it.
struct Cell {
  QString text;
  bool bold = false;
  bool marked = false;  // bold on light red
};

struct Column {
  QString title;
  int weight;  // of the page's width
  Qt::Alignment align = Qt::AlignLeft;
};

// A table drawn cell by cell: its header on every page, no row split.
class TablePiece {
 public:
  using Rows = std::function<std::vector<Cell>(int)>;

  // `rows` gives a row's cells when the row is measured and again when it
  // is painted; the rows are `points` high and share `width` by the
  // columns' weights.
  TablePiece(std::vector<Column> columns, int rowCount, Rows rows, QPagedPaintDevice& device,
             qreal width, qreal points, const std::function<void()>& breathe);
  // The glyph rows point at the faces beside them.
  TablePiece(const TablePiece&) = delete;
  TablePiece& operator=(const TablePiece&) = delete;

  int RowCount() const { return static_cast<int>(heights_.size()); }
  qreal HeaderHeight() const { return headerHeight_; }
  qreal RowHeight(int row) const { return heights_[static_cast<std::size_t>(row)]; }
  // The first row's height, which a page never shows apart from the header;
  // 0 for a table without rows.
  qreal FirstRowHeight() const { return RowCount() > 0 ? RowHeight(0) : 0; }

  // The header at `top`, then rows [first, end).
  void Paint(QPainter& painter, qreal top, int first, int end) const;

 private:
  // A cell breaks between words, and a word longer than its line anywhere.
  static constexpr int kWrap = Qt::AlignTop | Qt::TextWordWrap | Qt::TextWrapAnywhere;

  struct ShownCell {
    Cell cell;
    qreal height = 0;
    qreal width = -1;  // of a text on one line; -1 for a text that wraps
  };

  static QTextOption CellOption(Qt::Alignment align);
  // The height of a cell's text that wraps as kWrap says.
  qreal WrappedHeight(const QFont& face, qreal room, const QString& text) const;
  // The cells as printed: a text longer than kCellLines lines cut with "…".
  std::vector<ShownCell> Shown(const std::vector<Cell>& cells, int wrap) const;
  qreal Height(const std::vector<ShownCell>& cells) const;
  // boldFace: whether the painter's face is the bold one, kept from row to row.
  void DrawRow(QPainter& painter, const std::vector<ShownCell>& cells, qreal top, qreal height,
               bool header, bool& boldFace) const;

  std::vector<Column> columns_;
  Rows rows_;
  qreal points_;
  const QPaintDevice* device_;
  FaceTable plain_;
  FaceTable bold_;
  mutable GlyphRow plainRow_;
  mutable GlyphRow boldRow_;
  std::vector<qreal> lefts_;  // and the table's right edge after them
  std::vector<qreal> widths_;
  qreal pad_ = 3;
  qreal maxTextHeight_ = 0;  // kCellLines lines and a little
  std::vector<ShownCell> header_;
  qreal headerHeight_ = 0;
  std::vector<float> heights_;  // by row; a float is exact enough and half the memory
};

}  // namespace gascalc::document
