#include "CalculationScheme.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "CalculationFigures.h"
#include "Categories.h"
#include "Numbers.h"
#include "PipeCatalogue.h"
#include "Report.h"
#include "SchemeDxf.h"
#include "VisibleText.h"
#include "document/Style.h"

namespace gascalc {
namespace {

// A cell's text as the scheme writes it: control and invisible characters
// as the program's messages show them.
void AppendShown(std::string& out, std::string_view cell) {
  out += VisibleWholeText(WithoutBlank(cell));
}

// A segment's pipe as the document names it: by its standard («ПЭ 100 SDR
// 11 110×10,0», «Ду50 57×3,5», «… б/у» for used steel); a material or a
// diameter the catalogue does not know, as the row holds them.
void AppendPipe(std::string& out, std::string_view material, std::string_view diameter) {
  material = WithoutBlank(material);
  diameter = WithoutBlank(diameter);
  const PipeDesignation pipe = DesignationOf(material, diameter);
  if (pipe.known) {
    out += pipe.text;
    if (material == MaterialUsedSteel) out += " б/у";
    return;
  }
  AppendShown(out, material);
  if (!material.empty() && !diameter.empty()) out += ' ';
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
  int tieIn = -1;         // the node, -1 for none
  std::string_view unit;  // of the pressures, for the tie-in's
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
  shape.source = tieIn;
  calculation.tieIn = tieIn;
  calculation.unit = PressureUnit(figures.Settings().category);
  return calculation;
}

// By segment: whether it is on the route from the tie-in to the dead end
// with the lowest pressure (the first such the dead ends list that the
// tie-in feeds).
std::vector<char> CriticalSegments(const CalculationFigures& figures,
                                   const CalculationShape& calculation) {
  std::vector<char> critical(calculation.segmentRows.size(), 0);
  const CalcTable& table = figures.Table();
  std::vector<int> segmentOfRow(static_cast<std::size_t>(table.RowCount()), -1);
  for (std::size_t s = 0; s < calculation.segmentRows.size(); ++s) {
    segmentOfRow[static_cast<std::size_t>(calculation.segmentRows[s])] = static_cast<int>(s);
  }
  for (const auto& end : figures.DeadEndMarks()) {
    if (!end.lowest) break;
    std::vector<int> route;
    int row = end.row;
    for (; row > 0; row = figures.Parent(row)) route.push_back(row);
    if (row != CalculationFigures::kFromTieIn) continue;
    for (const int on : route) {
      const int segment = segmentOfRow[static_cast<std::size_t>(on)];
      if (segment >= 0) critical[static_cast<std::size_t>(segment)] = 1;
    }
    break;
  }
  return critical;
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
        const std::string_view cell = table.Cell(column, cells < 0 ? -cells : cells);
        // The tie-in's pressure said with its unit: where the gas comes from.
        if (!number && owner == calculation.tieIn && !WithoutBlank(cell).empty()) {
          text += "P = ";
          AppendShown(text, cell);
          if (!calculation.unit.empty() && !IsPressureMarker(WithoutBlank(cell))) {
            text += ' ';
            text += calculation.unit;
          }
          break;
        }
        AppendShown(text, cell);
        break;
      }
      case SchemeLabelKind::SegmentAbove: {
        const int row = calculation.segmentRows[index];
        AppendShown(text, table.Cell(ColNo, row));
        text += ": ";
        AppendPipe(text, table.Cell(ColMaterial, row), table.Cell(ColDiameter, row));
        break;
      }
      case SchemeLabelKind::SegmentBelow: {
        const int row = calculation.segmentRows[index];
        text += "L=";
        AppendShown(text, table.Cell(ColLength, row));
        text += " м, Q=";
        AppendShown(text, table.Cell(ColFlow, row));
        text += " м³/ч";
        break;
      }
      case SchemeLabelKind::RunsOn:
        break;  // the layout's own letters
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
    QFont face = document::SchemeFace();
    face.setPixelSize(kEm);
    return face;
  }
  QFontMetricsF metrics_;
};

