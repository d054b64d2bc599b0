#include "Sections.h"

#include <QStringList>

#include "CalcTypes.h"
#include "CalculationFigures.h"
#include "Numbers.h"
#include "PressureCheck.h"
#include "Texts.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

namespace gascalc::document {
namespace {

// What the document says in place of "нет давления" where the pass stopped at
// a noisy segment up the network: the gas may well be enough there.
const QString kBelowNoise = QString::fromUtf8("не рассчитано (выше по сети участок «шум»)");
const QString kNotCalculated = QString::fromUtf8("не рассч.");

// A row's end pressure as the document prints it, and whether it is marked.
// The hydraulic table's narrow column says only «не рассч.», which its
// legend explains.
Cell EndPressureCell(const CalculationFigures& figures, int row, bool narrow = false) {
  if (figures.BelowNoise(row)) return {narrow ? kNotCalculated : kBelowNoise, false, true};
  const std::string_view end = figures.Table().Cell(ColEndPressure, row);
  return {CellText(end), false, IsPressureMarker(end)};
}

// A segment's pipe by its standard («ПЭ 100 SDR 11 90×8,2», «Ду50 57×3,5»,
// «… б/у» for used steel); a material or a diameter the catalogue does not
// know, as the row holds them.
PipeDesignation PipeOf(const CalcTable& table, int row) {
  return DesignationOf(WithoutBlank(table.Cell(ColMaterial, row)),
                       WithoutBlank(table.Cell(ColDiameter, row)));
}

QString PipeText(const CalcTable& table, int row, const PipeDesignation& pipe) {
  const std::string_view material = WithoutBlank(table.Cell(ColMaterial, row));
  const std::string_view diameter = WithoutBlank(table.Cell(ColDiameter, row));
  if (!pipe.known) {
    QStringList texts;
    if (!material.empty()) texts << CellText(material);
    if (!diameter.empty()) texts << CellText(diameter);
    return texts.join(' ');
  }
  QString text = FromUtf8(pipe.text);
  if (material == MaterialUsedSteel) text += " б/у";
  return text;
}

// What the marks column of a row of the hydraulic table says.
struct SegmentMarks {
  bool noise = false;
  bool noPressure = false;    // the gas runs out on the segment
  bool overVelocity = false;  // faster than the noise allows, the noise check off
  bool diameterNotInTable = false;
  bool unknownPipe = false;  // column 6 names no pipe of the catalogue
  bool incomplete = false;   // the row is not filled in
  bool notCalculated = false;
  bool unknownMaterial = false;

