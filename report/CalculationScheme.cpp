#include "CalculationScheme.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <map>
#include <string_view>

#include "CalculationFigures.h"
#include "Numbers.h"
#include "PipeCatalogue.h"
#include "Report.h"
#include "SchemeDxf.h"
#include "VisibleText.h"

namespace gascalc {
namespace {

QFont LabelFace() {
  QFont face("Liberation Sans");
  face.setPointSizeF(kSchemeLabelPoints);
  return face;
}

std::string Shown(std::string_view text) {
  return VisibleWholeText(WithoutBlank(text));
}

// A diameter as scheme sheets write it: the nominal diameter of a steel
// pipe, the outer diameter and SDR of a polyethylene one from the catalogue.
std::string DiameterLabel(std::string_view material, std::string_view diameter) {
  if (material == MaterialPolyethylene) {
    for (const SdrChoice& choice : SdrChoices) {
      for (const int outer : PeOuterDiameters) {
        if (PeInnerDiameter(outer, choice.sdr) != diameter) continue;
        std::string sdr = FormatFixed(choice.sdr, 1);
        if (sdr.ends_with(",0")) sdr.resize(sdr.size() - 2);
        return "d" + std::to_string(outer) + "×SDR" + sdr;
      }
    }
    return "dвн " + Shown(diameter);
  }
  return "Dy " + Shown(diameter);
}

}  // namespace

SchemeInput CalculationSchemeInput(const CalculationFigures& figures) {
  const CalcTable& table = figures.Table();
  SchemeInput input;
  const auto addNode = [&](std::string_view number, std::string_view pressure) {
    input.nodes.push_back({Shown(number), Shown(pressure), IsPressureMarker(pressure)});
    return static_cast<int>(input.nodes.size()) - 1;
  };
  std::vector<int> nodeOfRow(static_cast<std::size_t>(table.RowCount()), -1);
  int tieIn = -1;
  // Rows that start where no row leads share a root by their start node.
  std::map<std::string_view, int> looseStarts;
  for (const int row : figures.Rows()) {
    const int parent = figures.Parent(row);
    const std::string_view start = table.Cell(ColStartNode, row);
    int from = -1;
    if (parent > 0) {
      from = nodeOfRow[static_cast<std::size_t>(parent)];
    } else if (parent == CalculationFigures::kFromTieIn) {
      if (tieIn < 0) tieIn = addNode(table.Cell(ColStartNode, 1), table.Cell(ColStartPressure, 1));
      from = tieIn;
    } else {
      const auto found = looseStarts.find(start);
      from = found != looseStarts.end()
                 ? found->second
                 : looseStarts[start] = addNode(start, table.Cell(ColStartPressure, row));
    }
    const std::string_view end = table.Cell(ColEndPressure, row);
    const int to = addNode(table.Cell(ColEndNode, row), end);
    nodeOfRow[static_cast<std::size_t>(row)] = to;
    const std::string_view length = table.Cell(ColLength, row);
    const std::string_view flow = table.Cell(ColFlow, row);
    input.segments.push_back(
        {from, to,
         "№" + Shown(table.Cell(ColNo, row)) + " " +
             DiameterLabel(table.Cell(ColMaterial, row), table.Cell(ColDiameter, row)),
         "L=" + Shown(length) + " м Q=" + Shown(flow) + " м³/ч", IsPressureMarker(end)});
  }
  return input;
}

SchemeLayout LayOutCalculationScheme(const CalculationFigures& figures) {
  // Widths taken at a large size, so that they scale to any other.
  QFont face = LabelFace();
  constexpr int kEm = 1000;
  face.setPixelSize(kEm);
  const QFontMetricsF metrics(face);
  return LayOutScheme(CalculationSchemeInput(figures), [&](std::string_view text) {
    return metrics.horizontalAdvance(
               QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))) /
           kEm;
  });
}

std::string CalculationSchemeDxf(const ReportHeader& header, const CalcTable& table) {
  const CalculationFigures figures(table, header.Settings());
  return SchemeDxf(LayOutCalculationScheme(figures), "Расчетная схема: " + header.calculation.name);
}

void PaintScheme(QPainter& painter, const SchemeLayout& layout, const QRectF& area,
                 const QPointF& origin) {
  const QFont face = LabelFace();
  const qreal em = kSchemeLabelPoints * painter.device()->logicalDpiY() / 72.0;
  const auto at = [&](double x, double y) {
    return QPointF(origin.x() + (x - area.left()) * em, origin.y() + (y - area.top()) * em);
  };
  const QColor red(0xd0, 0, 0);
  painter.save();
  painter.setClipRect(QRectF(origin, area.size() * em));
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal stroke = 0.08 * em;
  for (const SchemeLayout::Line& line : layout.lines) {
    painter.setPen(QPen(line.marked ? red : Qt::black, stroke));
    for (std::size_t i = 1; i < line.points.size(); ++i) {
      painter.drawLine(at(line.points[i - 1].x, line.points[i - 1].y),
                       at(line.points[i].x, line.points[i].y));
    }
  }
  for (const SchemeLayout::Circle& circle : layout.circles) {
    painter.setPen(QPen(circle.marked ? red : Qt::black, stroke));
    painter.setBrush(Qt::white);
    painter.drawEllipse(at(circle.centre.x, circle.centre.y), circle.radius * em,
                        circle.radius * em);
  }
  painter.setFont(face);
  const QFontMetricsF metrics(face, painter.device());
  for (const SchemeLayout::Label& label : layout.labels) {
    if (label.left > area.right() || label.left + label.width < area.left() ||
        label.top > area.bottom() || label.top + label.height < area.top()) {
      continue;
    }
    const QString text = QString::fromStdString(label.text);
    painter.setPen(label.marked ? red : Qt::black);
    const QPointF start = at(label.left, label.baseline);
    // The face on this device may run a little wider than it was measured.
    const qreal room = label.width * em;
    const qreal advance = metrics.horizontalAdvance(text);
    painter.save();
    painter.translate(start);
    if (advance > room && advance > 0) painter.scale(room / advance, 1);
    painter.drawText(QPointF(0, 0), text);
    painter.restore();
  }
  painter.restore();
}

}  // namespace gascalc
