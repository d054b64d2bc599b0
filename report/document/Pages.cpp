#include "Pages.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include "CalculationScheme.h"
#include "SchemeSheets.h"
#include "Style.h"
#include "Texts.h"

#include <algorithm>
#include <array>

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
// The gap between the drawing and what is around it, mm.
constexpr qreal kSchemeGap = 3;

// The formats a scheme's sheet may take, the smallest first.
const std::array<SheetFormat, 3>& SchemeFormats() {
  static const std::array<SheetFormat, 3> formats = {document::A4Upright(), document::A3Upright(),
                                                     document::A3Across()};
  return formats;
}

bool Folded(const SchemeLayout& scheme) {
  return std::any_of(scheme.lines.begin(), scheme.lines.end(),
                     [](const SchemeLayout::Line& line) { return !line.resumed.empty(); });
}

// Where a sheet of the scheme has its legend and its drawing, pixels: the
// legend in the corner left of the title block where it fits there (A3
// across), else over the title block; the drawing above it all, under the
// caption.
struct SchemeRoom {
  QRectF drawing;
  QRectF legend;
};
SchemeRoom RoomOn(const SheetFormat& format, qreal captionHeight, const QSizeF& legendSize,
                  int dpi) {
  const qreal mm = document::MmToPixels(1, dpi);
  const SheetFrame frame = FrameOf(format);
  const TitleBlockLayout& block = TitleBlockOf(TitleBlockForm::Drawing);
  const QRectF content = document::ContentMm(format, document::SheetKind::Drawing);
  const QRectF inside(QPointF(content.left() * mm, content.top() * mm),
                      QPointF(content.right() * mm, content.bottom() * mm));
  const qreal blockTop = (format.height - frame.bottom - block.height) * mm;
  const qreal besideBlock = (frame.right - block.width - frame.left - 2 * kSchemeGap) * mm;
  SchemeRoom room;
  qreal bottom = inside.bottom();
  if (legendSize.width() <= besideBlock &&
      legendSize.height() <= (block.height - 2 * kSchemeGap) * mm) {
    room.legend = QRectF(QPointF(inside.left(), blockTop + kSchemeGap * mm), legendSize);
  } else {
    room.legend = QRectF(QPointF(inside.left(), inside.bottom() - legendSize.height()), legendSize);
    bottom = room.legend.top() - kSchemeGap * mm;
  }
  const qreal top = inside.top() + captionHeight + kSchemeGap * mm;
  room.drawing = QRectF(QPointF(inside.left(), top), QPointF(inside.right(), bottom));
  return room;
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
  const qreal mm = document::MmToPixels(1, dpi);
  const qreal leastEm = SchemeEmForCapitals(kLeastSchemeCapitals) * mm;
  const qreal largestEm = SchemeEmForCapitals(kLargestSchemeCapitals) * mm;
  const auto caption = [&](int part, int parts, int row, int rows, int column, int columns,
                           bool folded, const SheetFormat& format) {
    return TextPiece(document::SchemeCaptionHtml(part, parts, row, rows, column, columns, folded),
                     device, document::ContentMm(format, SheetKind::Drawing).width() * mm)
        .Height();
  };
  // One sheet of the smallest format that holds the whole drawing, scaled up
  // to fill it; else the drawing folded into bands as wide as a sheet, on
  // one sheet where they fit; else the bands of the largest over sheets of
  // it, joined where they are cut.
  const auto oneSheet = [&](bool fold) {
    for (const SheetFormat& format : SchemeFormats()) {
      const SchemeRoom room = RoomOn(format, caption(1, 1, 1, 1, 1, 1, false, format),
                                     SchemeLegendSize(leastEm, fold), dpi);
      auto drawing = std::make_unique<SchemeLayout>(
          LayOutCalculationScheme(figures, fold ? room.drawing.width() / leastEm : 0));
      const qreal fits =
          std::min(room.drawing.width() / drawing->width, room.drawing.height() / drawing->height);
      if (fits < leastEm) continue;
      scheme = std::move(drawing);
      const qreal em = std::min(fits, largestEm);
      pages.push_back({.kind = SheetKind::Drawing, .format = format});
      Caption(document::SchemeCaptionHtml(1, 1, 1, 1, 1, 1, false), device);
      const QPointF origin(room.drawing.left() + (room.drawing.width() - scheme->width * em) / 2,
                           room.drawing.top());
      pages.back().items.push_back(PageSheet{.area = QRectF(0, 0, scheme->width, scheme->height),
                                             .origin = origin,
                                             .em = em,
                                             .legend = room.legend,
                                             .legendEm = leastEm});
      return true;
    }
    return false;
  };
  if (oneSheet(false) || oneSheet(true)) return;
  const SheetFormat& across = SchemeFormats().back();
  // Every caption as high as the tallest may be (the caption does not
  // change how wide the drawing may be).
  const auto roomFor = [&](bool folded) {
    return RoomOn(across, caption(99999, 99999, 999, 999, 999, 999, folded, across),
                  SchemeLegendSize(leastEm, folded), dpi);
  };
  scheme = std::make_unique<SchemeLayout>(
      LayOutCalculationScheme(figures, roomFor(true).drawing.width() / leastEm));
  const bool folded = Folded(*scheme);
  const SchemeRoom room = roomFor(folded);
  schemeSheets = document::CutIntoSheets(*scheme, room.drawing.width() / leastEm,
                                         room.drawing.height() / leastEm);
  const int count = static_cast<int>(schemeSheets.sheets.size());
  for (int part = 0; part < count; ++part) {
    const document::SchemeSheet& each = schemeSheets.sheets[static_cast<std::size_t>(part)];
    // Form 3 on the first sheet, form 6 on the following ones; each keeps
    // the first's room, and its legend where the first has it.
    pages.push_back(
        {.kind = part == 0 ? SheetKind::Drawing : SheetKind::DrawingNext, .format = across});
    Caption(document::SchemeCaptionHtml(part + 1, count, each.row, schemeSheets.rows, each.column,
                                        schemeSheets.columns, folded),
            device);
    pages.back().items.push_back(PageSheet{.area = each.area,
                                           .origin = room.drawing.topLeft(),
                                           .em = leastEm,
                                           .part = part,
                                           .legend = room.legend,
                                           .legendEm = leastEm});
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
    const document::SchemeSheets& sheets;
    NetworkCategory category;
    int sheetNumber;  // the document's number of the page painted
    void operator()(const PageText& text) const {
      text.text->Paint(painter, text.top, text.from, text.to);
    }
    void operator()(const PageTable& table) const {
      table.table->Paint(painter, table.top, table.first, table.end);
    }
    void operator()(const PageSheet& part) const {
      PaintScheme(painter, *scheme, part.area, part.origin, part.em);
      if (part.part >= 0) {
        document::PaintMatchLines(painter, sheets, static_cast<std::size_t>(part.part), part.origin,
                                  part.em, sheetNumber - part.part);
      }
      PaintSchemeLegend(painter, part.legend, part.legendEm, category, Folded(*scheme));
      painter.setPen(QPen(Qt::black, 0));
    }
  };
  const QRectF content = Content(sheet);
  const ItemPainter paint{painter, scheme.get(), schemeSheets, figures->Settings().category,
                          page + 1};
  painter.save();
  painter.setPen(QPen(Qt::black, 0));
  for (const PageItem& item : sheet.items) {
    // A part of the scheme is placed on the sheet; a text or a table at the
    // top of the content.
    painter.save();
    if (!std::holds_alternative<PageSheet>(item)) painter.translate(content.topLeft());
    std::visit(paint, item);
    painter.restore();
  }
  painter.restore();
}

}  // namespace gascalc