  // Whether the cell stands out: a row not filled in yet, as every new row
  // is, is said but not marked.
  bool Marked() const {
    return noise || noPressure || overVelocity || diameterNotInTable || unknownPipe ||
           notCalculated || unknownMaterial;
  }
};

SegmentMarks MarksOfSegment(const CalculationFigures& figures, int row,
                            const std::optional<SegmentDetails>& details,
                            const PipeDesignation& pipe) {
  const CalcTable& table = figures.Table();
  const std::string_view end = table.Cell(ColEndPressure, row);
  SegmentMarks marks;
  if (details) {
    marks.noise = end == NoiseMarker;
    marks.noPressure = end == NoPressureMarker && !figures.BelowNoise(row);
    marks.overVelocity = end != NoiseMarker && figures.OverVelocityLimit(*details);
    marks.diameterNotInTable = details->diameterNotInTable;
  } else if (!table.IsRowComplete(row)) {
    marks.incomplete = true;
  } else {
    marks.notCalculated = true;
  }
  marks.unknownMaterial = figures.UnknownMaterial(row);
  // A material the catalogue has not is said once, as the material.
  marks.unknownPipe =
      !marks.unknownMaterial && HasValue(table.Cell(ColDiameter, row)) && !pipe.known;
  return marks;
}

QString MarksText(const SegmentMarks& marks, NetworkCategory category) {
  QStringList texts;
  if (marks.noise) texts << "шум";
  if (marks.noPressure) texts << "нет давления";
  if (marks.overVelocity) texts << "v > " + Constant(*NoiseLimit(category)) + " м/с";
  if (marks.diameterNotInTable) texts << "Dy не из таблицы стальных труб";
  if (marks.unknownPipe) texts << "труба не из каталога";
  if (marks.incomplete) texts << "нет данных";
  if (marks.notCalculated) texts << "не рассчитан";
  if (marks.unknownMaterial) texts << "материал не из списка";
  return texts.join("; ");
}

// A line of the pipe list: the segments of one material and diameter, or a
// total in bold.
struct PipeLine {
  enum class Kind { Group, MaterialTotal, AllTotal };
  Kind kind = Kind::Group;
  std::size_t group = 0;  // the group, or the last group of the material totalled
  int segments = 0;
  double length = 0;
};

struct PipeListLines {
  std::vector<CalculationFigures::PipeGroup> groups;
  std::vector<PipeLine> lines;
};

// Each group, a total after each material, a total of all.
PipeListLines ListPipes(const CalculationFigures& figures) {
  PipeListLines list{figures.PipeList(), {}};
  const auto& groups = list.groups;
  PipeLine all{PipeLine::Kind::AllTotal};
  PipeLine material{PipeLine::Kind::MaterialTotal};  // of the material so far
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const auto& group = groups[i];
    list.lines.push_back({PipeLine::Kind::Group, i, group.segments, group.length});
    all.segments += group.segments;
    all.length += group.length;
    material.segments += group.segments;
    material.length += group.length;
    const bool lastOfMaterial = i + 1 == groups.size() || groups[i + 1].material != group.material;
    if (!lastOfMaterial) continue;
    material.group = i;
    list.lines.push_back(material);
    material = {PipeLine::Kind::MaterialTotal};
  }
  list.lines.push_back(all);
  return list;
}

std::vector<Cell> PipeLineCells(const PipeListLines& list, const PipeLine& line) {
  const QString segments = QString::number(line.segments);
  const QString length = Amount(line.length);
  switch (line.kind) {
    case PipeLine::Kind::Group: {
      const auto& group = list.groups[line.group];
      return {{FromUtf8(group.material)},
              {CellText(group.pipe.text), false, !group.pipe.known},
              {group.pipe.known ? FromUtf8(group.pipe.standard) : QString("не из каталога")},
              {segments},
              {length}};
    }
    case PipeLine::Kind::MaterialTotal:
      return {{"Итого: " + FromUtf8(list.groups[line.group].material), true},
              {},
              {},
              {segments, true},
              {length, true}};
    case PipeLine::Kind::AllTotal:
      break;
  }
  return {{"Всего", true}, {}, {}, {segments, true}, {length, true}};
}

// A route as a chain of nodes: the start of its first segment, then the end
// of each; a long one with its middle left out.
QString RouteText(const CalculationFigures& figures, int row) {
  const CalcTable& table = figures.Table();
  const CalculationFigures::Route route = figures.RouteTo(row);
  QStringList nodes = {CellText(table.Cell(ColStartNode, route.first.front()))};
  for (const int each : route.first) nodes << CellText(table.Cell(ColEndNode, each));
  if (!route.last.empty()) {
    const auto left = route.segments - static_cast<int>(route.first.size() + route.last.size());
    nodes << QString("… (еще участков: %1) …").arg(left);
    for (const int each : route.last) nodes << CellText(table.Cell(ColEndNode, each));
  }
  return nodes.join(" → ");
}

// What the marks column of a dead end says.
struct DeadEndMarks {
  // Of the lowest end: its pressure is the lowest, or it has none.
  enum class Lowest { No, Pressure, NotCalculated, NoPressure };
  Lowest lowest = Lowest::No;
  // The first row of a route that starts at a node no segment reaches,
  // not at the tie-in.
  std::optional<int> looseStart;
  // Against the required pressure: met (no mark), not met, or not checked.
  std::optional<DeadEndCheck::Outcome> required;

