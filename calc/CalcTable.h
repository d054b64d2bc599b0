#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CalcTypes.h"
#include "CellStore.h"
#include "PassMemory.h"
#include "Segment.h"

namespace gascalc {

// Hears of a change of a table's row count before it is made and after, for
// whoever shows the rows and must not be told of them after the fact.
class RowCountObserver {
 public:
  // The table is about to go from `from` rows to `to` (header row included).
  virtual void RowCountChanging(int from, int to) = 0;
  virtual void RowCountChanged() = 0;

 protected:
  ~RowCountObserver() = default;
};

// The one calculation: a table of cell texts. Row 0 holds the headers, column 0
// the row numbers; data rows 1..RowCount()-1 are pipe segments in calculation
// order. Every datum is a text; numbers exist only inside CalcSegment.
class CalcTable {
 public:
  // Two rows of empty cells; callers bring it to its start-up state with
  // ResetToStartUp.
  CalcTable();

  int RowCount() const { return static_cast<int>(cells_[0].Size()); }
  // Keeps the first rows' texts; rows added are empty. At least 2. Every
  // change of the row count goes through here.
  void SetRowCount(int rows);

  // The observer hears of every later change of the row count; null for
  // none. A copy of the table has none, and one put in place by assignment
  // keeps the observer of the table it replaces.
  void SetRowCountObserver(RowCountObserver* observer) { observer_.observer = observer; }

  // A view that stays valid until the table next changes: a change may move
  // the texts it keeps to give memory back.
  std::string_view Cell(int col, int row) const;
  void SetCell(int col, int row, std::string_view text);

  // For a reader that fills a table it has just sized, whose cells are all
  // empty: gives an empty cell its text as SetCell would, without comparing
  // it with the text before or counting the change. EndFilling counts every
  // row as changed once the reader is done.
  void Fill(int col, int row, std::string_view text) {
    cells_[col].At(static_cast<std::size_t>(row)) = arena_.Pack(text);
  }
  void EndFilling();
  // The same, with columns [first, ColCount) taken from a table of the same
  // row count that another thread filled as this one filled the others.
  void EndFilling(CalcTable&& later, int first);
  // Finds where each row's start pressure comes from, as the next pass
  // would, for a reader that has filled the first `filled` columns and
  // waits for the others; nothing unless the node columns are among them.
  // EndFilling keeps what it found when no node column came after.
  void FindSourcesWhileFilling(int filled) {
    if (NodesAmongFirst(filled)) FindPressureSources();
  }

  // The rows whose texts changed since the last call, as one range from the
  // first to the last; empty when nothing changed. Rows added count as
  // changed; rows removed are for the caller to see in RowCount.
  struct RowRange {
    int first = 0;
    int last = -1;
    bool Empty() const { return last < first; }
  };
  RowRange TakeChangedRows();
  // Counts every row as changed, for a table put in place as a whole.
  void MarkAllChanged() {
    MarkChanged(0);
    MarkChanged(RowCount() - 1);
  }

  // The texts, the row count and the node counter as they stand, without
  // the pass's memory: for a reader on another thread while this table goes
  // on changing. The copy shares the cells until either table writes to a
  // column, so taking it costs nothing like the table's size.
  CalcTable Snapshot() const;

  // Bytes held for the texts too long for their cells, for the tests and
  // the benchmarks.
  std::size_t TextCapacity() const { return arena_.Capacity(); }

  // The highest node number handed out. Only a reset, GrowTable and a load
  // change it; nothing in the calculation reads it.
  long long NodeCounter() const { return nodeCounter_; }
  void SetNodeCounter(long long value) { nodeCounter_ = value; }

  // Writes the start-up headers and row 1's number and nodes ("1", "1",
  // "2"), NodeCounter 2. The other rows stay until ClearTable, which ends
  // every reset.
  void ResetToStartUp();
  // Empties columns 1..8 of every data row and leaves one data row "1", "1",
  // "2" with NodeCounter 2. The header row stays as it is. The memory of the
  // rows that went is given back.
  void ClearTable();
  // Writes the pressure headers of columns 7 and 8 for the category; None
  // gives the start-up texts.
  void SetCategoryHeaders(NetworkCategory category);

