#include "Sections.h"

#include <QStringList>

#include "CalcTypes.h"
#include "CalculationFigures.h"
#include "Numbers.h"
#include "PressureCheck.h"
#include "Texts.h"

#include <cmath>
#include <string_view>
#include <vector>

namespace gascalc::document {
namespace {

// What the document says in place of "нет давления" where the pass stopped at
// a noisy segment up the network: the gas may well be enough there.
const QString kBelowNoise = QString::fromUtf8("не рассчитано (выше по сети участок «шум»)");

// A row's end pressure as the document prints it, and whether it is marked.
Cell EndPressureCell(const CalculationFigures& figures, int row) {
  if (figures.BelowNoise(row)) return {kBelowNoise, false, true};
  const std::string_view end = figures.Table().Cell(ColEndPressure, row);
  return {CellText(end), false, IsPressureMarker(end)};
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

}  // namespace

std::unique_ptr<TablePiece> HydraulicTable(const CalculationFigures& figures,
                                           QPagedPaintDevice& device, qreal width,
                                           const std::function<void()>& breathe) {
  const PassSettings& settings = figures.Settings();
  const NetworkCategory category = settings.category;
  const FigureUnits units = UnitsOfFigures(settings.params.Law);
  const auto right = Qt::AlignRight;
  std::vector<Column> columns = {
      {"№ уч.", 5},
      {"Нач. узел", 6},
      {"Кон. узел", 6},
      {"Q, м³/ч", 7, right},
      {"L, м", 7, right},
      {"Материал", 9},
      {"Dy, мм", 6, right},
      {"dвн, мм", 6, right},
      {PressureHeader("Рн", category), 9, right},
      {PressureHeader("Рк", category), 9, right},
      {"ΔP, " + FromUtf8(units.loss), 7, right},
      {"ΔP/L,\n" + FromUtf8(units.specificLoss), 8, right},
      {FromUtf8(figures.VelocityTitle()), 6, right},
      {"Отметка", 11},
  };
  const std::vector<int>& rows = figures.Rows();
  const int count = static_cast<int>(rows.size());
  const CalcTable& table = figures.Table();
  auto rowAt = [&figures, &table, &rows, count, settings](int index) {
    std::vector<Cell> cells;
    if (index == count) {  // the totals
      cells.resize(14);
      cells[0] = {"Итого", true};
      cells[4] = {Amount(figures.TotalLength()), true};
      cells[5] = {QString("участков: %1").arg(count), true};
      return cells;
    }
    const int row = rows[static_cast<std::size_t>(index)];
    for (const int col : {int(ColNo), int(ColStartNode), int(ColEndNode), int(ColFlow),
                          int(ColLength), int(ColMaterial), int(ColDiameter)}) {
      cells.push_back({CellText(table.Cell(col, row))});
    }
    cells[5].marked = figures.UnknownMaterial(row);
    const auto details = figures.Details(row);
    const CalculationFigures::FigureTexts texts = figures.Texts(details, row);
    cells.push_back({QString::fromStdString(texts.innerDiameter)});
    cells.push_back({CellText(table.Cell(ColStartPressure, row))});
    const std::string_view end = table.Cell(ColEndPressure, row);
    cells.push_back(EndPressureCell(figures, row));
    QStringList marks;
    if (details) {
      if (end == NoiseMarker) marks << "шум";
      if (end == NoPressureMarker && !figures.BelowNoise(row)) marks << "нет давления";
      if (end != NoiseMarker && figures.OverVelocityLimit(*details)) {
        marks << "v > " + Constant(*NoiseLimit(settings.category)) + " м/с";
      }
      if (details->diameterNotInTable) marks << "Dy не из таблицы стальных труб";
    } else if (!table.IsRowComplete(row)) {
      marks << "нет данных";
    } else {
      marks << "не рассчитан";
    }
    if (figures.UnknownMaterial(row)) marks << "материал не из списка";
    cells.push_back({QString::fromStdString(texts.loss)});
    cells.push_back({QString::fromStdString(texts.specificLoss)});
    cells.push_back({QString::fromStdString(texts.velocity)});
    const bool warn = !marks.isEmpty() && !(marks.size() == 1 && marks[0] == "нет данных");
    cells.push_back({marks.join("; "), false, warn});
    return cells;
  };
  return std::make_unique<TablePiece>(std::move(columns), count + 1, rowAt, device, width, 9,
                                      breathe);
}

std::unique_ptr<TablePiece> PipeListTable(const CalculationFigures& figures,
                                          QPagedPaintDevice& device, qreal width,
                                          const std::function<void()>& breathe) {
  // The list's lines: each group, a total after each material, a grand total.
  auto lines = std::make_shared<std::vector<std::vector<Cell>>>();
  const auto list = figures.PipeList();
  int allSegments = 0;
  double allLength = 0;
  int materialSegments = 0;  // of the material so far
  double materialLength = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& group = list[i];
    lines->push_back({{FromUtf8(group.material)},
                      {CellText(group.diameter)},
                      {QString::number(group.segments)},
                      {Amount(group.length)}});
    allSegments += group.segments;
    allLength += group.length;
    materialSegments += group.segments;
    materialLength += group.length;
    const bool lastOfMaterial = i + 1 == list.size() || list[i + 1].material != group.material;
    if (!lastOfMaterial) continue;
    lines->push_back({{"Итого: " + FromUtf8(group.material), true},
                      {},
                      {QString::number(materialSegments), true},
                      {Amount(materialLength), true}});
    materialSegments = 0;
    materialLength = 0;
  }
  lines->push_back(
      {{"Всего", true}, {}, {QString::number(allSegments), true}, {Amount(allLength), true}});
  const auto right = Qt::AlignRight;
  std::vector<Column> columns = {{"Материал трубы", 30},
                                 {"Dy, мм", 15, right},
                                 {"Участков", 15, right},
                                 {"Длина, м", 20, right}};
  const int count = static_cast<int>(lines->size());
  return std::make_unique<TablePiece>(
      std::move(columns), count,
      [lines](int index) { return (*lines)[static_cast<std::size_t>(index)]; }, device, width * 0.6,
      10, breathe);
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
      {"Узел", 7},
      {"Участок", 7},
      {"Маршрут (узлы)", checked ? 27 : 40},
      {"Длина маршрута, м", checked ? 9 : 10, right},
      {PressureHeader("Давление в конце", settings.category), checked ? 10 : 11, right},
      {"Потери на маршруте, " + lossUnit, checked ? 9 : 11, right},
  };
  if (checked) {
    columns.push_back({PressureHeader("Требуемое давление", settings.category), 9, right});
    columns.push_back({"Запас, " + lossUnit, 8, right});
  }
  columns.push_back({"Отметка", 14});
  const CalcTable& table = figures.Table();
  auto rowAt = [&figures, &table, deadEnds, settings, requirement, law, checked](int index) {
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
      if (std::isfinite(inUnit)) loss = QString::fromStdString(FormatFixed(inUnit, 2));
    }
    QStringList marks;
    if (mark.lowest) {
      marks << (reached                        ? "наименьшее давление"
                : figures.BelowNoise(mark.row) ? "не рассчитано"
                                               : "нет давления");
    }
    // A route from a node that no segment reaches starts where that node is,
    // not at the tie-in.
    const int first = figures.RouteTo(mark.row).first.front();
    if (figures.Parent(first) != CalculationFigures::kFromTieIn) {
      marks << "маршрут не от точки врезки: начало в узле " +
                   CellText(table.Cell(ColStartNode, first)) +
                   ", к которому не подходит ни один участок";
    }
    std::vector<Cell> cells = {
        {CellText(table.Cell(ColEndNode, mark.row)), mark.lowest},
        {CellText(table.Cell(ColNo, mark.row))},
        {RouteText(figures, mark.row)},
        {deadEnd.length ? Amount(*deadEnd.length) : QString()},
        EndPressureCell(figures, mark.row),
        {loss},
    };
    if (checked) {
      const DeadEndCheck check = CheckDeadEnd(deadEnd, requirement, law);
      if (!check.met) marks << "требуемое давление не обеспечено";
      cells.push_back({check.required ? RequiredText(*check.required, law) : QString()});
      cells.push_back(
          {check.margin ? QString::fromStdString(FormatFixed(*check.margin, 2)) : QString(), false,
           !check.met});
    }
    const QString text = marks.join("; ");
    cells.push_back({text, false, !text.isEmpty()});
    return cells;
  };
  return std::make_unique<TablePiece>(std::move(columns), static_cast<int>(deadEnds->size()), rowAt,
                                      device, width, 9, breathe);
}

}  // namespace gascalc::document