  bool Any() const {
    return lowest != Lowest::No || looseStart ||
           (required && *required != DeadEndCheck::Outcome::Met);
  }
};

QString MarksText(const DeadEndMarks& marks, const CalcTable& table) {
  QStringList texts;
  switch (marks.lowest) {
    case DeadEndMarks::Lowest::No:
      break;
    case DeadEndMarks::Lowest::Pressure:
      texts << "наименьшее давление";
      break;
    case DeadEndMarks::Lowest::NotCalculated:
      texts << "не рассчитано";
      break;
    case DeadEndMarks::Lowest::NoPressure:
      texts << "нет давления";
      break;
  }
  if (marks.looseStart) {
    texts << "маршрут не от точки врезки: начало в узле " +
                 CellText(table.Cell(ColStartNode, *marks.looseStart)) +
                 ", к которому не подходит ни один участок";
  }
  if (marks.required == DeadEndCheck::Outcome::NotMet) {
    texts << "требуемое давление не обеспечено";
  } else if (marks.required == DeadEndCheck::Outcome::Unchecked) {
    texts << "требуемое давление не проверено: давление не рассчитано";
  }
  return texts.join("; ");
}

}  // namespace

std::unique_ptr<TablePiece> HydraulicTable(const CalculationFigures& figures,
                                           QPagedPaintDevice& device, qreal width,
                                           const std::function<void()>& breathe) {
  const PassSettings& settings = figures.Settings();
  const NetworkCategory category = settings.category;
  const FigureUnits units = UnitsOfFigures(settings.params.Law);
  const auto right = Qt::AlignRight;
  std::vector<Column> columns = {
      {"№ уч.", 4},
      {"Нач. узел", 5},
      {"Кон. узел", 5},
      {"Q, м³/ч", 6, right},
      {"L, м", 8, right},  // room for the total length
      {"Труба", 23},
      {"dвн, мм", 6, right},
      {PressureHeader("Рн", category), 8, right},
      {PressureHeader("Рк", category), 8, right},
      {"ΔP, " + FromUtf8(units.loss), 6, right},
      {"ΔP/L,\n" + FromUtf8(units.specificLoss), 6, right},
      {FromUtf8(figures.VelocityTitle()), 6, right},
      {"Отметка", 9},
  };
  const std::vector<int>& rows = figures.Rows();
  const int count = static_cast<int>(rows.size());
  const CalcTable& table = figures.Table();
  auto rowAt = [&figures, &table, &rows, count, category](int index) {
    std::vector<Cell> cells;
    const bool totals = index == count;  // the line after the last row
    if (totals) {
      cells.resize(14);
      cells[3] = {"Итого", true};  // beside the length it sums
      cells[4] = {Amount(figures.TotalLength()), true};
      cells[5] = {QString("участков: %1").arg(count), true};
      return cells;
    }
    const int row = rows[static_cast<std::size_t>(index)];
    for (const int col :
         {int(ColNo), int(ColStartNode), int(ColEndNode), int(ColFlow), int(ColLength)}) {
      cells.push_back({CellText(table.Cell(col, row))});
    }
    const auto details = figures.Details(row);
    const PipeDesignation pipe = PipeOf(table, row);
    const SegmentMarks marks = MarksOfSegment(figures, row, details, pipe);
    cells.push_back(
        {PipeText(table, row, pipe), false, marks.unknownMaterial || marks.unknownPipe});
    const CalculationFigures::FigureTexts texts = figures.TextsAsCarried(details, row);
    cells.push_back({QString::fromStdString(texts.innerDiameter)});
    cells.push_back({CellText(table.Cell(ColStartPressure, row))});
    cells.push_back(EndPressureCell(figures, row, true));
    cells.push_back({QString::fromStdString(texts.loss)});
    cells.push_back({QString::fromStdString(texts.specificLoss)});
    cells.push_back({QString::fromStdString(texts.velocity)});
    cells.push_back({MarksText(marks, category), false, marks.Marked()});
    return cells;
  };
  return std::make_unique<TablePiece>(std::move(columns), count + 1, rowAt, device, width, 9,
                                      breathe);
}

std::unique_ptr<TablePiece> PipeListTable(const CalculationFigures& figures,
                                          QPagedPaintDevice& device, qreal width,
                                          const std::function<void()>& breathe) {
  auto list = std::make_shared<const PipeListLines>(ListPipes(figures));
  const auto right = Qt::AlignRight;
  std::vector<Column> columns = {{"Материал трубы", 20},
                                 {"Обозначение трубы", 28},
                                 {"Стандарт", 24},
                                 {"Участков", 12, right},
                                 {"Длина, м", 16, right}};
  const int count = static_cast<int>(list->lines.size());
  return std::make_unique<TablePiece>(
      std::move(columns), count,
      [list](int index) {
        return PipeLineCells(*list, list->lines[static_cast<std::size_t>(index)]);
      },
      device, width, 10, breathe);
}

