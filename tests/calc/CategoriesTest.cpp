// What each category shows and decides, by the functions the rest of the
// program asks: a row of facts mixed up between categories shows here.
#include "Categories.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "CalcTable.h"
#include "CalcTypes.h"

namespace gascalc {
namespace {

TEST(Categories, WhatEachCategoryShows) {
  using enum NetworkCategory;
  struct Case {
    long long index;
    NetworkCategory category;
    std::string_view item;
    std::string_view unit;
    std::string_view startHeader;
    std::string_view endHeader;
    std::optional<double> noiseLimit;
    PressureLaw law;  // from the other law
  };
  const Case cases[] = {
      {0, High, "высокого давления (1,2 категории)", "МПа", "Pн, МПа", "Pк, МПа", 25,
       PressureLaw::Quadratic},
      {1, Medium, "среднего давления", "МПа", "Pн, МПа", "Pк, МПа", 15, PressureLaw::Quadratic},
      {2, Low, "низкого давления", "Па", "Pн, Па", "Pк, Па", 7, PressureLaw::Linear},
      {-1, None, "", "", "Pн,Па", "Pк,Па", std::nullopt, PressureLaw::Quadratic},
      {3, None, "", "", "Pн,Па", "Pк,Па", std::nullopt, PressureLaw::Linear},
      {1LL << 32, None, "", "", "Pн,Па", "Pк,Па", std::nullopt, PressureLaw::Quadratic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(CategoryFromIndex(c.index), c.category);
    EXPECT_EQ(CategoryItemText(c.category), c.item);
    EXPECT_EQ(PressureUnit(c.category), c.unit);
    EXPECT_EQ(HeaderText(ColStartPressure, c.category), c.startHeader);
    EXPECT_EQ(HeaderText(ColEndPressure, c.category), c.endHeader);
    EXPECT_EQ(NoiseLimit(c.category), c.noiseLimit);
    // No category keeps the law last in force, so start from the other one.
    CalcParams params{.Law = c.law == PressureLaw::Linear ? PressureLaw::Quadratic
                                                          : PressureLaw::Linear};
    if (c.category == None) params.Law = c.law;
    params.FollowCategory(c.category);
    EXPECT_EQ(params.Law, c.law);
  }
}

}  // namespace
}  // namespace gascalc
