#include "Pages.h"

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
using document::TablePiece;
using document::TextPiece;

void CalculationDocument::Layout::NewPage() {
  pages.emplace_back();
  y = 0;
}

void CalculationDocument::Layout::KeepTogether(qreal height) {
  if (y > 0 && y + height > pageHeight) NewPage();
}

void CalculationDocument::Layout::Gap(qreal height) {
  y = std::min(pageHeight, y + height);
}

void CalculationDocument::Layout::Add(const TextPiece& text) {
  for (qreal from = 0; from < text.Height();) {
    const qreal room = pageHeight - y;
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
    if (row > rows->first && y + height > pageHeight) {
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
  const qreal em = document::PointsToPixels(kSchemeLabelPoints, device.logicalDpiY());
  const NetworkCategory category = figures.Settings().category;
  // Every sheet's caption takes as much room as the first's; the rest is drawing.
  const qreal caption =
      TextPiece(document::SchemeCaptionHtml(99999, 99999, 999, 999, 999, 999, category), device,
                paper.width())
          .Height();
  const qreal gap = em / 2;
  const document::SchemeSheets sheets =
      document::CutIntoSheets(*scheme, paper.width() / em, (pageHeight - caption - gap) / em);
  const int count = static_cast<int>(sheets.sheets.size());
  for (int sheet = 1; sheet <= count; ++sheet) {
    const document::SchemeSheet& each = sheets.sheets[static_cast<std::size_t>(sheet - 1)];
    NewPage();
    Add(Text(document::SchemeCaptionHtml(sheet, count, each.row, sheets.rows, each.column,
                                         sheets.columns, category),
             device));
    pages.back().items.push_back(PageSheet{each.area, std::max(y, caption) + gap});
  }
}

const TextPiece& CalculationDocument::Layout::Text(const QString& html, QPagedPaintDevice& device) {
  texts.push_back(std::make_unique<TextPiece>(html, device, paper.width()));
  return *texts.back();
}

const TablePiece& CalculationDocument::Layout::Table(std::unique_ptr<TablePiece> table) {
  tables.push_back(std::move(table));
  return *tables.back();
}

void CalculationDocument::Layout::Paint(QPainter& painter, int page) const {
  struct ItemPainter {
    QPainter& painter;
    const SchemeLayout* scheme;
    void operator()(const PageText& text) const {
      text.text->Paint(painter, text.top, text.from, text.to);
    }
    void operator()(const PageTable& table) const {
      table.table->Paint(painter, table.top, table.first, table.end);
    }
    void operator()(const PageSheet& sheet) const {
      PaintScheme(painter, *scheme, sheet.area, QPointF(0, sheet.top));
      painter.setPen(QPen(Qt::black, 0));
    }
  };
  painter.setPen(QPen(Qt::black, 0));
  for (const PageItem& item : pages[static_cast<std::size_t>(page)].items) {
    std::visit(ItemPainter{painter, scheme.get()}, item);
  }
}

}  // namespace gascalc