  // Row completeness: columns 1..7 all hold a value.
  bool IsRowComplete(int row) const;

  // Makes row start at the given node and end at node (its number + 1), then
  // recalculates and propagates. Throws CalcError, changing nothing, when
  // column 0 of the row is not a whole number below MaxRowCount.
  void SetStartNode(int row, std::string_view node, const PassSettings& settings);

  // The recalculation pass: every complete row, top to bottom, gets its end
  // pressure from CalcSegment, which is then carried to the rows downstream;
  // every incomplete row gets an empty end pressure. Stops at the first row
  // whose calculation fails, rethrowing its CalcError; what was written above
  // that row stays. The texts are exactly those of the row-by-row rule that
  // propagates after every calculated row, at a cost linear in the rows.
  void RecalcTable(const PassSettings& settings);

  // Keeps what each pass did for the next one (PassMemory), so that a pass
  // calculates again only from the first row written since and only the rows
  // whose inputs changed. For a window that runs a pass on every key; a batch
  // that runs one pass saves the memory.
  void RememberResults() { memory_.Start(RowCount()); }

  // Copies end pressures into the start pressures of the rows downstream:
  // a row that starts where row 1 starts takes row 1's start pressure; any
  // other row takes the end pressure of the last row at or above it that ends
  // where it starts; a row with no such row keeps its start pressure.
  void PropagatePressures();

  // Where each row's start pressure comes from when pressures are
  // propagated, by row (row 0 unused): the row whose end pressure it takes,
  // kFromTieIn for row 1's start pressure, kNoSource for none. A source is
  // never below its row; a row that is its own source ends where it starts.
  static constexpr int kNoSource = -1;
  static constexpr int kFromTieIn = 0;
  std::vector<int> PressureSources() const;

  // Appends one row when the last row's end pressure holds any text (the blank
  // marker too), unless the table already has MaxRowCount rows. Returns
  // whether it did.
  bool GrowTable();

 private:
  void MarkChanged(int row) {
    changed_.first = changed_.Empty() ? row : std::min(changed_.first, row);
    changed_.last = std::max(changed_.last, row);
  }
  std::string_view Text(int col, int row) const { return arena_.View(cells_[col][row]); }
  // Gives a cell its text, counting the row as changed when the text differs.
  void Write(int col, int row, std::string_view text) {
    if (Text(col, row) == text) return;
    cells_[col].At(static_cast<std::size_t>(row)) = arena_.Pack(text);
    MarkChanged(row);
    memory_.Written(col, row);
    if (col == ColStartNode || col == ColEndNode) sourcesFound_ = false;
    // What the propagation gives may change from this row down (from any
    // row, through row 1's start pressure, for row 1).
    if (col == ColStartNode || col == ColEndNode || col == ColStartPressure ||
        col == ColEndPressure) {
      unpropagatedFrom_ = std::min(unpropagatedFrom_, row);
    }
  }
  // Gives a row's start pressure the text of another cell of this table,
  // as Write would, for the propagation alone, which keeps
  // unpropagatedFrom_ itself. A text short enough for its cell is kept
  // there one way only, so cells of different bytes hold different texts
  // unless both texts are long.
  void CopyToStartPressure(int row, int fromCol, int fromRow) {
    const PackedText from = cells_[fromCol][static_cast<std::size_t>(fromRow)];
    const PackedText& to = cells_[ColStartPressure][static_cast<std::size_t>(row)];
    if (from.bytes == to.bytes) return;
    if (TextArena::IsOutside(from) && TextArena::IsOutside(to) &&
        arena_.View(from) == arena_.View(to)) {
      return;
    }
    cells_[ColStartPressure].At(static_cast<std::size_t>(row)) = from;
    MarkChanged(row);
    memory_.Written(ColStartPressure, row);
  }
  // Whether the first `columns` columns hold both node columns.
  static bool NodesAmongFirst(int columns) {
    static_assert(ColStartNode < ColEndNode);
    return columns > ColEndNode;
  }
  // A row's texts that the segment calculation reads, with the given start
  // pressure.
  SegmentTexts TextsOf(int row, std::string_view startPressure) const {
    SegmentTexts texts;
    texts.startPressure = startPressure;
    for (const auto& [field, col] : kSegmentInputs) texts.*field = Text(col, row);
    return texts;
  }
  // Moves the texts the cells hold to a fresh arena once the old one holds
  // much more than they need (always when forced), so that the arena never
  // holds more than twice the texts of the cells plus a slack of the larger
  // of one block and the cells' own size. Runs only where no view of a cell
  // is held: at the end of a public change.
  void KeepTextsTidy(bool force = false);
  // The end-pressure text of a complete row and the unrounded pressure it
  // stands for, from its remembered result when its inputs are those it was
  // calculated from. carried is the unrounded start pressure, NaN for none.
  PassMemory::Result Calculate(int row, const SegmentTexts& texts, double carried,
                               const SegmentCalculator& calculator, std::string& scratch);
  // The unrounded pressure behind the start-pressure text a row takes from
  // its source, for a method that carries them: only a pressure this pass
  // found above the row; NaN for any other text.
  double CarriedStart(int source, int row) const;

