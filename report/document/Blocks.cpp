#include "Blocks.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QLineF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "Style.h"
#include "Texts.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace gascalc::document {
namespace {

// A title longer than this many lines is cut, and the whole name follows it.
constexpr int kTitleLines = 2;
// A cell shows at most this many lines, so that a row always fits its page.
constexpr int kCellLines = 6;

// A text laid out for the device at the page's width.
std::unique_ptr<QTextDocument> TextBlock(const QString& html, QPagedPaintDevice& device,
                                         qreal width) {
  auto block = std::make_unique<QTextDocument>();
  block->documentLayout()->setPaintDevice(&device);
  block->setDefaultFont(BodyFace());
  block->setDocumentMargin(0);
  block->setPageSize(QSizeF(width, -1));
  block->setHtml(html);
  return block;
}

bool HasSurrogates(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
}

}  // namespace

QString TitleName(const QString& name, QPagedPaintDevice& device, qreal width) {
  const auto fits = [&](const QString& shown) {
    const auto title = TextBlock(TitleHtml(shown), device, width);
    title->size();  // lays it out
    return title->firstBlock().layout()->lineCount() <= kTitleLines;
  };
  return fits(name) ? name : CutToFit(name, fits);
}

TextPiece::TextPiece(const QString& html, QPagedPaintDevice& device, qreal width)
    : text_(TextBlock(html, device, width)), width_(width) {
  QAbstractTextDocumentLayout* layout = text_->documentLayout();
  for (QTextBlock block = text_->begin(); block.isValid(); block = block.next()) {
    const QRectF box = layout->blockBoundingRect(block);
    const QTextLayout* lines = block.layout();
    for (int i = 0; i < lines->lineCount(); ++i) {
      const QRectF line = lines->lineAt(i).rect().translated(box.topLeft());
      lines_.push_back({line.top(), line.bottom()});
    }
  }
  height_ = text_->size().height();
}

TextPiece::~TextPiece() = default;

qreal TextPiece::CutAbove(qreal from, qreal limit) const {
  qreal cut = limit;
  for (bool moved = true; moved;) {
    moved = false;
    for (const auto& [top, bottom] : lines_) {
      if (top < cut && cut < bottom) {
        cut = top;
        moved = true;
      }
    }
  }
  return cut > from ? cut : from;
}

void TextPiece::Paint(QPainter& painter, qreal top, qreal from, qreal to) const {
  painter.save();
  painter.translate(0, top - from);
  // A sliver off each edge keeps a line that ends on the edge on its own page.
  text_->drawContents(&painter, QRectF(0, from + 0.5, width_, to - from - 1));
  painter.restore();
}

TablePiece::TablePiece(std::vector<Column> columns, int rowCount, Rows rows,
                       QPagedPaintDevice& device, qreal width, qreal points,
                       const std::function<void()>& breathe)
    : columns_(std::move(columns)),
      rows_(std::move(rows)),
      points_(points),
      device_(&device),
      plain_(BodyFace(false, points), device),
      bold_(BodyFace(true, points), device),
      plainRow_(plain_),
      boldRow_(bold_) {
  const int total =
      std::accumulate(columns_.begin(), columns_.end(), 0,
                      [](int sum, const Column& column) { return sum + column.weight; });
  qreal left = 0;
  for (const Column& column : columns_) {
    lefts_.push_back(left);
    widths_.push_back(width * column.weight / total);
    left += widths_.back();
  }
  lefts_.push_back(left);
  pad_ = 3.0 * device.logicalDpiY() / 96.0;
  const QString lines = QString("x\n").repeated(kCellLines - 1) + "x";
  maxTextHeight_ = plain_.Metrics().boundingRect(QRectF(0, 0, 1e9, 1e9), kWrap, lines).height() +
                   plain_.Metrics().height() / 2;
  std::vector<Cell> header;
  for (const Column& column : columns_) header.push_back({column.title, true, false});
  header_ = Shown(header, kWrap);
  headerHeight_ = Height(header_);
  heights_.reserve(static_cast<std::size_t>(rowCount));
  for (int row = 0; row < rowCount; ++row) {
    heights_.push_back(static_cast<float>(Height(Shown(rows_(row), kWrap))));
    if (breathe && row % 1024 == 1023) breathe();
  }
}

void TablePiece::Paint(QPainter& painter, qreal top, int first, int end) const {
  const qreal tableTop = top;
  std::vector<QLineF> lines;
  painter.fillRect(QRectF(0, top, lefts_.back(), headerHeight_), kHeaderColour);
  painter.setFont(BodyFace(true, points_));
  bool boldFace = true;
  DrawRow(painter, header_, top, headerHeight_, true, boldFace);
  lines.emplace_back(0, top, lefts_.back(), top);
  top += headerHeight_;
  for (int row = first; row < end; ++row) {
    lines.emplace_back(0, top, lefts_.back(), top);
    DrawRow(painter, Shown(rows_(row), kWrap), top, RowHeight(row), false, boldFace);
    top += RowHeight(row);
  }
  lines.emplace_back(0, top, lefts_.back(), top);
  for (const qreal x : lefts_) lines.emplace_back(x, tableTop, x, top);
  painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}

