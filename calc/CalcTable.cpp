#include "CalcTable.h"

#include <cassert>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "CalcError.h"
#include "Numbers.h"
#include "Segment.h"
#include "VisibleText.h"

namespace gascalc {

bool HasValue(std::string_view text) {
  // The three texts without a value are at most one character long.
  if (text.size() > 1) return true;
  return !text.empty() && text[0] != BlankMarker[0] && text[0] != '0';
}

namespace {

// For each node, the last row seen so far that ends there. Node texts that the
// program writes are whole numbers without leading zeros; those are looked up
// in a flat array, any other text in a hash map. A text goes to exactly one of
// the two, so two texts share an entry only when they are equal.
class LastRowEndingAt {
 public:
  // byNumber is working space of the caller's, reused from pass to pass.
  LastRowEndingAt(int rows, std::vector<int>& byNumber) : byNumber_(byNumber) {
    byNumber_.assign(static_cast<std::size_t>(rows) * 2 + 2, 0);
  }

  void Set(std::string_view node, int row) {
    if (const auto index = ArrayIndex(node)) {
      byNumber_[*index] = row;
    } else {
      others_[node] = row;
    }
  }

  // 0 when no row ends at the node.
  int Find(std::string_view node) const {
    if (const auto index = ArrayIndex(node)) return byNumber_[*index];
    const auto found = others_.find(node);
    return found == others_.end() ? 0 : found->second;
  }

 private:
  std::optional<std::size_t> ArrayIndex(std::string_view node) const {
    if (node.empty() || node.size() > 9 || (node[0] == '0' && node.size() > 1)) return std::nullopt;
    std::size_t value = 0;
    for (char c : node) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    if (value >= byNumber_.size()) return std::nullopt;
    return value;
  }

