#include "PipeCatalogue.h"

#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <string>
#include <string_view>

#include "CalcError.h"

namespace gascalc {
namespace {

TEST(PipeCatalogue, MaterialsInCycleOrder) {
  ASSERT_EQ(MaterialNames.size(), 3u);
  EXPECT_EQ(MaterialNames[0], "полиэтилен");
  EXPECT_EQ(MaterialNames[1], "сталь");
  EXPECT_EQ(MaterialNames[2], "б/у сталь");
}

TEST(PipeCatalogue, MenusHoldTheirItemsInOrder) {
  const std::array<std::string_view, 14> steel = {"25",  "32",  "40",  "50",  "65",  "80",  "100",
                                                  "125", "150", "200", "250", "300", "350", "400"};
  EXPECT_EQ(SteelDiameters, steel);
  const std::array<int, 14> polyethylene = {50,  63,  75,  90,  110, 125, 140,
                                            160, 180, 200, 225, 250, 280, 315};
  EXPECT_EQ(PeOuterDiameters, polyethylene);
  EXPECT_EQ(SdrChoices[0].caption, "для трубы SDR 9 ...");
  EXPECT_EQ(SdrChoices[1].caption, "для трубы SDR 11 ...");
  EXPECT_EQ(SdrChoices[2].caption, "для трубы SDR 17,6 ...");
  EXPECT_EQ(SdrChoices[0].sdr, 9.0);
  EXPECT_EQ(SdrChoices[1].sdr, 11.0);
  EXPECT_EQ(SdrChoices[2].sdr, 17.6);
}

struct InnerCase {
  int outer;
  double sdr;
  const char* expected;
};

TEST(PeInnerDiameter, WorkedValues) {
  const InnerCase cases[] = {
      {110, 11, "90,00"},    {50, 9, "38,89"},      {63, 9, "49,00"},      {63, 17.6, "55,84"},
      {110, 17.6, "97,50"},  {180, 17.6, "159,55"}, {315, 17.6, "279,20"}, {315, 11, "257,73"},
      {125, 9, "97,22"},     {125, 11, "102,27"},   {125, 17.6, "110,80"}, {200, 9, "155,56"},
      {200, 17.6, "177,27"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PeInnerDiameter(c.outer, c.sdr), c.expected) << c.outer << " / SDR " << c.sdr;
  }
}

TEST(PeInnerDiameter, RefusesWithoutAnSdr) {
  PeSelection selection;
  EXPECT_EQ(selection.CurrentSdr, NoSdrChosen);
  EXPECT_THROW(selection.InnerDiameter(110), CalcError);
  EXPECT_THROW(PeInnerDiameter(110, -11), CalcError);
}

TEST(PeSelection, TheLastSdrChosenApplies) {
  PeSelection selection;
  selection.ChooseSdr(SdrChoices[0]);
  const std::string first = selection.InnerDiameter(200);
  selection.ChooseSdr(SdrChoices[2]);
  EXPECT_EQ(first, "155,56");
  EXPECT_EQ(selection.InnerDiameter(200), "177,27");
  EXPECT_EQ(selection.CurrentSdr, 17.6);
}

// Every nominal diameter the steel menu offers stands for a pipe of the
// table, and the table gives the inner diameters of the standards.
TEST(SteelPipes, InnerDiametersOfEveryMenuItem) {
  const double inner[] = {27.1, 35.9, 41, 50, 69, 82, 100, 125, 150, 207, 259, 309, 359, 408};
  ASSERT_EQ(std::size(inner), SteelDiameters.size());
  for (std::size_t i = 0; i < SteelDiameters.size(); ++i) {
    const double nominal = std::stod(std::string(SteelDiameters[i]));
    const SteelPipe* pipe = SteelPipeOf(nominal);
    ASSERT_NE(pipe, nullptr) << SteelDiameters[i];
    EXPECT_EQ(pipe->nominal, nominal);
    EXPECT_NEAR(InnerDiameter(*pipe), inner[i], 1e-12) << SteelDiameters[i];
    EXPECT_EQ(pipe->standard, nominal <= 40 ? "ГОСТ 3262-75" : "ГОСТ 10704-91");
  }
  for (const double other : {0.0, 20.0, 49.5, 50.01, 38.89, 500.0}) {
    EXPECT_EQ(SteelPipeOf(other), nullptr) << other;
  }
}

}  // namespace
}  // namespace gascalc