QTextOption TablePiece::CellOption(Qt::Alignment align) {
  QTextOption option(align | Qt::AlignTop);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  return option;
}

qreal TablePiece::WrappedHeight(const QFont& face, qreal room, const QString& text) const {
  QTextLayout layout(QString(text).replace('\n', QChar::LineSeparator), face, device_);
  layout.setTextOption(CellOption(Qt::AlignLeft));
  const qreal leading = std::max<qreal>(0, QFontMetricsF(face, device_).leading());
  qreal height = 0;
  int lines = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(room);
    height += line.height();
    ++lines;
  }
  layout.endLayout();
  return height + leading * std::max(0, lines - 1);
}

std::vector<TablePiece::ShownCell> TablePiece::Shown(const std::vector<Cell>& cells,
                                                     int wrap) const {
  std::vector<ShownCell> shown;
  shown.reserve(cells.size());
  for (std::size_t col = 0; col < cells.size() && col < columns_.size(); ++col) {
    const Cell& cell = cells[col];
    const FaceTable& face = cell.bold || cell.marked ? bold_ : plain_;
    const QFontMetricsF& metrics = face.Metrics();
    const qreal room = widths_[col] - 2 * pad_;
    // The height of a text, and its width when it stands on one line.
    const auto measure = [&](const QString& text) -> std::pair<qreal, qreal> {
      if (!text.contains('\n')) {
        const qreal estimate = face.Width(text);
        if (estimate <= room * 0.97) return {metrics.height(), estimate};
        if (estimate <= room * 1.03) {
          const qreal exact = metrics.horizontalAdvance(text);
          if (exact <= room) return {metrics.height(), exact};
        } else if (wrap == kWrap && !HasSurrogates(text)) {
          // Lines counted as if breaking only at spaces, with a little to
          // spare: never fewer than the painter makes, and much cheaper
          // than laying the text out.
          const int lines = face.Lines(text, room / 1.03);
          return {metrics.height() + (lines - 1) * metrics.lineSpacing(), -1};
        }
      }
      if (wrap == kWrap)
        return {WrappedHeight(BodyFace(cell.bold || cell.marked, points_), room, text), -1};
      return {metrics.boundingRect(QRectF(0, 0, room, 1e9), wrap, text).height(), -1};
    };
    ShownCell each{cell, 0, -1};
    std::tie(each.height, each.width) = measure(cell.text);
    if (each.height > maxTextHeight_) {
      each.cell.text = CutToFit(
          cell.text, [&](const QString& text) { return measure(text).first <= maxTextHeight_; });
      std::tie(each.height, each.width) = measure(each.cell.text);
    }
    shown.push_back(std::move(each));
  }
  return shown;
}

qreal TablePiece::Height(const std::vector<ShownCell>& cells) const {
  qreal height = plain_.Metrics().height();
  for (const ShownCell& cell : cells) height = std::max(height, cell.height);
  return height + 2 * pad_;
}

void TablePiece::DrawRow(QPainter& painter, const std::vector<ShownCell>& cells, qreal top,
                         qreal height, bool header, bool& boldFace) const {
  for (std::size_t col = 0; col < cells.size(); ++col) {
    const ShownCell& shown = cells[col];
    const Cell& cell = shown.cell;
    const QRectF box(lefts_[col], top, widths_[col], height);
    if (cell.marked) painter.fillRect(box, kMarkColour);
    if (cell.text.isEmpty()) continue;
    const bool bold = cell.bold || cell.marked;
    if (bold != boldFace) {
      painter.setFont(BodyFace(bold, points_));
      boldFace = bold;
    }
    const Qt::Alignment align = header ? Qt::AlignLeft : columns_[col].align;
    if (shown.width >= 0) {
      // One line: placed directly, which is far cheaper than laying it out.
      const qreal x = align & Qt::AlignRight ? box.right() - pad_ - shown.width : box.left() + pad_;
      const qreal baseline = top + pad_ + (bold ? bold_ : plain_).Metrics().ascent();
      if (!(bold ? boldRow_ : plainRow_).Add(cell.text, QPointF(x, baseline))) {
        painter.drawText(QPointF(x, baseline), cell.text);
      }
    } else {
      const QRectF room = box.adjusted(pad_, pad_, -pad_, -pad_);
      painter.drawText(room, QString(cell.text).replace('\n', QChar::LineSeparator),
                       CellOption(align));
    }
  }
  plainRow_.Draw(painter);
  boldRow_.Draw(painter);
}

}  // namespace gascalc::document
