#include "CalculationFigures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

#include "CalcError.h"
#include "Numbers.h"
#include "UnknownMaterials.h"

namespace gascalc {
namespace {

constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

bool HasAnything(const CalcTable& table, int row) {
  for (int col = ColStartNode; col < ColCount; ++col) {
    if (HasValue(table.Cell(col, row))) return true;
  }
  return false;
}

}  // namespace

FigureUnits UnitsOfFigures(PressureLaw law) {
  if (law == PressureLaw::Quadratic) return {"кПа", "кПа/км", 1000, 1000};
  return {"Па", "Па/м", 1, 1};
}

CalculationFigures::CalculationFigures(const CalcTable& table, const PassSettings& settings)
    : table_(table), settings_(settings) {
  const auto rowCount = static_cast<std::size_t>(table.RowCount());
  std::vector<bool> listed(rowCount, false);
  for (int row = 1; row < table.RowCount(); ++row) {
    if (!HasAnything(table, row)) continue;
    rows_.push_back(row);
    listed[static_cast<std::size_t>(row)] = true;
  }

  const std::vector<int> sources = table.PressureSources();
  parents_.assign(rowCount, kNoSource);
  routeLength_.assign(rowCount, kUnknown);
  depth_.assign(rowCount, 0);
  head_.assign(rowCount, 0);
  belowNoise_.assign(rowCount, false);
  // A source is never below its row, so every parent is done before its rows.
  for (const int row : rows_) {
    const int source = sources[static_cast<std::size_t>(row)];
    int parent = kNoSource;
    if (source == kFromTieIn) {
      parent = kFromTieIn;
    } else if (source > 0 && source != row && listed[static_cast<std::size_t>(source)]) {
      parent = source;
    }
    parents_[static_cast<std::size_t>(row)] = parent;
    const std::optional<double> length = Length(row);
    if (length) totalLength_ += *length;
    const double before = parent > 0 ? routeLength_[static_cast<std::size_t>(parent)] : 0.0;
    routeLength_[static_cast<std::size_t>(row)] = length ? before + *length : kUnknown;
    const int depth = parent > 0 ? depth_[static_cast<std::size_t>(parent)] + 1 : 1;
    depth_[static_cast<std::size_t>(row)] = depth;
    head_[static_cast<std::size_t>(row)] =
        depth <= kRouteEnds ? row : head_[static_cast<std::size_t>(parent)];
    if (parent > 0 && table.Cell(ColEndPressure, row) == NoPressureMarker) {
      belowNoise_[static_cast<std::size_t>(row)] =
          table.Cell(ColEndPressure, parent) == NoiseMarker ||
          belowNoise_[static_cast<std::size_t>(parent)];
    }
  }

  unknownMaterial_.assign(rowCount, false);
  for (const int row : RowsWithUnknownMaterial(table)) {
    unknownMaterial_[static_cast<std::size_t>(row)] = true;
  }
  if (ConstantsOf(settings.method).carriesUnrounded) CarryStarts(sources);
}

// As the pass does: a row whose start text is the result of a row above it
// starts from that row's unrounded end pressure. A source is never below its
// row, so every source's end is known before its rows.
void CalculationFigures::CarryStarts(const std::vector<int>& sources) {
  const auto rowCount = static_cast<std::size_t>(table_.RowCount());
  carriedStart_.assign(rowCount, kUnknown);
  std::vector<double> ends(rowCount, kUnknown);
  const bool row1EndsAtItsStart =
      table_.RowCount() > 1 && table_.Cell(ColEndNode, 1) == table_.Cell(ColStartNode, 1);
  for (const int row : rows_) {
    const int source = sources[static_cast<std::size_t>(row)];
    const int from = source == kFromTieIn ? (row1EndsAtItsStart ? 1 : 0) : source;
    if (from > 0 && from < row &&
        table_.Cell(ColStartPressure, row) == table_.Cell(ColEndPressure, from)) {
      carriedStart_[static_cast<std::size_t>(row)] = ends[static_cast<std::size_t>(from)];
    }
    const auto details = Details(row);
    if (details && details->end && !IsPressureMarker(details->text)) {
      ends[static_cast<std::size_t>(row)] = details->end->value;
    }
  }
}

std::optional<SegmentDetails> CalculationFigures::Details(int row) const {
  // A row the pass has not calculated yet has no figures to show beside it.
  const std::string_view end = table_.Cell(ColEndPressure, row);
  if (!table_.IsRowComplete(row) || end.empty() || end == BlankMarker) return std::nullopt;
  SegmentTexts texts;
  texts.startPressure = table_.Cell(ColStartPressure, row);
  for (const auto& [field, col] : kSegmentInputs) texts.*field = table_.Cell(col, row);
  std::optional<GaugePressure> carried;
  if (!carriedStart_.empty() && !std::isnan(carriedStart_[static_cast<std::size_t>(row)])) {
    carried = GaugePressure{carriedStart_[static_cast<std::size_t>(row)]};
  }
  try {
    return CalcSegmentDetails(texts, settings_, row, carried);
  } catch (const CalcError&) {
    return std::nullopt;
  }
}

std::optional<double> CalculationFigures::Length(int row) const {
  const auto length = ReadNumber(table_.Cell(ColLength, row));
  if (!length || !std::isfinite(*length)) return std::nullopt;
  return length;
}

CalculationFigures::FigureTexts CalculationFigures::Texts(
    const std::optional<SegmentDetails>& details, int row) const {
  return FiguresWith(details, row, 2, 3);
}

CalculationFigures::FigureTexts CalculationFigures::TextsAsCarried(
    const std::optional<SegmentDetails>& details, int row) const {
  const int decimals = LossDecimals();
  return FiguresWith(details, row, decimals, decimals);
}

int CalculationFigures::LossDecimals() const {
  const MethodConstants& method = ConstantsOf(settings_.method);
  if (settings_.params.Law != PressureLaw::Quadratic) return method.linearDecimals;
  // From MPa to kPa, three decimals fewer.
  return std::max(0, method.quadraticDecimals - 3);
}

CalculationFigures::FigureTexts CalculationFigures::FiguresWith(
    const std::optional<SegmentDetails>& details, int row, int lossDecimals,
    int specificDecimals) const {
  FigureTexts texts;
  if (!details) return texts;
  // Numbers too large for a double leave the figure empty.
  const auto figure = [](double value, int decimals) {
    return std::isfinite(value) ? FormatFixed(value, decimals) : std::string();
  };
  const FigureUnits units = UnitsOfFigures(details->law);
  texts.innerDiameter = figure(details->diameter.value, 2);
  texts.velocity = figure(details->workingVelocity.value_or(details->velocity), 2);
  if (details->loss) {
    const double loss = *details->loss * units.lossScale;
    texts.loss = figure(loss, lossDecimals);
    if (const auto length = Length(row)) {
      texts.specificLoss = figure(loss / *length * units.metresPerLength, specificDecimals);
    }
  }
  return texts;
}

std::string_view CalculationFigures::VelocityTitle() const {
  return ConstantsOf(settings_.method).noiseAtWorkingPressure ? "v раб., м/с" : "v, м/с";
}

bool CalculationFigures::OverVelocityLimit(const SegmentDetails& details) const {
  return details.overLimit;
}

bool CalculationFigures::UnknownMaterial(int row) const {
  return unknownMaterial_[static_cast<std::size_t>(row)];
}

std::vector<CalculationFigures::PipeGroup> CalculationFigures::PipeList() const {
  // Diameters that are numbers go by their value, before any that are not.
  using Key = std::tuple<std::string_view, double, std::string_view>;
  std::map<Key, PipeGroup> groups;
  for (const int row : rows_) {
    const std::string_view material = table_.Cell(ColMaterial, row);
    const std::string_view diameter = table_.Cell(ColDiameter, row);
    const std::optional<double> length = Length(row);
    if (!HasValue(material) || !HasValue(diameter) || !length) continue;
    const auto number = ReadNumber(diameter);
    // "100" and "100,0" are one diameter; a text that is no number is its own.
    const Key key{material, number ? *number : std::numeric_limits<double>::infinity(),
                  number ? std::string_view() : diameter};
    PipeGroup& group = groups[key];
    if (group.segments == 0) {
      group.material = std::string(material);
      group.diameter = std::string(diameter);
      group.pipe = DesignationOf(material, diameter);
    }
    ++group.segments;
    group.length += *length;
  }
  std::vector<PipeGroup> list;
  list.reserve(groups.size());
  for (auto& [key, group] : groups) list.push_back(std::move(group));
  return list;
}

std::vector<CalculationFigures::DeadEndMark> CalculationFigures::DeadEndMarks(
    const std::function<void()>& breathe) const {
  // The nodes segments start from, sorted: one array, where a set of a
  // million nodes would take many times the memory in small pieces.
  std::vector<std::string_view> startNodes;
  startNodes.reserve(rows_.size());
  for (const int row : rows_) startNodes.push_back(table_.Cell(ColStartNode, row));
  std::sort(startNodes.begin(), startNodes.end());
  if (breathe) breathe();

  // Each dead end with its end pressure; NaN where there is none.
  struct Found {
    int row;
    bool notReached;  // calculated, and the gas does not reach its end
    double end;
  };
  std::vector<Found> found;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const int row = rows_[i];
    if (breathe && i % 1024 == 1023) breathe();
    if (std::binary_search(startNodes.begin(), startNodes.end(), table_.Cell(ColEndNode, row))) {
      continue;
    }
    const auto details = Details(row);
    found.push_back(
        {row, details && !details->end,
         details && details->end ? details->end->value : std::numeric_limits<double>::quiet_NaN()});
  }
  startNodes = {};