  std::vector<int>& byNumber_;
  std::unordered_map<std::string_view, int> others_;
};

}  // namespace

std::string_view HeaderText(int col, NetworkCategory category) {
  static constexpr std::array<std::string_view, ColCount - 2> fixed = {
      "№", "№ н.уч.", "№ к.уч.", "Q,м3/ч", "L,м", "Мат.трубы", "Dy,мм"};
  if (col >= 0 && col < ColStartPressure) return fixed[col];
  const bool start = col == ColStartPressure;
  if (const CategoryFacts* facts = FactsOf(category)) {
    return start ? facts->startHeader : facts->endHeader;
  }
  return start ? "Pн,Па" : "Pк,Па";
}

CalcTable::CalcTable() {
  SetRowCount(2);
}

void CalcTable::SetRowCount(int rows) {
  assert(rows >= 2);
  const int before = RowCount();
  const int kept = std::min(rows, before);
  RowCountObserver* const observer = rows != before ? observer_.observer : nullptr;
  if (observer) observer->RowCountChanging(before, rows);
  for (auto& column : cells_) column.Resize(static_cast<std::size_t>(rows));
  sourcesFound_ = false;
  unpropagatedFrom_ = std::min(unpropagatedFrom_, kept);
  memory_.SetRowCount(rows);
  // Rows added are new to whoever shows the table, even where rows of the
  // same number were shown before a shrink.
  if (rows > kept) {
    MarkChanged(kept);
    MarkChanged(rows - 1);
  }
  if (observer) observer->RowCountChanged();
}

std::string_view CalcTable::Cell(int col, int row) const {
  assert(col >= 0 && col < ColCount && row >= 0 && row < RowCount());
  return Text(col, row);
}

void CalcTable::SetCell(int col, int row, std::string_view text) {
  assert(col >= 0 && col < ColCount && row >= 0 && row < RowCount());
  Write(col, row, text);
  KeepTextsTidy();
}

void CalcTable::EndFilling() {
  MarkAllChanged();
  sourcesFound_ = false;
  unpropagatedFrom_ = 1;
  memory_.Written(ColNo, 1);
  if (memory_.Active()) memory_.Start(RowCount());  // nothing it kept holds
  KeepTextsTidy();
}

void CalcTable::EndFilling(CalcTable&& later, int first) {
  assert(later.RowCount() == RowCount() && first >= 0 && first <= ColCount);
  const bool sourcesKept = sourcesFound_ && NodesAmongFirst(first);
  for (int col = first; col < ColCount; ++col) {
    SharedColumn& column = cells_[col];
    column = std::move(later.cells_[col]);
    // The texts too long for their cells move into this table's store. A
    // repeated text is kept once there, so equal cells are moved once.
    PackedText lastFrom{};
    PackedText lastTo{};
    for (std::size_t row = 0; row < column.Size(); ++row) {
      if (!TextArena::IsOutside(column[row])) continue;
      PackedText& cell = column.At(row);
      if (cell.bytes != lastFrom.bytes) {
        lastFrom = cell;
        lastTo = arena_.Pack(later.arena_.View(cell));
      }
      cell = lastTo;
    }
  }
  EndFilling();
  sourcesFound_ = sourcesKept;
}

CalcTable CalcTable::Snapshot() const {
  CalcTable copy;
  copy.cells_ = cells_;
  copy.arena_ = arena_;
  copy.nodeCounter_ = nodeCounter_;
  copy.liveTextBytes_ = liveTextBytes_;
  return copy;
}

CalcTable::RowRange CalcTable::TakeChangedRows() {
  return std::exchange(changed_, RowRange{});
}

void CalcTable::ResetToStartUp() {
  for (int col = 0; col < ColCount; ++col) {
    Write(col, 0, HeaderText(col, NetworkCategory::None));
  }
  Write(ColNo, 1, "1");
  nodeCounter_ = 1;
  Write(ColStartNode, 1, std::to_string(nodeCounter_));
  ++nodeCounter_;
  Write(ColEndNode, 1, std::to_string(nodeCounter_));
  KeepTextsTidy();
}

void CalcTable::ClearTable() {
  // Rows past the first go anyway, so only row 1 needs emptying.
  SetRowCount(2);
  for (int col = ColStartNode; col < ColCount; ++col) Write(col, 1, "");
  Write(ColNo, 1, "1");
  nodeCounter_ = 1;
  Write(ColStartNode, 1, std::to_string(nodeCounter_));
  ++nodeCounter_;
  Write(ColEndNode, 1, std::to_string(nodeCounter_));
  for (auto& column : cells_) column.ShrinkToFit();
  for (std::vector<int>* scratch : {&sources_, &lastRowByNode_, &emptied_}) {
    scratch->clear();
    scratch->shrink_to_fit();
  }
  sourcesFound_ = false;
  KeepTextsTidy(true);
}

void CalcTable::KeepTextsTidy(bool force) {
  const std::size_t cellBytes =
      static_cast<std::size_t>(RowCount()) * ColCount * sizeof(PackedText);
  const std::size_t slack = std::max(TextArena::kBlockBytes, cellBytes);
  if (!force && arena_.Bytes() <= 2 * liveTextBytes_ + slack) return;
  TextArena fresh;
  for (auto& column : cells_) {
    for (std::size_t row = 0; row < column.Size(); ++row) {
      PackedText& cell = column.At(row);
      cell = fresh.Pack(arena_.View(cell));
    }
  }
  arena_ = std::move(fresh);
  liveTextBytes_ = arena_.Bytes();
}

void CalcTable::SetCategoryHeaders(NetworkCategory category) {
  Write(ColStartPressure, 0, HeaderText(ColStartPressure, category));
  Write(ColEndPressure, 0, HeaderText(ColEndPressure, category));
}

bool CalcTable::IsRowComplete(int row) const {
  return IsRowComplete(row, Text(ColStartPressure, row));
}

bool CalcTable::IsRowComplete(int row, const SegmentTexts& texts) const {
  return HasValue(texts.startPressure) && HasValue(Text(ColStartNode, row)) &&
         HasValue(Text(ColEndNode, row)) && HasValue(texts.flow) && HasValue(texts.length) &&
         HasValue(texts.material) && HasValue(texts.diameter);
}

bool CalcTable::IsRowComplete(int row, std::string_view startPressure) const {
  return IsRowComplete(row, TextsOf(row, startPressure));
}

void CalcTable::SetStartNode(int row, std::string_view node, const PassSettings& settings) {
  assert(row >= 1 && row < RowCount());
  const auto number = ReadInteger(Text(ColNo, row));
  if (!number || *number >= MaxRowCount) {
    throw CalcError("Строка " + std::to_string(row) + ": номер строки " + Quoted(Text(ColNo, row)) +
                        " не является номером строки таблицы.",
                    row, ColNo);
  }
  Write(ColStartNode, row, node);
  Write(ColEndNode, row, std::to_string(*number + 1));
  RecalcTable(settings);
  PropagatePressures();
}

// The propagation rule, per target row a: a row that starts where row 1 starts
// takes row 1's start pressure (this rule is applied last, so it wins); else
// the last row k <= a whose end node is a's start node gives its end pressure;
// else nothing changes. Node columns never change during a pass, so the
// sources are found once, with one lookup per row.
void CalcTable::FindPressureSources() {
  if (sourcesFound_) return;
  sourcesFound_ = true;
  FillPressureSources(sources_, lastRowByNode_);
  // Kept for the next pass only where passes follow one another (a
  // window's); a batch's one pass gives the memory back.
  if (!memory_.Active()) {
    lastRowByNode_.clear();
    lastRowByNode_.shrink_to_fit();
  }
}

void CalcTable::FillPressureSources(std::vector<int>& sources, std::vector<int>& byNumber) const {
  const int rows = RowCount();
  sources.assign(static_cast<std::size_t>(rows), kNoSource);
  const std::string_view rootNode = Text(ColStartNode, 1);
  LastRowEndingAt lastRowEndingAt(rows, byNumber);
  for (int a = 1; a < rows; ++a) {
    lastRowEndingAt.Set(Text(ColEndNode, a), a);  // the target row itself counts too
    const std::string_view startNode = Text(ColStartNode, a);
    if (startNode == rootNode) {
      sources[a] = kRow1Start;
    } else if (const int k = lastRowEndingAt.Find(startNode); k > 0) {
      sources[a] = k;
    }
  }
}

std::vector<int> CalcTable::PressureSources() const {
  std::vector<int> sources;
  std::vector<int> byNumber;
  FillPressureSources(sources, byNumber);
  return sources;
}

// Row 1's start pressure as propagation leaves it: a row 1 that ends where it
// starts takes its own end pressure first.
std::string_view CalcTable::SourceText(int source) const {
  if (source == kRow1Start) {
    const bool row1EndsAtItsStart = Text(ColEndNode, 1) == Text(ColStartNode, 1);
    return row1EndsAtItsStart ? Text(ColEndPressure, 1) : Text(ColStartPressure, 1);
  }
  return Text(ColEndPressure, source);
}

void CalcTable::ApplySources(int from) {
  const std::vector<int>& sources = sources_;
  // Where SourceText finds row 1's start pressure; nodes do not change here.
  const int row1Col =
      Text(ColEndNode, 1) == Text(ColStartNode, 1) ? ColEndPressure : ColStartPressure;
  // Row 1 first: the rows that take its start pressure take it as it ends up.
  for (auto a = static_cast<std::size_t>(std::max(from, 1)); a < sources.size(); ++a) {
    const int source = sources[a];
    if (source == kNoSource) continue;
    const auto row = static_cast<int>(a);
    if (source == kRow1Start) {
      CopyToStartPressure(row, row1Col, 1);
    } else {
      CopyToStartPressure(row, ColEndPressure, source);
    }
  }
  // The rows from `from` down now take what their sources hold, and nothing
  // here changed what a source holds for a row above; with the rows above
  // `from` as they were, every row is propagated.
  if (unpropagatedFrom_ >= from) unpropagatedFrom_ = RowCount();
}

void CalcTable::PropagatePressures() {
  if (RowCount() < 2) return;
  FindPressureSources();
  ApplySources(unpropagatedFrom_);
  KeepTextsTidy();
}

// The rule this pass reproduces calculates rows top to bottom and propagates
// after every calculated row. Since a propagation sets every start pressure
// that has a source to the source's current text, what a row sees when the
// pass reaches it is its source's text as of the last calculated row. End
// pressures emptied since then are kept pending, so that the table still shows
// that state; at the end one propagation brings every start pressure up to it.
// Under a method that carries no rounding, a text this pass wrote travels with
// the unrounded pressure it stands for, and a row starts from that.
void CalcTable::RecalcTable(const PassSettings& settings) {
  const int rows = RowCount();
  if (rows < 2) return;
  FindPressureSources();
  const std::vector<int>& sources = sources_;
  std::vector<int>& emptiedSinceLastCalculated = emptied_;
  emptiedSinceLastCalculated.clear();
  std::string scratch;
  const SegmentCalculator calculator(settings);
  const bool carries = ConstantsOf(settings.method).carriesUnrounded;
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  // Above the first row that differs, this pass would do what the last one
  // did: it starts there, in the state the last pass was in at that row.
  const PassMemory::Resume resume = memory_.BeginPass(settings, rows);
  const int first = resume.first;
  int lastCalculated = resume.lastCalculated;
  for (int row = lastCalculated + 1; row < first; ++row) emptiedSinceLastCalculated.push_back(row);

  const auto finish = [&] {
    if (lastCalculated > 0) ApplySources(resume.propagateAll ? 1 : first);
    for (int row : emptiedSinceLastCalculated) Write(ColEndPressure, row, "");
  };

  try {
    for (int row = first; row < rows; ++row) {
      const bool fromSource = lastCalculated != 0 && sources[row] != kNoSource;
      const SegmentTexts texts =
          TextsOf(row, fromSource ? SourceText(sources[row]) : Text(ColStartPressure, row));
      if (!IsRowComplete(row, texts)) {
        emptiedSinceLastCalculated.push_back(row);
        memory_.Calculated(row, false);
        memory_.Found(row, kNone);
        continue;
      }
      const double carried = carries && fromSource ? CarriedStart(sources[row], row) : kNone;
      const PassMemory::Result result = Calculate(row, texts, carried, calculator, scratch);
      for (int emptied : emptiedSinceLastCalculated) Write(ColEndPressure, emptied, "");
      emptiedSinceLastCalculated.clear();
      Write(ColEndPressure, row, result.text);
      lastCalculated = row;
      memory_.Calculated(row, true);
      memory_.Found(row, result.end);
    }
  } catch (...) {
    finish();
    KeepTextsTidy();
    throw;
  }
  finish();
  memory_.EndPass(lastCalculated > 0);
  KeepTextsTidy();
}

double CalcTable::CarriedStart(int source, int row) const {
  // SourceText's row: row 1 for the tie-in only where row 1 ends at its start.
  int from = source;
  if (source == kRow1Start) {
    from = Text(ColEndNode, 1) == Text(ColStartNode, 1) ? 1 : 0;
  }
  // A row that is its own source has not been reached by this pass yet.
  return from > 0 && from < row ? memory_.End(from) : std::numeric_limits<double>::quiet_NaN();
}

PassMemory::Result CalcTable::Calculate(int row, const SegmentTexts& texts, double carried,
                                        const SegmentCalculator& calculator, std::string& scratch) {
  const std::string_view startPressure = texts.startPressure;
  if (const auto remembered = memory_.Remembered(row, startPressure, carried)) return *remembered;
  const std::optional<GaugePressure> start =
      std::isnan(carried) ? std::nullopt : std::optional(GaugePressure{carried});
  SegmentDetails details = calculator.Details(texts, row, start);
  scratch = std::move(details.text);
  const bool number = !IsPressureMarker(scratch);
  const PassMemory::Result result{scratch, details.end && number
                                               ? details.end->value
                                               : std::numeric_limits<double>::quiet_NaN()};
  memory_.Keep(row, startPressure, carried, result);
  return result;
}

bool CalcTable::GrowTable() {
  const int last = RowCount() - 1;
  if (Text(ColEndPressure, last).empty() || RowCount() >= MaxRowCount) return false;
  SetRowCount(RowCount() + 1);
  Write(ColNo, last + 1, std::to_string(last + 1));
  // A loaded counter may stand anywhere; it must never wrap round.
  if (nodeCounter_ < std::numeric_limits<long long>::max()) ++nodeCounter_;
  return true;
}

void RecalculateLoaded(CalcTable& table, NetworkCategory category, bool noise) {
  RecalculateLoaded(table, PassSettings::ForCategory(category, noise));
}

void RecalculateLoaded(CalcTable& table, PassSettings settings) {
  settings.params.FollowCategory(settings.category);
  table.RecalcTable(settings);
  table.PropagatePressures();
  table.GrowTable();
}

}  // namespace gascalc
