#include "SchemeDxf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "HostileDxfTexts.h"
#include "SchemeLayout.h"
#include "SchemeSamples.h"

namespace gascalc {
namespace {

struct Pair {
  int code;
  std::string value;
};

// The file as group code and value pairs; fails the test on a line that is
// not a pair, a code that is no number, a line not ended with CR LF, a value
// longer than R12 takes.
std::vector<Pair> Pairs(const std::string& dxf) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < dxf.size()) {
    const std::size_t end = dxf.find("\r\n", at);
    if (end == std::string::npos) {
      ADD_FAILURE() << "a line without CR LF at byte " << at;
      return {};
    }
    lines.push_back(dxf.substr(at, end - at));
    at = end + 2;
  }
  EXPECT_EQ(lines.size() % 2, 0u);
  std::vector<Pair> pairs;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    const auto first = lines[i].find_first_not_of(' ');
    std::size_t used = 0;
    int code = -1;
    try {
      code = std::stoi(lines[i].substr(first), &used);
    } catch (const std::exception&) {
    }
    EXPECT_TRUE(code >= 0 && code <= 1071 && first + used == lines[i].size())
        << "line " << i + 1 << ": \"" << lines[i] << "\"";
    EXPECT_EQ(lines[i + 1].find('\n'), std::string::npos);
    EXPECT_LE(lines[i + 1].size(), 255u) << "line " << i + 2;
    pairs.push_back({code, lines[i + 1]});
  }
  return pairs;
}

struct Entity {
  std::string type;
  std::multimap<int, std::string> groups;
  std::string Get(int code) const {
    const auto found = groups.find(code);
    return found == groups.end() ? "" : found->second;
  }
  double Number(int code) const { return std::stod(Get(code)); }
};

// The file's shape: HEADER, TABLES, ENTITIES, each closed, then EOF and
// nothing after; the header's values; the entities in order.
struct Drawing {
  std::map<std::string, std::string> header;
  std::vector<Entity> entities;
};

Drawing Read(const std::string& dxf) {
  const std::vector<Pair> pairs = Pairs(dxf);
  Drawing drawing;
  std::vector<std::string> sections;
  std::size_t i = 0;
  while (i < pairs.size() && !(pairs[i].code == 0 && pairs[i].value == "EOF")) {
    if (pairs[i].code != 0 || pairs[i].value != "SECTION" || i + 1 >= pairs.size() ||
        pairs[i + 1].code != 2) {
      ADD_FAILURE() << "pair " << i << " opens no section";
      return drawing;
    }
    const std::string name = pairs[i + 1].value;
    sections.push_back(name);
    i += 2;
    std::string variable;
    while (i < pairs.size() && !(pairs[i].code == 0 && pairs[i].value == "ENDSEC")) {
      if (name == "HEADER") {
        if (pairs[i].code == 9)
          variable = pairs[i].value;
        else
          drawing.header[variable] += pairs[i].value + ";";
      } else if (name == "ENTITIES") {
        if (pairs[i].code == 0)
          drawing.entities.push_back({pairs[i].value, {}});
        else if (!drawing.entities.empty())
          drawing.entities.back().groups.insert({pairs[i].code, pairs[i].value});
      }
      ++i;
    }
    EXPECT_LT(i, pairs.size()) << "section " << name << " not closed";
    ++i;
  }
  EXPECT_EQ(i + 1, pairs.size()) << "no EOF, or pairs after it";
  EXPECT_EQ(sections, (std::vector<std::string>{"HEADER", "TABLES", "ENTITIES"}));
  return drawing;
}

const MeasureText kMeasure = testing::CodePointWidth;

TEST(SchemeDxf, DrawsEveryItemOfTheLayoutOnItsLayer) {
  for (const int segments : {0, 1, 300}) {
    const SchemeInput input = testing::RandomScheme(segments + 5, segments, 2);
    const SchemeLayout layout = LayOutScheme(input, kMeasure);
    const Drawing drawing = Read(SchemeDxf(layout, "Схема"));
    EXPECT_EQ(drawing.header.at("$ACADVER"), "AC1009;");
    EXPECT_EQ(drawing.header.at("$DWGCODEPAGE"), "ANSI_1251;");

    std::map<std::pair<std::string, std::string>, std::size_t> counts;
    for (const auto& entity : drawing.entities) ++counts[{entity.type, entity.Get(8)}];
    std::size_t vertices = 0;
    for (const auto& line : layout.lines) vertices += line.points.size();
    const std::map<std::pair<std::string, std::string>, std::size_t> expected = {
        {{"CIRCLE", "NODES"}, layout.circles.size()},
        {{"POLYLINE", "SEGMENTS"}, layout.lines.size()},
        {{"VERTEX", "SEGMENTS"}, vertices},
        {{"SEQEND", "SEGMENTS"}, layout.lines.size()},
        {{"TEXT", "LABELS"}, layout.labels.size() + 1},  // and the title
    };
    for (const auto& [key, count] : expected) {
      EXPECT_EQ(counts[key], count) << key.first << " on " << key.second;
    }
    std::size_t all = 0;
    for (const auto& [key, count] : counts) all += count;
    EXPECT_EQ(all, drawing.entities.size());
  }
}

