#include "Report.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>

#include "CalcTypes.h"
#include "UnknownMaterials.h"
#include "Version.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace gascalc {
namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool IsMark(std::string_view text) {
  return text == NoiseMarker || text == NoPressureMarker;
}

// The marks stand out as the window's do: bold on light red.
const QColor kMarkColour(0xff, 0xd6, 0xd6);
const QColor kHeaderColour(0xdb, 0xfe, 0xd6);  // the grid's fixed cells

QString MarkStyle() {
  return "background-color:" + kMarkColour.name() + "; font-weight:bold";
}

// The foot of each page, where its number goes.
QFont FootFace() {
  return QFont("Liberation Serif", 9);
}
qreal FootHeight(QPagedPaintDevice& device) {
  return QFontMetricsF(FootFace(), &device).height() * 2;
}
QRectF Paper(QPagedPaintDevice& device) {
  return device.pageLayout().paintRectPixels(device.logicalDpiX());
}

// A title longer than this many lines is cut, and the whole name follows it.
constexpr int kTitleLines = 2;
// A cell shows at most this many lines, so that a row always fits its page.
constexpr int kCellLines = 6;

const QString kEllipsis = QString::fromUtf8("…");

// A name as HTML, every space kept.
QString NameHtml(const QString& name) {
  return "<span style=\"white-space:pre-wrap\">" + name.toHtmlEscaped() + "</span>";
}

QString TitleHtml(const QString& shownName) {
  return "<h2 align=\"center\">Гидравлический расчет газопровода - №" + NameHtml(shownName) +
         "</h2>";
}

// The places where a text may be cut without splitting a character.
std::vector<qsizetype> CutPlaces(const QString& text) {
  std::vector<qsizetype> places;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
    places.push_back(at);
  }
  return places;
}

