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

namespace gascalc {

// The one calculation: a table of cell texts. Row 0 holds the headers, column 0
// the row numbers; data rows 1..RowCount()-1 are pipe segments in calculation
// order. Every datum is a text; numbers exist only inside CalcSegment.
class CalcTable {
 public:
  // Two rows of empty cells; callers bring it to its start-up state with
  // ResetToStartUp.
  CalcTable();

  int RowCount() const { return static_cast<int>(cells_[0].size()); }
  // Keeps the first rows' texts; rows added are empty. At least 2.
  void SetRowCount(int rows);

  // A view that stays valid until this cell changes or rows are added or
  // removed.
  std::string_view Cell(int col, int row) const;
  void SetCell(int col, int row, std::string_view text);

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

  // The highest node number handed out. Only a reset, GrowTable and a load
  // change it; nothing in the calculation reads it.
  long long NodeCounter() const { return nodeCounter_; }
  void SetNodeCounter(long long value) { nodeCounter_ = value; }

  // Writes the start-up headers and row 1's number and nodes ("1", "1",
  // "2"), NodeCounter 2. The other rows stay until ClearTable, which ends
  // every reset.
  void ResetToStartUp();
  // Empties columns 1..8 of every data row and leaves one data row "1", "1",
  // "2" with NodeCounter 2. The header row stays as it is.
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

  // Keeps, for every row, the last result the segment calculation gave and
  // what it was given, so that the next pass calculates again only the rows
  // whose inputs have changed since; each result is the one the calculation
  // would give. A pass also starts no higher than the first row that differs
  // from what the last pass started from: a pass reads nothing below the row
  // it is at, so above that row it would do again exactly what it did. For a
  // window that runs a pass on every key; a batch that runs one pass saves
  // the memory.
  void RememberResults();

  // Copies end pressures into the start pressures of the rows downstream:
  // a row that starts where row 1 starts takes row 1's start pressure; any
  // other row takes the end pressure of the last row at or above it that ends
  // where it starts; a row with no such row keeps its start pressure.
  void PropagatePressures();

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
    cells_[col][row] = arena_.Pack(text);
    MarkChanged(row);
    const int fromRow = std::max(row, 1);
    if (inPass_) {
      changedInPass_ = std::min(changedInPass_, fromRow);
    } else {
      resumeFrom_ = std::min(resumeFrom_, fromRow);
    }
    if (col == ColStartNode || col == ColEndNode) sourcesFound_ = false;
    if (col >= ColFlow && col <= ColDiameter && !remembered_.empty()) remembered_[row] = 0;
  }
  // The end-pressure text of a complete row, from its remembered result when
  // its inputs are those it was calculated from.
  std::string_view Calculate(int row, std::string_view startPressure, const PassSettings& settings,
                             std::string& scratch);

  // Where a row's start pressure comes from when pressures are propagated.
  static constexpr int kNoSource = -1;
  static constexpr int kRow1Start = 0;  // row 1's start pressure (after row 1 itself)
  // Completeness of a row whose start pressure is startPressure.
  bool IsRowComplete(int row, std::string_view startPressure) const;
  // Fills sources_ for the rows as they stand, unless no node has changed
  // since it last did.
  void FindPressureSources();
  std::string_view SourceText(int source) const;
  // Propagation to rows from..RowCount()-1.
  void ApplySources(int from = 1);

  std::array<std::vector<PackedText>, ColCount> cells_;  // column by column
  TextArena arena_;                                      // their longer texts
  long long nodeCounter_ = 0;
  RowRange changed_;
  // Working space of the pass, kept so that a pass over a long table does
  // not ask the system for fresh memory every time.
  std::vector<int> sources_;
  bool sourcesFound_ = false;
  std::vector<int> lastRowByNode_;
  std::vector<int> emptied_;
  // The remembered results: per row, whether its own inputs are unchanged
  // since (1), the start pressure it was calculated from, and the result;
  // all for the settings rememberedFor_. Empty while nothing is remembered.
  std::vector<std::uint8_t> remembered_;
  std::vector<PackedText> rememberedStart_;
  std::vector<PackedText> rememberedResult_;
  PassSettings rememberedFor_;
  // Where the next pass resumes, and what it resumes from: which rows the
  // last pass calculated, and whether it propagated. Only while remembering.
  std::vector<std::uint8_t> calculatedLast_;
  bool resumable_ = false;  // the last pass ran to its end
  bool lastPassPropagated_ = false;
  int resumeFrom_ = 1;  // the first row written since the last pass started
  bool inPass_ = false;
  int changedInPass_ = 1;
};

// Recalculates a calculation as it was loaded from a file, without a window:
// puts the law of the category in force, runs one pass (with the noise test
// when asked), the propagation that ticking the noise check box runs, and
// appends the row that the next repaint would. A failing row stops it with
// the pass's CalcError, the table as the pass left it.
void RecalculateLoaded(CalcTable& table, NetworkCategory category, bool noise);

// True when a cell text counts as a value for completeness: neither empty,
// nor the blank marker, nor exactly "0".
bool HasValue(std::string_view text);

// The header text of a column; columns 7 and 8 depend on the category (None
// gives the start-up texts).
std::string_view HeaderText(int col, NetworkCategory category);

}  // namespace gascalc
