/*
 * Tests the storage under the calculation table: an arena that keeps texts and hands out small
 * packed cells, a column of such cells whose copies share chunks, and the copies and snapshots of
 * CalcTable. A packed cell has meaning only together with the arena that made it, or a copy of
 * that arena taken afterwards, so each view goes through one of these. The common rule is that a
 * copy keeps showing what it held when taken, whatever is later written to, resized in or
 * destroyed of the other side. The last test checks this with a reader on a second thread.
 */
#include "CellStore.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "CalcTable.h"

namespace gascalc {
namespace {

// The lengths 7 and 8, and 64 and 65, stand side by side so that a change in how texts are kept by
// size shows on both sides. Cyrillic letters take two bytes each in UTF-8, so "полиэтилен" is 20
// bytes long.
TEST(TextArena, EveryLengthComesBackAsWritten) {
  TextArena arena;
  std::vector<std::string> texts = {"",
                                    "1",
                                    "0,57",
                                    "1234567",
                                    "12345678",
                                    "полиэтилен",
                                    "нет давления",
                                    std::string(64, 'x'),
                                    std::string(65, 'y'),
                                    std::string(3u << 20, 'z')};  // longer than a block
  // The length is passed explicitly, because a string made from the bare literal would end at the
  // NUL.
  texts.push_back(std::string("a\0b", 3));                        // a NUL is a byte like any other
  std::vector<PackedText> cells;
  // All texts are packed before the first is read back, so a later Pack that disturbed an earlier
  // text would be noticed.
  for (const std::string& text : texts) cells.push_back(arena.Pack(text));
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(arena.View(cells[i]), texts[i]) << "text " << i;
  }
  EXPECT_EQ(arena.View(PackedText{}), "") << "zeroed memory is the empty text";
}

TEST(TextArena, ViewsStayValidWhileTheArenaGrows) {
  TextArena arena;
  const PackedText first = arena.Pack("б/у сталь, участок первый");
  const std::string_view view = arena.View(first);
  const char* const where = view.data();
  for (int i = 0; i < 200000; ++i) arena.Pack("текст номер " + std::to_string(i));
  // The address is compared as well as the text: a moved text could still read correctly through
  // the cell while views taken earlier pointed at old memory.
  EXPECT_EQ(arena.View(first).data(), where);
  EXPECT_EQ(view, "б/у сталь, участок первый");
}

TEST(TextArena, RepeatedTextsAreKeptOnce) {
  TextArena arena;
  const PackedText one = arena.Pack("полиэтилен");
  // Read after the first Pack, so it already includes whatever that one text needed. Another 20
  // bytes for each of the 100000 repeats would come to 2000000.
  const std::size_t capacity = arena.Capacity();
  for (int i = 0; i < 100000; ++i) {
    EXPECT_EQ(arena.View(arena.Pack("полиэтилен")).data(), arena.View(one).data());
  }
  EXPECT_EQ(arena.Capacity(), capacity);
}

// A copy owns its texts: the original may change or go.
TEST(CalcTable, CopyKeepsItsTexts) {
  // Held by pointer so that the original can be destroyed before the copy is read.
  auto original = std::make_unique<CalcTable>();
  original->SetRowCount(4);
  original->SetCell(ColMaterial, 1, "полиэтилен");
  original->SetCell(ColMaterial, 2, "уникальный материал трубы");
  original->SetCell(ColFlow, 3, "12,5");
  const CalcTable copy = *original;
  // Written after the copy was taken; the copy must go on showing the earlier material.
  original->SetCell(ColMaterial, 2, "сталь");
  original.reset();
  EXPECT_EQ(copy.Cell(ColMaterial, 1), "полиэтилен");
  EXPECT_EQ(copy.Cell(ColMaterial, 2), "уникальный материал трубы");
  EXPECT_EQ(copy.Cell(ColFlow, 3), "12,5");
  // Assignment to an existing table is a separate path from the copy construction above, so it is
  // checked on its own.
  CalcTable assigned;
  assigned = copy;
  EXPECT_EQ(assigned.Cell(ColMaterial, 2), "уникальный материал трубы");
}

// A copy and its original each write their new texts after the shared ones;
// neither overwrites a text that the other still shows.
TEST(TextArena, CopiesWriteOnWithoutTouchingEachOther) {
  TextArena original;
  const PackedText shared = original.Pack("общий текст участка");
  const TextArena copy = original;
  TextArena copyOfCopy = copy;
  std::vector<std::pair<PackedText, std::string>> originalTexts;
  std::vector<std::pair<PackedText, std::string>> copyTexts;
  // The two arenas take turns, so both keep writing on from the same shared state instead of one
  // finishing before the other starts.
  for (int i = 0; i < 1000; ++i) {
    const std::string mine = "текст оригинала " + std::to_string(i);
    const std::string theirs = "текст копии " + std::to_string(i);
    originalTexts.emplace_back(original.Pack(mine), mine);
    copyTexts.emplace_back(copyOfCopy.Pack(theirs), theirs);
  }
  for (const auto& [cell, text] : originalTexts) EXPECT_EQ(original.View(cell), text);
  for (const auto& [cell, text] : copyTexts) EXPECT_EQ(copyOfCopy.View(cell), text);
  // The cell was packed by the original before either copy was made, so all of them can read it.
  EXPECT_EQ(copy.View(shared), "общий текст участка");
  EXPECT_EQ(copyOfCopy.View(shared), "общий текст участка");
}

// A column's copies against plain vectors, through random resizes across the
// chunks' edges, writes to the original and to copies, and copies of copies.
TEST(SharedColumn, CopiesAndResizesMatchPlainVectors) {
  constexpr std::size_t kChunk = SharedColumn::kChunkRows;
  // Spreads the low seven bytes of the value over the cell, lowest first: 0x0201 gives bytes 1, 2
  // and then zeros. The last byte is always 7.
  const auto cell = [](std::uint64_t value) {
    PackedText packed;
    for (int i = 0; i < 7; ++i) packed.bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    packed.bytes[7] = 7;
    return packed;
  };
  // The model is a plain vector that gets the same operations as the column. Its copies share
  // nothing, so it shows what each column should hold.
  struct Pair {
    SharedColumn column;
    std::vector<PackedText> model;
  };
  std::vector<Pair> pairs(1);
  pairs.reserve(6);  // a pair in hand stays where it is as copies are added
  // The seed is fixed, so a failure at some step comes back on the next run.
  std::mt19937 random(20261217);
  const std::size_t sizes[] = {
      0, 1, 2, 3, kChunk - 1, kChunk, kChunk + 1, 2 * kChunk, 3 * kChunk + 5};
  for (int step = 0; step < 400; ++step) {
    Pair& pair = pairs[random() % pairs.size()];
    switch (random() % 4) {
      case 0: {
        // Adding 0 to 2 lets a size cross an edge: kChunk - 1 may become kChunk or kChunk + 1.
        const std::size_t rows = sizes[random() % std::size(sizes)] + random() % 3;
        pair.column.Resize(rows);
        // The vector fills added rows with empty cells, so the column must do so too, even where
        // it was cut earlier and old cells could show again.
        pair.model.resize(rows);
        break;
      }
      case 1:
        // The limit must not exceed the capacity reserved above. A seventh pair would move the
        // vector's storage and leave the reference in hand dangling.
        if (pairs.size() < 6) pairs.push_back(pair);
        break;
      default:
        // Two of the four draws come here, so about half the steps write. The test for an empty
        // model also prevents a remainder by zero.
        for (int i = 0; i < 50 && !pair.model.empty(); ++i) {
          const std::size_t row = random() % pair.model.size();
          // The same cell goes to the model and the column. If the chunk is shared with a copy,
          // the write must not reach that copy.
          pair.column.At(row) = pair.model[row] = cell(random());
        }
    }
    if (step % 97 == 0) pair.column.ShrinkToFit();
    // The full comparison runs on every twentieth step only, among them the last, 399.
    if (step % 20 != 19) continue;
    // Every pair is compared, not just the one changed last, because a write that leaked through a
    // shared chunk would show in another pair.
    for (std::size_t p = 0; p < pairs.size(); ++p) {
      ASSERT_EQ(pairs[p].column.Size(), pairs[p].model.size()) << "step " << step;
      for (std::size_t row = 0; row < pairs[p].model.size(); ++row) {
        ASSERT_EQ(pairs[p].column[row].bytes, pairs[p].model[row].bytes)
            << "step " << step << ", column " << p << ", row " << row;
      }
    }
  }
  SharedColumn moved = std::move(pairs[0].column);
  EXPECT_EQ(pairs[0].column.Size(), 0u);
  EXPECT_EQ(moved.Size(), pairs[0].model.size());
}

// A snapshot shows the table as it was taken, whatever either of them does
// after: a cell written, rows added and removed, the texts moved to a fresh
// arena by a clear, a long text in place of a short one.
TEST(CalcTable, SnapshotKeepsTheTableAsItWas) {
  CalcTable table;
  table.SetRowCount(5);
  table.SetNodeCounter(7);
  for (int row = 1; row < 5; ++row) {
    table.SetCell(ColMaterial, row, "материал " + std::to_string(row));
    table.SetCell(ColFlow, row, std::to_string(row));
  }
  struct Change {
    const char* what;
    // A plain function pointer is enough, since none of the lambdas captures anything.
    void (*apply)(CalcTable&);
  };
  const Change changes[] = {
      {"a cell", [](CalcTable& t) { t.SetCell(ColFlow, 2, "99"); }},
      {"a long text", [](CalcTable& t) { t.SetCell(ColFlow, 3, "очень длинный расход"); }},
      {"rows added", [](CalcTable& t) { t.SetRowCount(9); }},
      {"rows removed", [](CalcTable& t) { t.SetRowCount(2); }},
      {"a clear", [](CalcTable& t) { t.ClearTable(); }},
      {"the counter", [](CalcTable& t) { t.SetNodeCounter(1); }},
  };
  for (const Change& change : changes) {
    // Each change gets a fresh copy, so the changes do not build on one another.
    CalcTable original = table;
    const CalcTable snapshot = original.Snapshot();
    change.apply(original);
    // A copy of the snapshot takes a write of its own, which must reach neither the snapshot nor
    // the original.
    CalcTable written = snapshot;
    written.SetCell(ColMaterial, 1, "другой материал снимка");
    for (const CalcTable* seen : std::array<const CalcTable*, 2>{&snapshot, &written}) {
      EXPECT_EQ(seen->RowCount(), 5) << change.what;
      EXPECT_EQ(seen->NodeCounter(), 7) << change.what;
      for (int row = 1; row < 5; ++row) {
        // Skips the one cell that was deliberately overwritten in the written copy.
        if (seen != &written || row != 1) {
          EXPECT_EQ(seen->Cell(ColMaterial, row), "материал " + std::to_string(row)) << change.what;
        }
        EXPECT_EQ(seen->Cell(ColFlow, row), std::to_string(row)) << change.what;
      }
    }
    // The snapshot's own write is not the original's.
    EXPECT_NE(original.Cell(ColMaterial, 1), "другой материал снимка") << change.what;
  }
}

// The snapshot is read on another thread while the table goes on writing.
TEST(CalcTable, SnapshotIsReadWhileTheTableWrites) {
  CalcTable table;
  table.SetRowCount(2000);
  for (int row = 1; row < 2000; ++row)
    table.SetCell(ColMaterial, row, "труба " + std::to_string(row));
  for (int round = 0; round < 20; ++round) {
    // Taken on the writing thread before this round's writes begin, so it holds the previous
    // round's texts: in round 3 the reader expects "ход 2" while the table is being filled with
    // "ход 3".
    auto snapshot = std::make_shared<const CalcTable>(table.Snapshot());
    bool same = true;
    // The snapshot is captured by value, so the reader owns a share of it. The flag is captured by
    // reference and must outlive the thread.
    std::thread reader([snapshot, round, &same] {
      for (int row = 1; row < 2000; ++row) {
        const std::string expected =
            round == 0 ? "труба " + std::to_string(row) : "ход " + std::to_string(round - 1);
        same = same && snapshot->Cell(ColMaterial, row) == expected;
      }
    });
    for (int row = 1; row < 2000; ++row)
      table.SetCell(ColMaterial, row, "ход " + std::to_string(round));
    // Gives up this thread's share, possibly while the reader is still at work, so the reader's
    // own share has to keep the snapshot alive.
    snapshot.reset();
    // The join must come before the flag is read: until then the reader may still be writing it.
    reader.join();
    EXPECT_TRUE(same) << "round " << round;
  }
}

}  // namespace
}  // namespace gascalc
