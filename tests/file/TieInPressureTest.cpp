// The tie-in pressure a file states against the one its row 1 starts from.
#include <gtest/gtest.h>

#include "TieInPressure.h"

namespace gascalc {
namespace {

TEST(TieInPressure, Row1DecidesAndADisagreementIsSaid) {
  struct Case {
    const char* tieIn;
    const char* rowOneStart;
    const char* inForce;
    bool disagrees;
  };
  const Case cases[] =
      {
          {"0,3", "0,3", "0,3", false},
          {"0,3", "0,30", "0,30", false},  // one pressure, two ways of writing it
          {",5", "0,5", "0,5", false},
          {"0,3", "0,6", "0,6", true},
          {"3000", "2000", "2000", true},
          {"0,3", " ", "0,3", false},  // row 1 holds none: the header's text is all there is
          {"0,3", "", "0,3", false},
          {"", "0,6", "0,6", false},  // an empty tie-in line disagrees with nothing
          {"abc", "abc", "abc", false},
          {"abc", "0,6", "0,6", true},
      };
  for (const Case& c : cases) {
    CalcTable table;
    table.SetCell(ColStartPressure, 1, c.rowOneStart);
    DtxtHeader header{.name = "12", .category = "1", .tieIn = c.tieIn};
    EXPECT_EQ(TieInInForce(header, table), c.inForce) << c.tieIn << " / " << c.rowOneStart;
    EXPECT_EQ(TieInDisagrees(header, table), c.disagrees) << c.tieIn << " / " << c.rowOneStart;
    const auto message = TieInDisagreementMessage("«r.dtxt»", header, table);
    EXPECT_EQ(message.has_value(), c.disagrees);
    if (message) {
      EXPECT_NE(message->find("«r.dtxt»"), std::string::npos) << *message;
      EXPECT_NE(message->find(std::string("«") + c.tieIn + "»"), std::string::npos) << *message;
      EXPECT_NE(message->find(std::string("(«") + c.rowOneStart + "»)"), std::string::npos)
          << *message;
    }
  }
}

TEST(TieInPressure, TheMessageShowsControlCharactersAsEscapes) {
  CalcTable table;
  table.SetCell(ColStartPressure, 1, "0,6");
  const DtxtHeader header{.name = "12", .category = "1", .tieIn = "0,3\x1b[2J"};
  const auto message = TieInDisagreementMessage("«r.dtxt»", header, table);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->find('\x1b'), std::string::npos);
  EXPECT_NE(message->find("\\x1B"), std::string::npos);
  EXPECT_EQ(TieInInForceWithUnit(header, table), "0,6 МПа");
}

}  // namespace
}  // namespace gascalc