  // Every dead end the gas does not reach is the lowest; else the one with
  // the lowest end pressure is, and all that tie with it.
  const bool anyNotReached =
      std::any_of(found.begin(), found.end(), [](const Found& each) { return each.notReached; });
  double lowest = std::numeric_limits<double>::infinity();
  for (const Found& each : found) {
    if (each.end < lowest) lowest = each.end;  // false for NaN
  }
  std::vector<DeadEndMark> marks;
  marks.reserve(found.size());
  for (const Found& each : found) {
    marks.push_back({each.row, anyNotReached ? each.notReached : each.end == lowest});
  }
  std::stable_partition(marks.begin(), marks.end(),
                        [](const DeadEndMark& mark) { return mark.lowest; });
  return marks;
}

std::vector<CalculationFigures::DeadEnd> CalculationFigures::DeadEnds(
    const std::function<void()>& breathe) const {
  std::vector<DeadEnd> deadEnds;
  for (const auto& [row, lowest] : DeadEndMarks(breathe)) {
    DeadEnd deadEnd;
    deadEnd.row = row;
    deadEnd.length = RouteLength(row);
    deadEnd.start = RouteStart(row);
    if (const auto details = Details(row)) {
      deadEnd.calculated = true;
      if (details->end) deadEnd.end = details->end->value;
    }
    deadEnd.lowest = lowest;
    deadEnds.push_back(deadEnd);
  }
  return deadEnds;
}