// The longest start of a text that, followed by "…", still fits; "…" alone
// when none does. Fitting grows with the text, so the cut is searched for.
template <typename Fits>
QString CutToFit(const QString& text, const Fits& fits) {
  const std::vector<qsizetype> places = CutPlaces(text);
  auto cut = [&](std::size_t count) {
    return count == 0 ? kEllipsis : text.left(places[count - 1]).trimmed() + kEllipsis;
  };
  std::size_t low = 0;  // cut(low) fits, or low is 0
  std::size_t high = places.size();
  while (low < high) {
    const std::size_t middle = (low + high + 1) / 2;
    if (fits(cut(middle))) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return cut(low);
}

// The text above the table: title, the whole name when the title is cut,
// category, tie-in pressure, noise check, date, method and program.
QString IntroHtml(const ReportHeader& header, const QString& titleName) {
  const NetworkCategory category = header.calculation.Category();
  const QString name = FromUtf8(header.calculation.name);
  const QString tieIn = FromUtf8(header.calculation.TieInWithUnit()).toHtmlEscaped();
  const QString categoryText = category == NetworkCategory::None
                                   ? QString("не выбрана")
                                   : FromUtf8(CategoryItemText(category));
  const QString wholeName =
      titleName == name ? QString() : "<p>Название расчета полностью: " + NameHtml(name) + "</p>";
  return TitleHtml(titleName) + wholeName + "<p>Система газораспределения: <b>" +
         categoryText.toHtmlEscaped() + "</b><br>" + "Давление газа в точке врезки: <b>" + tieIn +
         "</b><br>" + QString("Расчет с учетом степени шума: <b>") + (header.noise ? "да" : "нет") +
         "</b><br>" + "Дата печати: " + header.printed.toString("dd.MM.yyyy") + "<br>" +
         QString("Расчет по методике СП 42-101-2003; программа «Гидравлический расчет» ") +
         kVersion + "</p>";
}

QString LegendHtml(bool unknownMaterials) {
  QString legend = "<p>Обозначения: <span style=\"" + MarkStyle() +
                   "\">шум</span> — скорость газа "
                   "на участке выше допустимой по шуму; <span style=\"" +
                   MarkStyle() +
                   "\">нет давления</span> — давление в конце участка не получено (газа не "
                   "хватает); пустая ячейка — значение не введено или не рассчитано.";
  if (unknownMaterials) {
    legend += "<br><span style=\"" + MarkStyle() +
              "\">материал</span> — материал не из списка программы: участок рассчитан как "
              "гладкая труба (шероховатость 0).";
  }
  return legend + "</p>";
}

QFont BodyFace(bool bold = false) {
  QFont face("Liberation Serif");
  face.setPointSizeF(10);
  face.setBold(bold);
  return face;
}

// A text laid out for the device at the page's width; with a page height,
// in pages of that height, no line split between two.
std::unique_ptr<QTextDocument> TextBlock(const QString& html, QPagedPaintDevice& device,
                                         qreal width, qreal pageHeight = -1) {
  auto block = std::make_unique<QTextDocument>();
  block->documentLayout()->setPaintDevice(&device);
  block->setDefaultFont(BodyFace());
  block->setDocumentMargin(0);
  block->setPageSize(QSizeF(width, pageHeight));
  block->setHtml(html);
  return block;
}

// The name as the title shows it: whole, or cut to the title's lines.
QString TitleName(const QString& name, QPagedPaintDevice& device, qreal width) {
  const auto fits = [&](const QString& shown) {
    const auto title = TextBlock(TitleHtml(shown), device, width);
    title->size();  // lays it out
    return title->firstBlock().layout()->lineCount() <= kTitleLines;
  };
  return fits(name) ? name : CutToFit(name, fits);
}

// The table drawn cell by cell: its geometry on the device.
class TableDrawing {
 public:
  TableDrawing(const CalcTable& table, QPagedPaintDevice& device, qreal width)
      : table_(table),
        plain_(BodyFace(), &device),
        bold_(BodyFace(true), &device),
        unknownMaterial_(static_cast<std::size_t>(table.RowCount()), false) {
    // The grid's column proportions.
    const int total = std::accumulate(ColumnWidths.begin(), ColumnWidths.end(), 0);
    qreal left = 0;
    for (int col = 0; col < ColCount; ++col) {
      lefts_[col] = left;
      widths_[col] = width * ColumnWidths[col] / total;
      left += widths_[col];
    }
    pad_ = 3.0 * device.logicalDpiY() / 96.0;
    for (const int row : RowsWithUnknownMaterial(table)) {
      unknownMaterial_[static_cast<std::size_t>(row)] = true;
      hasUnknownMaterial_ = true;
    }
    const QString lines = QString("x\n").repeated(kCellLines - 1) + "x";
    maxTextHeight_ =
        plain_.boundingRect(QRectF(0, 0, 1e9, 1e9), kWrap, lines).height() + plain_.height() / 2;
  }

  bool HasUnknownMaterial() const { return hasUnknownMaterial_; }

  // A row's height: one line, or as many as its longest text wraps to.
  qreal RowHeight(int row) const {
    qreal height = plain_.height();
    for (int col = 0; col < ColCount; ++col) height = std::max(height, Shown(row, col).height);
    return height + 2 * pad_;
  }

  void DrawRow(QPainter& painter, int row, qreal top, qreal height) const {
    for (int col = 0; col < ColCount; ++col) {
      const QRectF cell(lefts_[col], top, widths_[col], height);
      const bool mark = Marked(row, col);
      if (row == 0) painter.fillRect(cell, kHeaderColour);
      if (mark) painter.fillRect(cell, kMarkColour);
      painter.setFont(BodyFace(mark || row == 0));
      painter.drawText(cell.adjusted(pad_, pad_, -pad_, -pad_), kWrap, Shown(row, col).text);
      painter.drawRect(cell);
    }
  }

 private:
  static constexpr int kWrap =
      Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextWrapAnywhere;

  struct CellText {
    QString text;
    qreal height = 0;
  };

  // A result marker, or a material the calculation took as a smooth pipe.
  bool Marked(int row, int col) const {
    return IsMark(table_.Cell(col, row)) ||
           (col == ColMaterial && unknownMaterial_[static_cast<std::size_t>(row)]);
  }

  // A cell as the report prints it: a blank marker as empty, a text longer
  // than kCellLines lines cut with "…".
  CellText Shown(int row, int col) const {
    const std::string_view cell = table_.Cell(col, row);
    if (cell == BlankMarker) return {};
    const QFontMetricsF& metrics = Marked(row, col) || row == 0 ? bold_ : plain_;
    const qreal room = widths_[col] - 2 * pad_;
    const auto height = [&](const QString& text) {
      if (metrics.horizontalAdvance(text) <= room) return metrics.height();
      return metrics.boundingRect(QRectF(0, 0, room, 1e9), kWrap, text).height();
    };
    CellText shown{FromUtf8(cell), 0};
    shown.height = height(shown.text);
    if (shown.height > maxTextHeight_) {
      shown.text =
          CutToFit(shown.text, [&](const QString& text) { return height(text) <= maxTextHeight_; });
      shown.height = height(shown.text);
    }
    return shown;
  }

  const CalcTable& table_;
  QFontMetricsF plain_;
  QFontMetricsF bold_;
  std::vector<bool> unknownMaterial_;  // by row
  bool hasUnknownMaterial_ = false;
  qreal lefts_[ColCount]{};
  qreal widths_[ColCount]{};
  qreal pad_ = 3;
  qreal maxTextHeight_ = 0;  // kCellLines lines and a little
};

// What one page holds: a page of the text above the table, the table's
// header and some of its rows, the legend; each where it starts.
struct Page {
  int introPage = -1;
  qreal tableTop = -1;
  int firstRow = 1;
  int endRow = 1;
  qreal legendTop = -1;
};

}  // namespace

