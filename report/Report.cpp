#include "Report.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QTextDocument>

#include "CalcTypes.h"
#include "Version.h"

#include <algorithm>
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

// The text above the table: title, category, tie-in pressure, noise check,
// date, method and program.
QString IntroHtml(const ReportHeader& header) {
  const NetworkCategory category = header.calculation.Category();
  const QString tieIn = FromUtf8(header.calculation.TieInWithUnit()).toHtmlEscaped();
  const QString categoryText = category == NetworkCategory::None
                                   ? QString("не выбрана")
                                   : FromUtf8(CategoryItemText(category));
  return "<h2 align=\"center\">Гидравлический расчет газопровода - №" +
         FromUtf8(header.calculation.name).toHtmlEscaped() + "</h2>" +
         "<p>Система газораспределения: <b>" + categoryText.toHtmlEscaped() + "</b><br>" +
         "Давление газа в точке врезки: <b>" + tieIn + "</b><br>" +
         QString("Расчет с учетом степени шума: <b>") + (header.noise ? "да" : "нет") + "</b><br>" +
         "Дата печати: " + header.printed.toString("dd.MM.yyyy") + "<br>" +
         QString("Расчет по методике СП 42-101-2003; программа «Гидравлический расчет» ") +
         kVersion + "</p>";
}

QString LegendHtml() {
  return "<p>Обозначения: <span style=\"" + MarkStyle() +
         "\">шум</span> — скорость газа "
         "на участке выше допустимой по шуму; <span style=\"" +
         MarkStyle() +
         "\">нет давления</span> — давление в конце участка не получено (газа не хватает); "
         "пустая ячейка — значение не введено или не рассчитано.</p>";
}

QFont BodyFace(bool bold = false) {
  QFont face("Liberation Serif");
  face.setPointSizeF(10);
  face.setBold(bold);
  return face;
}

// A small text laid out for the device at the page's width.
std::unique_ptr<QTextDocument> TextBlock(const QString& html, QPagedPaintDevice& device,
                                         qreal width) {
  auto block = std::make_unique<QTextDocument>();
  block->documentLayout()->setPaintDevice(&device);
  block->setDefaultFont(BodyFace());
  block->setDocumentMargin(0);
  block->setTextWidth(width);
  block->setHtml(html);
  return block;
}

// The table drawn cell by cell: its geometry on the device.
class TableDrawing {
 public:
  TableDrawing(const CalcTable& table, QPagedPaintDevice& device, qreal width)
      : table_(table), plain_(BodyFace(), &device), bold_(BodyFace(true), &device) {
    // The grid's column proportions.
    const int total = std::accumulate(ColumnWidths.begin(), ColumnWidths.end(), 0);
    qreal left = 0;
    for (int col = 0; col < ColCount; ++col) {
      lefts_[col] = left;
      widths_[col] = width * ColumnWidths[col] / total;
      left += widths_[col];
    }
    pad_ = 3.0 * device.logicalDpiY() / 96.0;
  }

  // A row's height: one line, or as many as its longest text wraps to.
  qreal RowHeight(int row) const {
    qreal height = plain_.height();
    for (int col = 0; col < ColCount; ++col) {
      const QString text = Text(row, col);
      const QFontMetricsF& metrics = IsMark(table_.Cell(col, row)) || row == 0 ? bold_ : plain_;
      const qreal room = widths_[col] - 2 * pad_;
      if (metrics.horizontalAdvance(text) <= room) continue;
      height =
          std::max(height, metrics.boundingRect(QRectF(0, 0, room, 1e9), kWrap, text).height());
    }
    return height + 2 * pad_;
  }

  void DrawRow(QPainter& painter, int row, qreal top, qreal height) const {
    for (int col = 0; col < ColCount; ++col) {
      const QRectF cell(lefts_[col], top, widths_[col], height);
      const std::string_view text = table_.Cell(col, row);
      const bool mark = IsMark(text);
      if (row == 0) painter.fillRect(cell, kHeaderColour);
      if (mark) painter.fillRect(cell, kMarkColour);
      painter.setFont(BodyFace(mark || row == 0));
      painter.drawText(cell.adjusted(pad_, pad_, -pad_, -pad_), kWrap, Text(row, col));
      painter.drawRect(cell);
    }
  }

 private:
  static constexpr int kWrap =
      Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextWrapAnywhere;

  // A cell as the report prints it: a blank marker as empty.
  QString Text(int row, int col) const {
    const std::string_view text = table_.Cell(col, row);
    return text == BlankMarker ? QString() : FromUtf8(text);
  }

  const CalcTable& table_;
  QFontMetricsF plain_;
  QFontMetricsF bold_;
  qreal lefts_[ColCount]{};
  qreal widths_[ColCount]{};
  qreal pad_ = 3;
};

}  // namespace

void PaintReport(const ReportHeader& header, const CalcTable& table, QPagedPaintDevice& device) {
  const QRectF paper = Paper(device);
  const qreal foot = FootHeight(device);
  const qreal pageHeight = paper.height() - foot;
  const auto intro = TextBlock(IntroHtml(header), device, paper.width());
  const auto legend = TextBlock(LegendHtml(), device, paper.width());
  const TableDrawing drawing(table, device, paper.width());
  const qreal gap = intro->size().height() * 0.05;

  // Where each page starts: its first data row; the legend goes after the
  // last row, on a page of its own when it does not fit.
  const qreal headerHeight = drawing.RowHeight(0);
  std::vector<int> firstRows{1};
  std::vector<qreal> heights(static_cast<std::size_t>(table.RowCount()), 0);
  qreal y = intro->size().height() + gap + headerHeight;
  for (int row = 1; row < table.RowCount(); ++row) {
    heights[static_cast<std::size_t>(row)] = drawing.RowHeight(row);
    const bool pageHasRows = row > firstRows.back();
    if (pageHasRows && y + heights[static_cast<std::size_t>(row)] > pageHeight) {
      firstRows.push_back(row);
      y = headerHeight;
    }
    y += heights[static_cast<std::size_t>(row)];
  }
  const bool legendOnItsOwnPage = y + gap + legend->size().height() > pageHeight;
  const int pages = static_cast<int>(firstRows.size()) + (legendOnItsOwnPage ? 1 : 0);

  QPainter painter(&device);
  painter.setPen(QPen(Qt::black, 0));
  int row = 1;
  for (int page = 0; page < pages; ++page) {
    if (page > 0) device.newPage();
    qreal top = 0;
    if (page == 0) {
      intro->drawContents(&painter);
      top = intro->size().height() + gap;
    }
    if (page < static_cast<int>(firstRows.size())) {
      drawing.DrawRow(painter, 0, top, headerHeight);
      top += headerHeight;
      const int end = page + 1 < static_cast<int>(firstRows.size())
                          ? firstRows[static_cast<std::size_t>(page) + 1]
                          : table.RowCount();
      for (; row < end; ++row) {
        drawing.DrawRow(painter, row, top, heights[static_cast<std::size_t>(row)]);
        top += heights[static_cast<std::size_t>(row)];
      }
    }
    if (page == pages - 1) {
      painter.save();
      painter.translate(0, legendOnItsOwnPage ? 0 : top + gap);
      legend->drawContents(&painter);
      painter.restore();
    }
    painter.setFont(FootFace());
    painter.drawText(QRectF(0, paper.height() - foot, paper.width(), foot),
                     Qt::AlignRight | Qt::AlignBottom,
                     QString("Стр. %1 из %2").arg(page + 1).arg(pages));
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