// Millimetres, 3.5 to the em, y upwards from the drawing's foot; texts at
// their baselines; marked items red and the rest by layer.
TEST(SchemeDxf, PlacesItemsWhereTheLayoutDoes) {
  SchemeLayout layout;
  layout.width = 20;
  layout.height = 10;
  layout.circles = {{{2, 3}, 0.3, false}, {{12, 3}, 0.3, true}};
  layout.lines = {{{{2, 3}, {2, 8}, {12, 8}}, true}};
  layout.labels = {{.text = "12", .left = 1, .top = 1, .width = 1.2, .height = 1, .baseline = 1.8},
                   {.text = "Q", .left = 3, .top = 8.2, .baseline = 9, .marked = true}};
  const Drawing drawing = Read(SchemeDxf(layout, "Схема"));
  ASSERT_EQ(drawing.entities.size(), 1u + 2 + 1 + 3 + 1 + 2);

  struct Case {
    std::size_t entity;
    const char* type;
    double x, y;
    bool red;
  };
  const Case cases[] = {
      {1, "CIRCLE", 7, 24.5, false}, {2, "CIRCLE", 42, 24.5, true}, {3, "POLYLINE", 0, 0, true},
      {4, "VERTEX", 7, 24.5, true},  {5, "VERTEX", 7, 7, true},     {6, "VERTEX", 42, 7, true},
      {8, "TEXT", 3.5, 28.7, false}, {9, "TEXT", 10.5, 3.5, true},
  };
  for (const auto& c : cases) {
    const Entity& entity = drawing.entities[c.entity];
    EXPECT_EQ(entity.type, c.type) << c.entity;
    EXPECT_NEAR(entity.Number(10), c.x, 1e-9) << c.entity;
    EXPECT_NEAR(entity.Number(20), c.y, 1e-9) << c.entity;
    EXPECT_EQ(entity.Get(62), c.red ? "1" : "") << c.entity;
  }
  EXPECT_NEAR(drawing.entities[1].Number(40), 1.05, 1e-9);
  EXPECT_EQ(drawing.entities[8].Get(1), "12");
  EXPECT_EQ(drawing.entities[0].Get(1), "\xD1\xF5\xE5\xEC\xE0");  // the title, in Windows-1251
  EXPECT_GT(drawing.entities[0].Number(20), 35);                  // above the drawing
}

TEST(SchemeDxf, WritesTextsInWindows1251AndEscapesTheRest) {
  struct Case {
    std::string text;
    std::string written;
  };
  const Case cases[] = {
      {"нет давления", "\xED\xE5\xF2 \xE4\xE0\xE2\xEB\xE5\xED\xE8\xFF"},
      {"Q=12,5 м³/ч", "Q=12,5 \xEC\\U+00B3/\xF7"},
      {"Ø110×10,0", "\\U+00D8110\\U+00D710,0"},
      {"сталь → ПЭ", "\xF1\xF2\xE0\xEB\xFC \\U+2192 \xCF\xDD"},
      {"№ 5…", "\xB9 5\x85"},
      {"a😀b", "a\\U+D83D\\U+DE00b"},
      {"a\xFF"
       "b",
       "a\\U+FFFDb"},
      {"две\r\nстроки\t", "\xE4\xE2\xE5  \xF1\xF2\xF0\xEE\xEA\xE8 "},
  };
  for (const auto& c : cases) {
    SchemeLayout layout;
    layout.labels = {{.text = c.text}};
    const Drawing drawing = Read(SchemeDxf(layout, ""));
    ASSERT_EQ(drawing.entities.size(), 2u) << c.text;
    EXPECT_EQ(drawing.entities[1].Get(1), c.written) << c.text;
  }
}

// The drawing written from the plan, in pieces as it is made, is the one
// written whole from the layout; the pieces stay small, and the progress
// runs on to its end.
TEST(SchemeDxf, StreamsTheSameDrawingInSmallPieces) {
  const SchemeInput input = testing::RandomScheme(7, 3000, 3);
  const std::string whole = SchemeDxf(LayOutScheme(input, kMeasure), "Схема");
  const SchemeLabelText texts = TextsOf(input);
  std::size_t lastDone = 0, lastTotal = 0;
  const SchemeProgress progress = [&](std::size_t done, std::size_t total) {
    EXPECT_GE(done, lastDone);
    EXPECT_LE(done, total);
    lastDone = done;
    lastTotal = total;
  };
  const SchemePlan plan = PlanScheme(ShapeOf(input), texts, kMeasure);
  std::vector<std::string> pieces;
  WriteSchemeDxf(
      plan, texts, "Схема", [&](std::string_view piece) { pieces.emplace_back(piece); }, progress);
  std::string streamed;
  for (const auto& piece : pieces) {
    EXPECT_LE(piece.size(), 66u * 1024);
    streamed += piece;
  }
  EXPECT_GT(pieces.size(), 5u);
  EXPECT_EQ(streamed, whole);
  EXPECT_GT(lastTotal, 0u);
  EXPECT_EQ(lastDone, lastTotal);
}

// What a CAD program would read as codes or escapes is written so that it
// draws the text as it is, and no value outgrows R12's 255 bytes: the title
// and a label alike.
TEST(SchemeDxf, WritesEveryTextSoThatCadDrawsItAsItIs) {
  for (const auto& c : testing::HostileDxfTexts()) {
    SchemeLayout layout;
    layout.labels = {{.text = c.text}};
    const Drawing drawing = Read(SchemeDxf(layout, c.text));
    ASSERT_EQ(drawing.entities.size(), 2u) << c.text;
    EXPECT_EQ(drawing.entities[0].Get(1), c.written) << "title " << c.text;
    EXPECT_EQ(drawing.entities[1].Get(1), c.written) << "label " << c.text;
  }
}

}  // namespace
}  // namespace gascalc