// The drawing's title block: the document's data and who signs it. A
// drawing of one sheet leaves the sheet's number empty.
TitleBlockTexts SchemeTitleBlock(const ReportHeader& header) {
  TitleBlockTexts texts = TitleBlockTextsOf(header);
  texts.images = std::string(kSchemeDrawingName);
  texts.sheets = "1";
  return texts;
}

}  // namespace

SchemeInput CalculationSchemeInput(const CalculationFigures& figures) {
  const CalculationShape calculation = ShapeOfCalculation(figures);
  const SchemeLabelText texts = CalculationTexts(figures.Table(), calculation);
  const std::vector<char> critical = CriticalSegments(figures, calculation);
  const auto text = [&](SchemeLabelKind kind, int owner) {
    std::string out;
    texts(kind, owner, out);
    return out;
  };
  SchemeInput input;
  const auto& shape = calculation.shape;
  for (std::size_t n = 0; n < shape.nodeMarked.size(); ++n) {
    const int node = static_cast<int>(n);
    input.nodes.push_back({.number = text(SchemeLabelKind::NodeNumber, node),
                           .pressure = text(SchemeLabelKind::NodePressure, node),
                           .marked = shape.nodeMarked[n] != 0,
                           .source = node == shape.source});
  }
  for (std::size_t s = 0; s < shape.segments.size(); ++s) {
    const int segment = static_cast<int>(s);
    input.segments.push_back({.from = shape.segments[s].from,
                              .to = shape.segments[s].to,
                              .above = text(SchemeLabelKind::SegmentAbove, segment),
                              .below = text(SchemeLabelKind::SegmentBelow, segment),
                              .marked = shape.segments[s].marked,
                              .material = shape.segments[s].material,
                              .critical = critical[s] != 0});
  }
  return input;
}

