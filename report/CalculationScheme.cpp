#include "CalculationScheme.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <QIODevice>

#include <functional>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "CalculationFigures.h"
#include "Numbers.h"
#include "PipeCatalogue.h"
#include "Report.h"
#include "SchemeDxf.h"
#include "VisibleText.h"
#include "document/Style.h"

namespace gascalc {
namespace {

QFont LabelFace() {
  QFont face("Liberation Sans");
  face.setPointSizeF(kSchemeLabelPoints);
  return face;
}

// A cell's text as the scheme writes it: control and invisible characters
// as the program's messages show them.
void AppendShown(std::string& out, std::string_view cell) {
  out += VisibleWholeText(WithoutBlank(cell));
}

// A diameter as scheme sheets write it: the nominal diameter of a steel
// pipe, the outer diameter and SDR of a polyethylene one from the catalogue.
void AppendDiameterLabel(std::string& out, std::string_view material, std::string_view diameter) {
  if (material == MaterialPolyethylene) {
    if (const auto pipe = PeCatalogueOf(diameter)) {
      out += "d" + std::to_string(pipe->outer) + "×SDR" + SdrText(pipe->ratio->sdr);
      return;
    }
    out += "dвн ";
  } else {
    out += "Dy ";
  }
  AppendShown(out, diameter);
}

SchemeMaterial MaterialOf(std::string_view material) {
  if (material == MaterialPolyethylene) return SchemeMaterial::Polyethylene;
  if (material == MaterialSteel) return SchemeMaterial::Steel;
  if (material == MaterialUsedSteel) return SchemeMaterial::UsedSteel;
  return SchemeMaterial::Other;
}

// The scheme's shape, and where in the table its labels' texts are.
struct CalculationShape {
  SchemeShape shape;
  // By node: -row for the start cells of a row (node number and pressure),
  // row for its end cells.
  std::vector<int> nodeCells;
  std::vector<int> segmentRows;  // by segment
};

CalculationShape ShapeOfCalculation(const CalculationFigures& figures) {
  const CalcTable& table = figures.Table();
  CalculationShape calculation;
  SchemeShape& shape = calculation.shape;
  const std::size_t rows = figures.Rows().size();
  shape.nodeMarked.reserve(rows + 1);
  calculation.nodeCells.reserve(rows + 1);
  shape.segments.reserve(rows);
  calculation.segmentRows.reserve(rows);
  const auto addNode = [&](int cells, std::string_view pressure) {
    shape.nodeMarked.push_back(IsPressureMarker(pressure) ? 1 : 0);
    calculation.nodeCells.push_back(cells);
    return static_cast<int>(shape.nodeMarked.size()) - 1;
  };
  std::vector<int> nodeOfRow(static_cast<std::size_t>(table.RowCount()), -1);
  int tieIn = -1;
  // Rows that start where no row leads share a root by their start node.
  std::map<std::string_view, int> looseStarts;
  for (const int row : figures.Rows()) {
    const int parent = figures.Parent(row);
    int from = -1;
    if (parent > 0) {
      from = nodeOfRow[static_cast<std::size_t>(parent)];
    } else if (parent == CalculationFigures::kFromTieIn) {
      if (tieIn < 0) tieIn = addNode(-1, table.Cell(ColStartPressure, 1));
      from = tieIn;
    } else {
      const std::string_view start = table.Cell(ColStartNode, row);
      const auto found = looseStarts.find(start);
      from = found != looseStarts.end()
                 ? found->second
                 : looseStarts[start] = addNode(-row, table.Cell(ColStartPressure, row));
    }
    const std::string_view end = table.Cell(ColEndPressure, row);
    const int to = addNode(row, end);
    nodeOfRow[static_cast<std::size_t>(row)] = to;
    shape.segments.push_back(
        {from, to, IsPressureMarker(end), MaterialOf(table.Cell(ColMaterial, row))});
    calculation.segmentRows.push_back(row);
  }
  return calculation;
}

// The texts of the scheme's labels, made from the table's cells as they are asked for.
SchemeLabelText CalculationTexts(const CalcTable& table, const CalculationShape& calculation) {
  return [&table, &calculation](SchemeLabelKind kind, int owner, std::string& text) {
    const auto index = static_cast<std::size_t>(owner);
    switch (kind) {
      case SchemeLabelKind::NodeNumber:
      case SchemeLabelKind::NodePressure: {
        const int cells = calculation.nodeCells[index];
        const bool number = kind == SchemeLabelKind::NodeNumber;
        const int column = cells < 0 ? (number ? ColStartNode : ColStartPressure)
                                     : (number ? ColEndNode : ColEndPressure);
        AppendShown(text, table.Cell(column, cells < 0 ? -cells : cells));
        break;
      }
      case SchemeLabelKind::SegmentAbove: {
        const int row = calculation.segmentRows[index];
        text += "№";
        AppendShown(text, table.Cell(ColNo, row));
        text += ' ';
        AppendDiameterLabel(text, table.Cell(ColMaterial, row), table.Cell(ColDiameter, row));
        break;
      }
      case SchemeLabelKind::SegmentBelow: {
        const int row = calculation.segmentRows[index];
        text += "L=";
        AppendShown(text, table.Cell(ColLength, row));
        text += " м Q=";
        AppendShown(text, table.Cell(ColFlow, row));
        text += " м³/ч";
        break;
      }
    }
  };
}

// Widths taken at a large size, so that they scale to any other. Shaping a
// text is most of the time a large scheme takes, and many labels repeat
// (the flows and lengths, the pressures): the texts measured lately are kept.
class LabelWidths {
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };

