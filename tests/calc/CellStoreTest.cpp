#include "CellStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CalcTable.h"

namespace gascalc {
namespace {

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
  texts.push_back(std::string("a\0b", 3));                        // a NUL is a byte like any other
  std::vector<PackedText> cells;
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
  EXPECT_EQ(arena.View(first).data(), where);
  EXPECT_EQ(view, "б/у сталь, участок первый");
}

TEST(TextArena, RepeatedTextsAreKeptOnce) {
  TextArena arena;
  const PackedText one = arena.Pack("полиэтилен");
  const std::size_t capacity = arena.Capacity();
  for (int i = 0; i < 100000; ++i) {
    EXPECT_EQ(arena.View(arena.Pack("полиэтилен")).data(), arena.View(one).data());
  }
  EXPECT_EQ(arena.Capacity(), capacity);
}

// A copy owns its texts: the original may change or go.
TEST(CalcTable, CopyKeepsItsTexts) {
  auto original = std::make_unique<CalcTable>();
  original->SetRowCount(4);
  original->SetCell(ColMaterial, 1, "полиэтилен");
  original->SetCell(ColMaterial, 2, "уникальный материал трубы");
  original->SetCell(ColFlow, 3, "12,5");
  const CalcTable copy = *original;
  original->SetCell(ColMaterial, 2, "сталь");
  original.reset();
  EXPECT_EQ(copy.Cell(ColMaterial, 1), "полиэтилен");
  EXPECT_EQ(copy.Cell(ColMaterial, 2), "уникальный материал трубы");
  EXPECT_EQ(copy.Cell(ColFlow, 3), "12,5");
  CalcTable assigned;
  assigned = copy;
  EXPECT_EQ(assigned.Cell(ColMaterial, 2), "уникальный материал трубы");
}

}  // namespace
}  // namespace gascalc