SchemeLayout LayOutCalculationScheme(const CalculationFigures& figures, double foldWidth) {
  const LabelWidths widths;
  return LayOutScheme(CalculationSchemeInput(figures), std::cref(widths), foldWidth);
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

namespace {

// A drawing's strokes, em: a pipe, a node's circle, a marked segment and
// node, the critical route; the ticks across a marked segment.
constexpr qreal kThinLine = 0.07;
constexpr qreal kCircleLine = 0.08;
constexpr qreal kMarkedLine = 0.14;
constexpr qreal kCriticalLine = 0.2;
constexpr qreal kSourceLine = 0.12;
constexpr qreal kTickStep = 1.2;
constexpr qreal kTickAcross = 0.12;  // each way from the line, short of the labels' gap
constexpr qreal kTickAlong = 0.08;

QColor MarkRed() {
  return {0xd0, 0, 0};
}

// The dashes and gaps of a material's line, em; none for a solid one.
QList<qreal> PatternOf(SchemeMaterial material) {
  switch (material) {
    case SchemeMaterial::Polyethylene:
      return {0.9, 0.35};
    case SchemeMaterial::Steel:
      return {};
    case SchemeMaterial::UsedSteel:
      return {0.9, 0.25, 0.1, 0.25};
    case SchemeMaterial::Other:
      break;
  }
  return {0.12, 0.3};
}

// A pipe's pen: its material's pattern; red and wider where marked, widest
// on the critical route.
QPen PipePen(SchemeMaterial material, bool marked, bool critical, qreal em) {
  const qreal width = (critical ? kCriticalLine : marked ? kMarkedLine : kThinLine) * em;
  QPen pen(marked ? MarkRed() : QColor(Qt::black), width);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  QList<qreal> pattern = PatternOf(material);
  if (!pattern.isEmpty()) {
    for (qreal& length : pattern) length *= em / width;  // Qt counts in widths
    pen.setDashPattern(pattern);
  }
  return pen;
}

// A pipe's line through `points` (device pixels); a marked one with ticks
// across it that a black-and-white print keeps.
void DrawPipe(QPainter& painter, const QPolygonF& points, SchemeMaterial material, bool marked,
              bool critical, qreal em) {
  painter.setPen(PipePen(material, marked, critical, em));
  painter.setBrush(Qt::NoBrush);
  painter.drawPolyline(points);
  if (!marked) return;
  QPen tick(MarkRed(), kThinLine * 1.4 * em);
  tick.setCapStyle(Qt::FlatCap);
  painter.setPen(tick);
  for (qsizetype i = 1; i < points.size(); ++i) {
    const QPointF a = points[i - 1], b = points[i];
    const qreal length = QLineF(a, b).length();
    if (length <= 0) continue;
    const QPointF along = (b - a) / length;
    const QPointF across(-along.y(), along.x());
    for (qreal at = kTickStep * em / 2; at < length; at += kTickStep * em) {
      const QPointF middle = a + along * at;
      painter.drawLine(middle - along * kTickAlong * em - across * kTickAcross * em,
                       middle + along * kTickAlong * em + across * kTickAcross * em);
    }
  }
}

// A node's circle of `radius` em round `centre` (device pixels): a marked
// one red with a heavy outline; the source as a double circle, its outer
// ring heavy.
void DrawNode(QPainter& painter, QPointF centre, qreal radius, bool marked, bool source, qreal em) {
  const QColor colour = marked ? MarkRed() : QColor(Qt::black);
  painter.setBrush(Qt::white);
  if (source) {
    painter.setPen(QPen(colour, kSourceLine * em));
    const qreal outer = (radius - kSourceLine / 2) * em;
    painter.drawEllipse(centre, outer, outer);
    radius -= kSchemeSourceRing;
  }
  const qreal line = (marked ? kMarkedLine : kCircleLine) * em;
  painter.setPen(QPen(colour, line));
  // The outline inside the circle's edge, where the pipes end.
  const qreal inner = radius * em - line / 2;
  painter.drawEllipse(centre, inner, inner);
}

// The labels' face at `em` device pixels, set by points so that it scales
// with em rather than in whole pixels.
QFont FaceAt(qreal em, const QPaintDevice* device) {
  QFont face = document::SchemeFace();
  const int dpi = device ? device->logicalDpiY() : 72;
  face.setPointSizeF(em * 72.0 / dpi);
  return face;
}

// A text with its baseline's start at `start`, squeezed to `room` pixels
// where the face on this device runs wider than it was measured.
void DrawText(QPainter& painter, const QFontMetricsF& metrics, QPointF start, qreal room,
              const QString& text) {
  const qreal advance = metrics.horizontalAdvance(text);
  if (advance > room && advance > 0) {
    painter.save();
    painter.translate(start);
    painter.scale(room / advance, 1);
    painter.drawText(QPointF(0, 0), text);
    painter.restore();
  } else {
    painter.drawText(start, text);
  }
}

}  // namespace

void PaintScheme(QPainter& painter, const SchemeLayout& layout, const QRectF& area,
                 const QPointF& origin, qreal em) {
  const auto at = [&](double x, double y) {
    return QPointF(origin.x() + (x - area.left()) * em, origin.y() + (y - area.top()) * em);
  };
  // Whatever of it reaches into the area, with room for the widest stroke.
  const QRectF near = area.adjusted(-1, -1, 1, 1);
  const auto meets = [&](double x0, double y0, double x1, double y1) {
    return x0 <= near.right() && x1 >= near.left() && y0 <= near.bottom() && y1 >= near.top();
  };
  painter.save();
  painter.setClipRect(QRectF(origin, area.size() * em));
  painter.setRenderHint(QPainter::Antialiasing);
  QPolygonF points;
  for (const SchemeLayout::Line& line : layout.lines) {
    // A line folded into the next band is drawn there too.
    for (const auto* piece : {&line.points, &line.resumed}) {
      if (piece->empty()) continue;
      points.clear();
      double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
      for (const SchemePoint& point : *piece) {
        points << at(point.x, point.y);
        x0 = std::min(x0, point.x), y0 = std::min(y0, point.y);
        x1 = std::max(x1, point.x), y1 = std::max(y1, point.y);
      }
      if (meets(x0, y0, x1, y1)) {
        DrawPipe(painter, points, line.material, line.marked, line.critical, em);
      }
    }
  }
  for (const SchemeLayout::Circle& circle : layout.circles) {
    const auto [x, y] = circle.centre;
    const double r = circle.radius;
    if (meets(x - r, y - r, x + r, y + r)) {
      DrawNode(painter, at(x, y), circle.radius, circle.marked, circle.source, em);
    }
  }
  const QFont face = FaceAt(em, painter.device());
  painter.setFont(face);
  const QFontMetricsF metrics(face, painter.device());
  for (const SchemeLayout::Label& label : layout.labels) {
    if (!meets(label.left, label.top, label.left + label.width, label.top + label.height)) {
      continue;
    }
    painter.setPen(label.marked ? MarkRed() : QColor(Qt::black));
    DrawText(painter, metrics, at(label.left, label.baseline), label.width * em,
             QString::fromStdString(label.text));
  }
  painter.restore();
}

void PaintScheme(QPainter& painter, const SchemeLayout& layout, const QRectF& area,
                 const QPointF& origin) {
  PaintScheme(painter, layout, area, origin,
              document::PointsToPixels(kSchemeLabelPoints, painter.device()->logicalDpiY()));
}

double SchemeEmForCapitals(double capitalMm) {
  constexpr int kEm = 1000;
  QFont face = document::SchemeFace();
  face.setPixelSize(kEm);
  return capitalMm * kEm / QFontMetricsF(face).capHeight();
}

namespace {

// The legend: three columns of a symbol and its words, the last of texts
// that say what the labels hold. Sizes in em.
constexpr double kLegendRow = 1.6;
constexpr double kLegendSymbol = 3.0;
constexpr double kLegendGap = 0.6;      // between a symbol and its words
constexpr double kLegendColumnGap = 2;  // between columns
constexpr double kLegendPadding = 0.5;
constexpr double kLegendCapitals = 0.72;

struct LegendItem {
  enum class Symbol { None, Pipe, Node, Break } symbol = Symbol::None;
  SchemeMaterial material = SchemeMaterial::Steel;
  bool marked = false;
  bool critical = false;
  bool source = false;
  const char* number = "";
  std::string text;
};

using LegendColumn = std::vector<LegendItem>;
using Symbol = LegendItem::Symbol;

std::vector<LegendColumn> LegendColumns(NetworkCategory category, bool folded) {
  const std::string_view unit = PressureUnit(category);
  const std::string pressure =
      unit.empty() ? "у узла: давление" : "у узла: давление, " + std::string(unit);
  const auto pipe = [](SchemeMaterial material, const char* text) {
    return LegendItem{.symbol = Symbol::Pipe, .material = material, .text = text};
  };
  std::vector<LegendColumn> columns = {
      {pipe(SchemeMaterial::Polyethylene, "полиэтилен"), pipe(SchemeMaterial::Steel, "сталь"),
       pipe(SchemeMaterial::UsedSteel, "сталь б/у"),
       pipe(SchemeMaterial::Other, "прочие материалы")},
      {{.symbol = Symbol::Pipe, .critical = true, .text = "расчетное направление"},
       {.symbol = Symbol::Pipe, .marked = true, .text = "шум, нет давления"},
       {.symbol = Symbol::Node, .marked = true, .number = "7", .text = "узел без давления"},
       {.symbol = Symbol::Node, .source = true, .number = "1", .text = "точка врезки"}},
      {{.symbol = Symbol::Node, .number = "12", .text = "номер узла"},
       {.text = "над линией: № участка: труба"},
       {.text = "под линией: длина L, расход Q"},
       {.text = pressure}},
  };
  if (folded) {
    columns.back().push_back(
        {.symbol = Symbol::Break, .number = "А", .text = "продолжение у той же буквы"});
  }
  return columns;
}

// The widths of the columns, em.
std::vector<double> LegendColumnWidths(const std::vector<LegendColumn>& columns) {
  const LabelWidths widths;
  std::vector<double> out;
  for (const LegendColumn& column : columns) {
    double widest = 0;
    for (const LegendItem& item : column) {
      const double symbol = item.symbol == Symbol::None ? 0 : kLegendSymbol + kLegendGap;
      widest = std::max(widest, symbol + widths(item.text));
    }
    out.push_back(widest);
  }
  return out;
}

QSizeF LegendSizeEm(const std::vector<LegendColumn>& columns) {
  double width = 2 * kLegendPadding;
  std::size_t rows = 0;
  for (const double column : LegendColumnWidths(columns)) width += column;
  width += kLegendColumnGap * static_cast<double>(columns.size() - 1);
  for (const LegendColumn& column : columns) rows = std::max(rows, column.size());
  return {width, 2 * kLegendPadding + kLegendRow * static_cast<double>(rows)};
}

}  // namespace

QSizeF SchemeLegendSize(qreal em, bool folded) {
  QSizeF size;
  for (const auto category : {NetworkCategory::None, NetworkCategory::High, NetworkCategory::Low}) {
    size = size.expandedTo(LegendSizeEm(LegendColumns(category, folded)));
  }
  return size * em;
}

void PaintSchemeLegend(QPainter& painter, const QRectF& target, qreal em, NetworkCategory category,
                       bool folded) {
  const std::vector<LegendColumn> columns = LegendColumns(category, folded);
  const std::vector<double> widths = LegendColumnWidths(columns);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QFont face = FaceAt(em, painter.device());
  painter.setFont(face);
  const QFontMetricsF metrics(face, painter.device());
  double left = target.left() + kLegendPadding * em;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    double middle = target.top() + (kLegendPadding + kLegendRow / 2) * em;
    for (const LegendItem& item : columns[c]) {
      double textLeft = left;
      if (item.symbol == Symbol::Pipe) {
        const QPolygonF line = {QPointF(left, middle), QPointF(left + kLegendSymbol * em, middle)};
        DrawPipe(painter, line, item.material, item.marked, item.critical, em);
      } else if (item.symbol == Symbol::Node) {
        // The circle as the scheme draws a number of this width.
        const double number = LabelWidths()(item.number);
        const double radius = std::hypot(number / 2, kLegendCapitals / 2) + 0.12 +
                              (item.source ? kSchemeSourceRing : 0);
        const QPointF centre(left + kLegendSymbol * em / 2, middle);
        if (item.source) {
          // A pipe leaving the tie-in, as on the scheme.
          painter.setPen(PipePen(SchemeMaterial::Steel, false, false, em));
          painter.drawLine(centre + QPointF(radius * em, 0),
                           QPointF(left + kLegendSymbol * em, middle));
        }
        DrawNode(painter, centre, radius, item.marked, item.source, em);
        painter.setPen(item.marked ? MarkRed() : QColor(Qt::black));
        const QString text = QString::fromUtf8(item.number);
        painter.drawText(QPointF(centre.x() - metrics.horizontalAdvance(text) / 2,
                                 middle + kLegendCapitals / 2 * em),
                         text);
      } else if (item.symbol == Symbol::Break) {
        // A line ending at its letter, as at a band's edge.
        const QString text = QString::fromUtf8(item.number);
        const qreal letter = metrics.horizontalAdvance(text);
        const qreal end = left + kLegendSymbol * em - letter - 0.3 * em;
        DrawPipe(painter, {QPointF(left, middle), QPointF(end, middle)}, SchemeMaterial::Steel,
                 false, false, em);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(end + 0.3 * em, middle + kLegendCapitals / 2 * em), text);
      }
      if (item.symbol != Symbol::None) textLeft += (kLegendSymbol + kLegendGap) * em;
      painter.setPen(Qt::black);
      const QString text = QString::fromStdString(item.text);
      DrawText(painter, metrics, QPointF(textLeft, middle + kLegendCapitals / 2 * em),
               left + widths[c] * em - textLeft + 0.01 * em, text);
      middle += kLegendRow * em;
    }
    left += (widths[c] + kLegendColumnGap) * em;
  }
  painter.restore();
}

}  // namespace gascalc