std::optional<double> CalculationFigures::RouteLength(int row) const {
  const double length = routeLength_[static_cast<std::size_t>(row)];
  return std::isnan(length) ? std::nullopt : std::optional(length);
}

std::optional<double> CalculationFigures::RouteStart(int row) const {
  // The route's first segment: from the row's head, at most kRouteEnds steps.
  int first = head_[static_cast<std::size_t>(row)];
  while (parents_[static_cast<std::size_t>(first)] > 0) {
    first = parents_[static_cast<std::size_t>(first)];
  }
  const auto start = ReadNumber(table_.Cell(ColStartPressure, first));
  return start && std::isfinite(*start) ? start : std::nullopt;
}

CalculationFigures::Route CalculationFigures::RouteTo(int row) const {
  const auto parent = [&](int at) { return parents_[static_cast<std::size_t>(at)]; };
  Route route;
  route.segments = depth_[static_cast<std::size_t>(row)];
  const bool whole = route.segments <= 2 * kRouteEnds;
  std::vector<int>& tail = whole ? route.first : route.last;
  for (int at = row;
       at > 0 && static_cast<int>(tail.size()) < (whole ? route.segments : kRouteEnds);
       at = parent(at)) {
    tail.push_back(at);
  }
  std::reverse(tail.begin(), tail.end());
  if (!whole) {
    for (int at = head_[static_cast<std::size_t>(row)]; at > 0; at = parent(at)) {
      route.first.push_back(at);
    }
    std::reverse(route.first.begin(), route.first.end());
  }
  return route;
}

}  // namespace gascalc