std::unique_ptr<TablePiece> DeadEndTable(const CalculationFigures& figures,
                                         const PressureRequirement& requirement,
                                         QPagedPaintDevice& device, qreal width,
                                         const std::function<void()>& breathe) {
  const PassSettings& settings = figures.Settings();
  const PressureLaw law = settings.params.Law;
  const bool checked = requirement.Any();
  // Only the order and the marks are kept; the figures of a line are worked
  // out again when it is measured and when it is painted.
  auto deadEnds =
      std::make_shared<std::vector<CalculationFigures::DeadEndMark>>(figures.DeadEndMarks(breathe));
  if (breathe) breathe();
  const auto right = Qt::AlignRight;
  const QString lossUnit = FromUtf8(UnitsOfFigures(law).loss);
  std::vector<Column> columns = {
      {"Узел", 6},
      {"Участок", 8},
      {"Маршрут (узлы)", checked ? 19 : 36},
      {"Длина маршрута, м", 10, right},
      {PressureHeader("Давление в конце", settings.category), checked ? 10 : 11, right},
      {"Потери на маршруте, " + lossUnit, checked ? 10 : 11, right},
  };
  if (checked) {
    columns.push_back({PressureHeader("Требуемое давление", settings.category), 11, right});
    columns.push_back({"Запас, " + lossUnit, 8, right});
  }
  columns.push_back({"Отметка", 18});
  const CalcTable& table = figures.Table();
  auto rowAt = [&figures, &table, deadEnds, requirement, law, checked](int index) {
    const CalculationFigures::DeadEndMark& mark = (*deadEnds)[static_cast<std::size_t>(index)];
    CalculationFigures::DeadEnd deadEnd;
    deadEnd.row = mark.row;
    deadEnd.start = figures.RouteStart(mark.row);
    deadEnd.length = figures.RouteLength(mark.row);
    const auto details = figures.Details(mark.row);
    const bool reached = details && details->end;
    if (reached) deadEnd.end = details->end->value;
    QString loss;
    if (deadEnd.start && reached) {
      const double inUnit = (*deadEnd.start - *deadEnd.end) * UnitsOfFigures(law).lossScale;
      if (std::isfinite(inUnit))
        loss = QString::fromStdString(FormatFixed(inUnit, figures.LossDecimals()));
    }
    DeadEndMarks marks;
    if (mark.lowest) {
      using Lowest = DeadEndMarks::Lowest;
      marks.lowest = reached                        ? Lowest::Pressure
                     : figures.BelowNoise(mark.row) ? Lowest::NotCalculated
                                                    : Lowest::NoPressure;
    }
    // A route from a node that no segment reaches starts where that node is,
    // not at the tie-in.
    const int first = figures.RouteTo(mark.row).first.front();
    if (figures.Parent(first) != CalculationFigures::kFromTieIn) marks.looseStart = first;
    std::vector<Cell> cells = {
        {CellText(table.Cell(ColEndNode, mark.row)), mark.lowest},
        {CellText(table.Cell(ColNo, mark.row))},
        {RouteText(figures, mark.row)},
        {deadEnd.length ? Amount(*deadEnd.length) : QString()},
        EndPressureCell(figures, mark.row),
        {loss},
    };
    if (checked) {
      const DeadEndCheck check =
          CheckDeadEnd(deadEnd, EndStateOf(figures, mark.row), requirement, law);
      marks.required = check.outcome;
      cells.push_back({check.required ? RequiredText(*check.required, law) : QString()});
      cells.push_back(
          {check.margin ? QString::fromStdString(FormatFixed(*check.margin, 2)) : QString(), false,
           !check.Met()});
    }
    cells.push_back({MarksText(marks, table), false, marks.Any()});
    return cells;
  };
  return std::make_unique<TablePiece>(std::move(columns), static_cast<int>(deadEnds->size()), rowAt,
                                      device, width, 9, breathe);
}

}  // namespace gascalc::document
