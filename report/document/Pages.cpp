#include "Pages.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include "CalculationScheme.h"
#include "SchemeSheets.h"
#include "Style.h"
#include "Texts.h"

#include <algorithm>

namespace gascalc {

using document::PageItem;
using document::PageSheet;
using document::PageTable;
using document::PageText;
using document::SheetKind;
using document::TablePiece;
using document::TextPiece;

QRectF CalculationDocument::Layout::Content(const document::Page& page) const {
  const QRectF mm = document::ContentMm(page.format, page.kind);
  const qreal scale = document::MmToPixels(1, dpi);
  return {mm.topLeft() * scale, mm.bottomRight() * scale};
}

qreal CalculationDocument::Layout::PageHeight() const {
  return Content(pages.back()).height();
}

void CalculationDocument::Layout::NewPage() {
  const bool first = std::none_of(pages.begin(), pages.end(), [](const document::Page& page) {
    return page.kind == SheetKind::TextFirst;
  });
  pages.push_back({.kind = first ? SheetKind::TextFirst : SheetKind::TextNext});
  y = 0;
}

void CalculationDocument::Layout::KeepTogether(qreal height) {
  if (y > 0 && y + height > PageHeight()) NewPage();
}

void CalculationDocument::Layout::Gap(qreal height) {
  y = std::min(PageHeight(), y + height);
}

void CalculationDocument::Layout::Add(const TextPiece& text) {
  for (qreal from = 0; from < text.Height();) {
    const qreal room = PageHeight() - y;
    if (text.Height() - from <= room) {
      pages.back().items.push_back(PageText{&text, y, from, text.Height()});
      y += text.Height() - from;
      return;
    }
    qreal cut = text.CutAbove(from, from + room);
    if (cut <= from) {
      if (y > 0) {
        NewPage();
        continue;
      }
      cut = from + room;  // a line taller than a page
    }
    pages.back().items.push_back(PageText{&text, y, from, cut});
    NewPage();
    from = cut;
  }
}

void CalculationDocument::Layout::Add(const TablePiece& table) {
  KeepTogether(table.HeaderHeight() + table.FirstRowHeight());
  pages.back().items.push_back(PageTable{&table, y, 0, 0});
  y += table.HeaderHeight();
  for (int row = 0; row < table.RowCount(); ++row) {
    const qreal height = table.RowHeight(row);
    PageTable* rows = &std::get<PageTable>(pages.back().items.back());
    if (row > rows->first && y + height > PageHeight()) {
      NewPage();
      pages.back().items.push_back(PageTable{&table, 0, row, row});
      rows = &std::get<PageTable>(pages.back().items.back());
      y = table.HeaderHeight();
    }
    rows->end = row + 1;
    y += height;
  }
}

void CalculationDocument::Layout::AddTitled(const TextPiece& title, const TablePiece& table) {
  KeepTogether(title.Height() + table.HeaderHeight() + table.FirstRowHeight());
  Add(title);
  Add(table);
}

namespace {

// The smallest capitals the scheme's labels are drawn at, and the largest
// they are scaled up to where a small scheme would leave its sheet empty, mm.
constexpr qreal kLeastSchemeCapitals = 2.5;
constexpr qreal kLargestSchemeCapitals = 5;

// The formats a scheme's sheet may take, the smallest first.
const SheetFormat* SchemeFormats() {
  static const SheetFormat formats[] = {document::A4Upright(), document::A3Upright(),
                                        document::A3Across()};
  return formats;
}
constexpr int kSchemeFormats = 3;

// The em, mm, at which the labels' capitals are `capitals` mm high.
qreal SchemeEmForCapitals(qreal capitals) {
  static const qreal ratio = [] {
    QFont face("Liberation Sans");
    face.setPixelSize(1000);
    return QFontMetricsF(face).capHeight() / 1000;
  }();
  return capitals / ratio;
}

}  // namespace

void CalculationDocument::Layout::AddScheme(const CalculationFigures& figures,
                                            QPagedPaintDevice& device) {
  const auto segments = static_cast<int>(figures.Rows().size());
  if (segments == 0 || segments > kMaxSchemeSegmentsOnPaper) {
    const TextPiece& text = Text(document::SchemeNoteHtml(segments), device);
    KeepTogether(text.Height());
    Add(text);
    return;
  }
  scheme = std::make_unique<SchemeLayout>(LayOutCalculationScheme(figures));
  const qreal mm = document::MmToPixels(1, dpi);
  const qreal leastEm = SchemeEmForCapitals(kLeastSchemeCapitals) * mm;
  const qreal largestEm = SchemeEmForCapitals(kLargestSchemeCapitals) * mm;
  const NetworkCategory category = figures.Settings().category;
  // The caption over the drawing on every sheet of the scheme.
  const auto captionHeight = [&](const document::Page& page) {
    return TextPiece(document::SchemeCaptionHtml(99999, 99999, 999, 999, 999, 999, category),
                     device, Content(page).width())
        .Height();
  };
  // The drawing's room on a sheet, pixels.
  const auto room = [&](const document::Page& page) {
    const QRectF content = Content(page);
    const qreal top = captionHeight(page) + leastEm / 2;
    return QRectF(content.left(), content.top() + top, content.width(), content.height() - top);
  };
  // One sheet of the smallest format that holds the whole drawing, scaled to
  // fill it; else sheets of the largest, joined where they are cut.
  for (int f = 0; f < kSchemeFormats; ++f) {
    const document::Page page{.kind = SheetKind::Drawing, .format = SchemeFormats()[f]};
    const QRectF drawing = room(page);
    const qreal fits = std::min(drawing.width() / scheme->width, drawing.height() / scheme->height);
    if (fits < leastEm) continue;
    const qreal em = std::min(fits, largestEm);
    pages.push_back(page);
    const QPointF origin(drawing.left() + (drawing.width() - scheme->width * em) / 2,
                         drawing.top());
    Caption(document::SchemeCaptionHtml(1, 1, 1, 1, 1, 1, category), device);
    pages.back().items.push_back(
        PageSheet{QRectF(0, 0, scheme->width, scheme->height), origin, em});
    return;
  }
  const document::Page across{.kind = SheetKind::Drawing, .format = SchemeFormats()[2]};
  const QRectF drawing = room(across);
  const document::SchemeSheets sheets =
      document::CutIntoSheets(*scheme, drawing.width() / leastEm, drawing.height() / leastEm);
  const int count = static_cast<int>(sheets.sheets.size());
  for (int sheet = 1; sheet <= count; ++sheet) {
    const document::SchemeSheet& each = sheets.sheets[static_cast<std::size_t>(sheet - 1)];
    pages.push_back(across);
    Caption(document::SchemeCaptionHtml(sheet, count, each.row, sheets.rows, each.column,
                                        sheets.columns, category),
            device);
    pages.back().items.push_back(PageSheet{each.area, drawing.topLeft(), leastEm});
  }
}

void CalculationDocument::Layout::Caption(const QString& html, QPagedPaintDevice& device) {
  texts.push_back(std::make_unique<TextPiece>(html, device, Content(pages.back()).width()));
  pages.back().items.push_back(PageText{texts.back().get(), 0, 0, texts.back()->Height()});
}

const TextPiece& CalculationDocument::Layout::Text(const QString& html, QPagedPaintDevice& device) {
  texts.push_back(std::make_unique<TextPiece>(html, device, width));
  return *texts.back();
}

const TablePiece& CalculationDocument::Layout::Table(std::unique_ptr<TablePiece> table) {
  tables.push_back(std::move(table));
  return *tables.back();
}

void CalculationDocument::Layout::Paint(QPainter& painter, int page) const {
  const document::Page& sheet = pages[static_cast<std::size_t>(page)];
  TitleBlockTexts block = titleBlock;
  block.sheet = std::to_string(page + 1);
  if (sheet.kind == SheetKind::TextFirst) block.sheets = std::to_string(pages.size());
  if (sheet.kind == SheetKind::Drawing) block.images = std::string(kSchemeDrawingName);
  document::PaintSheet(painter, sheet.format, sheet.kind, block, dpi);
  if (sheet.kind == SheetKind::Title) {
    document::PaintTitleSheet(painter, sheet.format, titleSheet, dpi);
    return;
  }
  struct ItemPainter {
    QPainter& painter;
    const SchemeLayout* scheme;
    void operator()(const PageText& text) const {
      text.text->Paint(painter, text.top, text.from, text.to);
    }
    void operator()(const PageTable& table) const {
      table.table->Paint(painter, table.top, table.first, table.end);
    }
    void operator()(const PageSheet& part) const {
      const qreal drawnAt =
          document::PointsToPixels(kSchemeLabelPoints, painter.device()->logicalDpiY());
      painter.save();
      painter.translate(part.origin);
      painter.scale(part.em / drawnAt, part.em / drawnAt);
      PaintScheme(painter, *scheme, part.area, QPointF(0, 0));
      painter.restore();
    }
  };
  const QRectF content = Content(sheet);
  painter.save();
  painter.setPen(QPen(Qt::black, 0));
  for (const PageItem& item : sheet.items) {
    if (std::holds_alternative<PageSheet>(item)) {
      std::visit(ItemPainter{painter, scheme.get()}, item);
      continue;
    }
    painter.save();
    painter.translate(content.topLeft());
    std::visit(ItemPainter{painter, scheme.get()}, item);
    painter.restore();
  }
  painter.restore();
}

}  // namespace gascalc