void PaintReport(const ReportHeader& header, const CalcTable& table, QPagedPaintDevice& device) {
  const QRectF paper = Paper(device);
  const qreal foot = FootHeight(device);
  const qreal pageHeight = paper.height() - foot;
  // The text above the table runs over more than one page if a long name
  // needs it; the layout keeps each line on one page.
  const QString titleName = TitleName(FromUtf8(header.calculation.name), device, paper.width());
  const auto intro = TextBlock(IntroHtml(header, titleName), device, paper.width(), pageHeight);
  const TableDrawing drawing(table, device, paper.width());
  const auto legend = TextBlock(LegendHtml(drawing.HasUnknownMaterial()), device, paper.width());
  const qreal gap = QFontMetricsF(BodyFace(), &device).height() / 2;

  std::vector<Page> pages;
  const qreal introEnd = intro->documentLayout()->blockBoundingRect(intro->lastBlock()).bottom();
  const int introPages = std::max(1, static_cast<int>(std::ceil(introEnd / pageHeight)));
  for (int page = 0; page < introPages; ++page) pages.push_back({.introPage = page});
  qreal y = introEnd - (introPages - 1) * pageHeight + gap;

  // The table starts under the text when its header and first row fit
  // there; a page that does not hold the next row whole ends before it.
  const qreal headerHeight = drawing.RowHeight(0);
  std::vector<qreal> heights(static_cast<std::size_t>(table.RowCount()), 0);
  for (int row = 1; row < table.RowCount(); ++row) {
    heights[static_cast<std::size_t>(row)] = drawing.RowHeight(row);
  }
  const qreal firstRowHeight = table.RowCount() > 1 ? heights[1] : 0;
  if (y + headerHeight + firstRowHeight > pageHeight) {
    pages.emplace_back();
    y = 0;
  }
  pages.back().tableTop = y;
  y += headerHeight;
  for (int row = 1; row < table.RowCount(); ++row) {
    const qreal height = heights[static_cast<std::size_t>(row)];
    if (row > pages.back().firstRow && y + height > pageHeight) {
      pages.push_back({.tableTop = 0, .firstRow = row});
      y = headerHeight;
    }
    pages.back().endRow = row + 1;
    y += height;
  }
  // The legend goes after the last row, on a page of its own when it does not fit.
  if (y + gap + legend->size().height() > pageHeight) {
    pages.push_back({.legendTop = 0});
  } else {
    pages.back().legendTop = y + gap;
  }

  QPainter painter(&device);
  painter.setPen(QPen(Qt::black, 0));
  const int pageCount = static_cast<int>(pages.size());
  for (int number = 1; number <= pageCount; ++number) {
    const Page& page = pages[static_cast<std::size_t>(number - 1)];
    if (number > 1) device.newPage();
    if (page.introPage >= 0) {
      // A sliver off each edge keeps a line that ends on the edge on its own page.
      const qreal top = page.introPage * pageHeight;
      painter.save();
      painter.translate(0, -top);
      intro->drawContents(&painter, QRectF(0, top + 0.5, paper.width(), pageHeight - 1));
      painter.restore();
    }
    if (page.tableTop >= 0) {
      qreal top = page.tableTop;
      drawing.DrawRow(painter, 0, top, headerHeight);
      top += headerHeight;
      for (int row = page.firstRow; row < page.endRow; ++row) {
        drawing.DrawRow(painter, row, top, heights[static_cast<std::size_t>(row)]);
        top += heights[static_cast<std::size_t>(row)];
      }
    }
    if (page.legendTop >= 0) {
      painter.save();
      painter.translate(0, page.legendTop);
      legend->drawContents(&painter);
      painter.restore();
    }
    painter.setFont(FootFace());
    painter.drawText(QRectF(0, paper.height() - foot, paper.width(), foot),
                     Qt::AlignRight | Qt::AlignBottom,
                     QString("Стр. %1 из %2").arg(number).arg(pageCount));
  }
}

void UseReportPage(QPagedPaintDevice& device) {
  // A wider margin on the left, for filing.
  device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                   QMarginsF(25, 12, 12, 12), QPageLayout::Millimeter));
}

QByteArray ReportPdf(const ReportHeader& header, const CalcTable& table) {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(300);
    writer.setCreator(QString("gascalc ") + kVersion);
    writer.setTitle("Гидравлический расчет газопровода - №" +
                    QString::fromStdString(header.calculation.name));
    UseReportPage(writer);
    PaintReport(header, table, writer);
  }
  return bytes;
}

}  // namespace gascalc
