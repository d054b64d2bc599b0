/*
 * Checks which table rows count as having an unknown material and how the note to the user lists
 * them, using small tables in which only the material column is filled.
 */
#include "UnknownMaterials.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gascalc {
namespace {

CalcTable TableOfMaterials(const std::vector<std::string>& materials) {
  CalcTable table;
  // Row 0 is the header, so the first material lands in row 1 and the expected row numbers count
  // from 1.
  table.SetRowCount(static_cast<int>(materials.size()) + 1);
  for (std::size_t i = 0; i < materials.size(); ++i) {
    table.SetCell(ColMaterial, static_cast<int>(i) + 1, materials[i]);
  }
  return table;
}

TEST(UnknownMaterials, OnlyValuesThatAreNoWholeMaterialName) {
  // Empty, blank and "0" are no value; near misses of a name are unknown.
  const CalcTable table = TableOfMaterials({"сталь", "", " ", "0", "Сталь", "сталь ", "полиэтилен",
                                            "б/у сталь", "Ñ\xC3\x81ÑÐ»Ñ", "медь"});
  EXPECT_EQ(RowsWithUnknownMaterial(table), (std::vector<int>{5, 6, 9, 10}));
  const std::string note = *UnknownMaterialNote(table);
  // The fragment for row 9 stops at its number, so the way its text is quoted is not checked here.
  for (const char* part : {"в строках 5 «Сталь», 6 «сталь », 9", ", 10 «медь»",
                           "(полиэтилен, сталь, б/у сталь)", "гладкая труба (шероховатость 0)"}) {
    EXPECT_NE(note.find(part), std::string::npos) << part << "\n" << note;
  }
}

TEST(UnknownMaterials, NoNoteWhenAllKnownAndACountPastTheFirstFew) {
  EXPECT_FALSE(UnknownMaterialNote(TableOfMaterials({"сталь", "полиэтилен", " "})));
  const std::string one = *UnknownMaterialNote(TableOfMaterials({"сталь", "медь"}));
  EXPECT_NE(one.find("в строке 2 «медь»: этот участок рассчитан"), std::string::npos) << one;
  // Only the first five rows are quoted and the rest are counted: 5 + 35 = 40.
  const std::string many =
      *UnknownMaterialNote(TableOfMaterials(std::vector<std::string>(40, "x")));
  EXPECT_NE(many.find("5 «x» и еще в 35: эти участки"), std::string::npos) << many;
  // The size is in bytes, and a Cyrillic letter takes two in UTF-8.
  EXPECT_LT(many.size(), 600u);
}

}  // namespace
}  // namespace gascalc