  static constexpr int kRow1Start = kFromTieIn;  // row 1's start pressure (after row 1 itself)
  // Completeness of a row whose start pressure is startPressure.
  bool IsRowComplete(int row, std::string_view startPressure) const;
  // The same for a row whose segment texts are read already.
  bool IsRowComplete(int row, const SegmentTexts& texts) const;
  // Fills sources_ for the rows as they stand, unless no node has changed
  // since it last did.
  void FindPressureSources();
  void FillPressureSources(std::vector<int>& sources, std::vector<int>& byNumber) const;
  std::string_view SourceText(int source) const;
  // Propagation to rows from..RowCount()-1.
  void ApplySources(int from = 1);

  std::array<SharedColumn, ColCount> cells_;  // column by column
  TextArena arena_;                           // their longer texts
  long long nodeCounter_ = 0;
  RowRange changed_;
  // Working space of the pass, kept so that a pass over a long table does
  // not ask the system for fresh memory every time.
  std::vector<int> sources_;
  bool sourcesFound_ = false;
  std::vector<int> lastRowByNode_;
  std::vector<int> emptied_;
  std::size_t liveTextBytes_ = 0;  // in arena_ after it was last tidied
  // The rows above this one hold the start pressures that the propagation
  // would give them, so that a propagation after a pass that resumed far
  // down does not go over the rows above again.
  int unpropagatedFrom_ = 1;
  PassMemory memory_;
  // Belongs to this object, not to its texts: neither copied nor moved.
  struct ObserverSlot {
    RowCountObserver* observer = nullptr;
    ObserverSlot() = default;
    ObserverSlot(const ObserverSlot&) {}
    ObserverSlot& operator=(const ObserverSlot&) { return *this; }
  } observer_;
};

// Recalculates a calculation as it was loaded from a file, without a window:
// puts the law of the category in force, runs one pass (with the noise test
// when asked), the propagation that ticking the noise check box runs, and
// appends the row that the next repaint would. A failing row stops it with
// the pass's CalcError, the table as the pass left it.
void RecalculateLoaded(CalcTable& table, NetworkCategory category, bool noise);
// The same with the method and the gas the calculation names (its file's
// settings); the law of settings.category is put in force.
void RecalculateLoaded(CalcTable& table, PassSettings settings);

// True when a cell text counts as a value for completeness: neither empty,
// nor the blank marker, nor exactly "0".
bool HasValue(std::string_view text);

// The header text of a column; columns 7 and 8 depend on the category (None
// gives the start-up texts).
std::string_view HeaderText(int col, NetworkCategory category);

}  // namespace gascalc
