#include "PipeCatalogue.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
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

// Every polyethylene pipe of the catalogue, found by the inner diameter the
// program writes for it (the outer less two walls of D/SDR, two decimals),
// named with its standard's nominal wall; every steel pipe by its nominal
// diameter; and texts that name no pipe of the catalogue, as they stand.
TEST(PipeDesignation, FromTheDiameterColumn) {
  struct Ratio {
    double sdr;
    const char* name;
    std::array<const char*, 14> sizes;  // by outer diameter
  };
  // clang-format off
  const Ratio ratios[] = {
      {9, "SDR 9", {"50×5,6", "63×7,1", "75×8,4", "90×10,1", "110×12,3", "125×14,0", "140×15,7",
                    "160×17,9", "180×20,1", "200×22,4", "225×25,2", "250×27,9", "280×31,3",
                    "315×35,2"}},
      {11, "SDR 11", {"50×4,6", "63×5,8", "75×6,8", "90×8,2", "110×10,0", "125×11,4", "140×12,7",
                      "160×14,6", "180×16,4", "200×18,2", "225×20,5", "250×22,7", "280×25,4",
                      "315×28,6"}},
      {17.6, "SDR 17,6", {"50×2,9", "63×3,6", "75×4,3", "90×5,2", "110×6,3", "125×7,1", "140×8,0",
                          "160×9,1", "180×10,3", "200×11,4", "225×12,8", "250×14,2", "280×15,9",
                          "315×17,9"}},
  };
  // clang-format on
  constexpr std::array<int, 14> outers = {50,  63,  75,  90,  110, 125, 140,
                                          160, 180, 200, 225, 250, 280, 315};
  for (const Ratio& ratio : ratios) {
    for (std::size_t i = 0; i < outers.size(); ++i) {
      char text[32];
      std::snprintf(text, sizeof text, "%.2f", outers[i] - 2 * (outers[i] / ratio.sdr));
      std::string diameter = text;
      diameter.replace(diameter.find('.'), 1, ",");
      const PipeDesignation pipe = DesignationOf("полиэтилен", diameter);
      EXPECT_TRUE(pipe.known) << diameter;
      EXPECT_EQ(pipe.text, std::string("ПЭ 100 ") + ratio.name + " " + ratio.sizes[i]) << diameter;
      EXPECT_EQ(pipe.standard, "ГОСТ Р 58121.2-2018");
    }
  }

  struct Steel {
    const char* nominal;
    const char* text;
    const char* standard;
  };
  const Steel steel[] = {
      {"25", "Ду25 33,5×3,2", "ГОСТ 3262-75"},   {"32", "Ду32 42,3×3,2", "ГОСТ 3262-75"},
      {"40", "Ду40 48×3,5", "ГОСТ 3262-75"},     {"50", "Ду50 57×3,5", "ГОСТ 10704-91"},
      {"65", "Ду65 76×3,5", "ГОСТ 10704-91"},    {"80", "Ду80 89×3,5", "ГОСТ 10704-91"},
      {"100", "Ду100 108×4,0", "ГОСТ 10704-91"}, {"125", "Ду125 133×4,0", "ГОСТ 10704-91"},
      {"150", "Ду150 159×4,5", "ГОСТ 10704-91"}, {"200", "Ду200 219×6,0", "ГОСТ 10704-91"},
      {"250", "Ду250 273×7,0", "ГОСТ 10704-91"}, {"300", "Ду300 325×8,0", "ГОСТ 10704-91"},
      {"350", "Ду350 377×9,0", "ГОСТ 10704-91"}, {"400", "Ду400 426×9,0", "ГОСТ 10704-91"},
  };
  for (const Steel& pipe : steel) {
    for (const char* material : {"сталь", "б/у сталь"}) {
      const PipeDesignation found = DesignationOf(material, pipe.nominal);
      EXPECT_TRUE(found.known) << pipe.nominal;
      EXPECT_EQ(found.text, pipe.text);
      EXPECT_EQ(found.standard, pipe.standard);
    }
  }
  // "50,0" is the nominal diameter 50 too.
  EXPECT_EQ(DesignationOf("сталь", "50,0").text, "Ду50 57×3,5");

  struct Unknown {
    const char* material;
    const char* diameter;
  };
  const Unknown unknown[] = {
      {"полиэтилен", "73,6"},   // not the text the catalogue writes
      {"полиэтилен", "73,65"},  // a hundredth off
      {"полиэтилен", "50"},     // a steel size
      {"сталь", "73,64"},       // a polyethylene size
      {"сталь", "45"},          // no such nominal diameter
      {"медь", "50"},           // a material the catalogue has not
      {"полиэтилен", "ПЭ 90"},  // no number
      {"полиэтилен", ""},
  };
  for (const Unknown& pipe : unknown) {
    const PipeDesignation found = DesignationOf(pipe.material, pipe.diameter);
    EXPECT_FALSE(found.known) << pipe.material << " " << pipe.diameter;
    EXPECT_EQ(found.text, pipe.diameter);
    EXPECT_TRUE(found.standard.empty());
  }
}

}  // namespace
}  // namespace gascalc