 public:
  LabelWidths() : metrics_(LargeFace()) {}
  double operator()(std::string_view text) const {
    if (const auto found = known_.find(text); found != known_.end()) return found->second;
    const double width = metrics_.horizontalAdvance(
                             QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))) /
                         kEm;
    if (known_.size() == kKept) known_.clear();
    known_.emplace(text, width);
    return width;
  }

 private:
  static constexpr int kEm = 1000;
  static constexpr std::size_t kKept = 1 << 16;  // a few megabytes
  mutable std::unordered_map<std::string, double, TextHash, std::equal_to<>> known_;
  static QFont LargeFace() {
    QFont face = LabelFace();
    face.setPixelSize(kEm);
    return face;
  }
  QFontMetricsF metrics_;
};

// A text of the document's data as a cell of the title block shows it:
// its line breaks as spaces, control and invisible characters as the
// program's messages show them.
std::string BlockText(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return VisibleWholeText(line);
}

std::string BlockText(const QString& text) {
  return BlockText(text.toStdString());
}

// The date of the calculation as the title block's narrow column takes
// it, month and year ("06.26" of "16.06.2026"); any other text as it is.
std::string MonthAndYear(std::string_view date) {
  const bool dated = date.size() == 10 && date[2] == '.' && date[5] == '.';
  return dated ? std::string(date.substr(3, 3)) + std::string(date.substr(8, 2)) : BlockText(date);
}

// The drawing's title block: the document's data and who signs it. A
// drawing of one sheet leaves the sheet's number empty.
TitleBlockTexts SchemeTitleBlock(const ReportHeader& header) {
  const CalculationSettings& settings = header.settings;
  const DocumentSigners& signers = header.signers;
  return {.designation = BlockText(settings.Text(kDesignationKey)),
          .object = BlockText(settings.Text(kObjectKey)),
          .building = BlockText(header.calculation.name),
          .images = std::string(kSchemeDrawingName),
          .stage = BlockText(settings.Text(kStageKey)),
          .sheets = "1",
          .organisation = BlockText(signers.organisation),
          .developer = BlockText(signers.developer),
          .checker = BlockText(signers.checker),
          .normControl = BlockText(signers.normControl),
          .chiefEngineer = BlockText(signers.chiefEngineer),
          .developerDate = MonthAndYear(settings.Text(kDateKey))};
}

}  // namespace

SchemeInput CalculationSchemeInput(const CalculationFigures& figures) {
  const CalculationShape calculation = ShapeOfCalculation(figures);
  const SchemeLabelText texts = CalculationTexts(figures.Table(), calculation);
  const auto text = [&](SchemeLabelKind kind, int owner) {
    std::string out;
    texts(kind, owner, out);
    return out;
  };
  SchemeInput input;
  const auto& shape = calculation.shape;
  for (std::size_t n = 0; n < shape.nodeMarked.size(); ++n) {
    const int node = static_cast<int>(n);
    input.nodes.push_back({text(SchemeLabelKind::NodeNumber, node),
                           text(SchemeLabelKind::NodePressure, node), shape.nodeMarked[n] != 0});
  }
  for (std::size_t s = 0; s < shape.segments.size(); ++s) {
    const int segment = static_cast<int>(s);
    input.segments.push_back({shape.segments[s].from, shape.segments[s].to,
                              text(SchemeLabelKind::SegmentAbove, segment),
                              text(SchemeLabelKind::SegmentBelow, segment),
                              shape.segments[s].marked, shape.segments[s].material});
  }
  return input;
}

SchemeLayout LayOutCalculationScheme(const CalculationFigures& figures) {
  const LabelWidths widths;
  return LayOutScheme(CalculationSchemeInput(figures), std::cref(widths));
}

std::string CalculationSchemeDxf(const ReportHeader& header, const CalcTable& table) {
  const CalculationFigures figures(table, header.Settings());
  const LabelWidths widths;
  return SchemeDxf(LayOutScheme(CalculationSchemeInput(figures), SchemeDxfRoom(std::cref(widths))),
                   SchemeTitleBlock(header), std::cref(widths));
}

void WriteCalculationSchemeDxf(const ReportHeader& header, const CalcTable& table, QIODevice& out,
                               const SchemeProgress& progress) {
  // The figures are needed for the shape only: gone before the layout.
  CalculationShape calculation = [&] {
    const CalculationFigures figures(table, header.Settings());
    return ShapeOfCalculation(figures);
  }();
  const SchemeLabelText texts = CalculationTexts(table, calculation);
  // Measuring the labels takes about as long as writing them.
  const std::size_t items = calculation.shape.nodeMarked.size() + calculation.shape.segments.size();
  const auto overall = [&](std::size_t before) -> SchemeProgress {
    if (!progress) return {};
    return [&, before](std::size_t done, std::size_t) { progress(before + done, 3 * items); };
  };
  const LabelWidths widths;
  const SchemePlan plan =
      PlanScheme(std::move(calculation.shape), texts, SchemeDxfRoom(std::cref(widths)), overall(0));
  WriteSchemeDxf(
      plan, texts, SchemeTitleBlock(header), std::cref(widths),
      [&](std::string_view piece) { out.write(piece.data(), static_cast<qint64>(piece.size())); },
      overall(items));
}

void PaintScheme(QPainter& painter, const SchemeLayout& layout, const QRectF& area,
                 const QPointF& origin) {
  const QFont face = LabelFace();
  const qreal em = document::PointsToPixels(kSchemeLabelPoints, painter.device()->logicalDpiY());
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
