#include "Report.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include "CalcTypes.h"
#include "Version.h"

namespace gascalc {
namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A cell as the report prints it: a blank marker as empty, markup escaped.
QString CellHtml(const std::string& text) {
  if (text == BlankMarker) return {};
  return FromUtf8(text).toHtmlEscaped();
}

bool IsMark(const std::string& text) {
  return text == NoiseMarker || text == NoPressureMarker;
}

constexpr const char* kMarkStyle = "background-color:#ffd6d6; font-weight:bold";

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

}  // namespace

std::unique_ptr<QTextDocument> MakeReport(const ReportHeader& header, const CalcTable& table,
                                          QPagedPaintDevice& device) {
  const NetworkCategory category = header.calculation.Category();
  const QString unit = FromUtf8(PressureUnit(category));
  QString tieIn = FromUtf8(header.calculation.tieIn).toHtmlEscaped();
  if (!tieIn.isEmpty() && !unit.isEmpty()) tieIn += " " + unit;
  const QString categoryText = category == NetworkCategory::None
                                   ? QString("не выбрана")
                                   : FromUtf8(CategoryItemText(category));

  QString html;
  html.reserve(static_cast<qsizetype>(table.RowCount()) * ColCount * 40 + 4096);
  html += "<html><body>";
  html += "<h2 align=\"center\">Гидравлический расчет газопровода - №" +
          FromUtf8(header.calculation.name).toHtmlEscaped() + "</h2>";
  html += "<p>Система газораспределения: <b>" + categoryText.toHtmlEscaped() + "</b><br>";
  html += "Давление газа в точке врезки: <b>" + tieIn + "</b><br>";
  html += QString("Расчет с учетом степени шума: <b>") + (header.noise ? "да" : "нет") + "</b><br>";
  html += "Дата печати: " + header.printed.toString("dd.MM.yyyy") + "<br>";
  html += QString("Расчет по методике СП 42-101-2003; программа «Гидравлический расчет» ") +
          kVersion + "</p>";

  html += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><thead><tr>";
  // The grid's proportions, given: Qt then measures no cell for the widths.
  constexpr int kWidths[ColCount] = {64, 52, 51, 77, 78, 83, 75, 80, 94};
  constexpr int kTotal = 654;
  for (int col = 0; col < ColCount; ++col) {
    html += QString("<th bgcolor=\"#dbfed6\" width=\"%1%\">").arg(kWidths[col] * 100.0 / kTotal, 0, 'f', 2) +
            CellHtml(table.Cell(col, 0)) + "</th>";
  }
  html += "</tr></thead>";
  for (int row = 1; row < table.RowCount(); ++row) {
    html += "<tr>";
    for (int col = 0; col < ColCount; ++col) {
      const std::string& text = table.Cell(col, row);
      if (IsMark(text)) {
        html += QString("<td style=\"") + kMarkStyle + "\">" + CellHtml(text) + "</td>";
      } else {
        html += "<td>" + CellHtml(text) + "</td>";
      }
    }
    html += "</tr>";
  }
  html += "</table>";

  html += "<p>Обозначения: <span style=\"" + QString(kMarkStyle) + "\">шум</span> — скорость газа "
          "на участке выше допустимой по шуму; <span style=\"" + QString(kMarkStyle) +
          "\">нет давления</span> — давление в конце участка не получено (газа не хватает); "
          "пустая ячейка — значение не введено или не рассчитано.</p>";
  html += "</body></html>";

  // Everything the layout depends on is set before the text arrives, so the
  // document is laid out once.
  auto report = std::make_unique<QTextDocument>();
  report->documentLayout()->setPaintDevice(&device);
  const QRectF paper = Paper(device);
  report->setPageSize(QSizeF(paper.width(), paper.height() - FootHeight(device)));
  QFont face("Liberation Serif");
  face.setPointSizeF(10);
  report->setDefaultFont(face);
  report->setHtml(html);
  return report;
}

void UseReportPage(QPagedPaintDevice& device) {
  // A wider margin on the left, for filing.
  device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                   QMarginsF(25, 12, 12, 12), QPageLayout::Millimeter));
}

void PaintReport(QTextDocument& report, QPagedPaintDevice& device) {
  QPainter painter(&device);
  const QRectF paper = Paper(device);
  const qreal foot = FootHeight(device);
  const int pages = report.pageCount();
  const qreal pageHeight = report.pageSize().height();
  for (int page = 0; page < pages; ++page) {
    if (page > 0) device.newPage();
    painter.save();
    const QRectF shown(0, page * pageHeight, paper.width(), pageHeight);
    painter.translate(0, -shown.top());
    painter.setClipRect(shown);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = shown;
    report.documentLayout()->draw(&painter, context);
    painter.restore();
    painter.setFont(FootFace());
    painter.drawText(QRectF(0, paper.height() - foot, paper.width(), foot),
                     Qt::AlignRight | Qt::AlignBottom,
                     QString("Стр. %1 из %2").arg(page + 1).arg(pages));
  }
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
    const std::unique_ptr<QTextDocument> report = MakeReport(header, table, writer);
    PaintReport(*report, writer);
  }
  return bytes;
}

}  // namespace gascalc
