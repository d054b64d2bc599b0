#include "SchemeDxf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Cp1251.h"
#include "HostileDxfTexts.h"
#include "SchemeLayout.h"
#include "SchemeSamples.h"
#include "TitleBlock.h"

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
  std::string Layer() const { return Get(8); }
};

// The file's shape: HEADER, TABLES, ENTITIES, each closed, then EOF and
// nothing after; the header's values; the entities in order.
struct Drawing {
  std::map<std::string, std::string> header;
  std::vector<Entity> entities;

  std::vector<const Entity*> On(const std::string& type, const std::string& layer) const {
    std::vector<const Entity*> found;
    for (const auto& entity : entities) {
      if (entity.type == type && entity.Layer() == layer) found.push_back(&entity);
    }
    return found;
  }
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

// A text value holds nothing a CAD program would read as a code: no
// backslash, no control character, a caret only as "^ ", no two percent
// signs in a row.
void ExpectNeutral(const std::string& value) {
  EXPECT_EQ(value.find('\\'), std::string::npos) << value;
  EXPECT_TRUE(std::none_of(value.begin(), value.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20;
  })) << value;
  for (std::size_t at = value.find('^'); at != std::string::npos; at = value.find('^', at + 1)) {
    EXPECT_TRUE(at + 1 < value.size() && value[at + 1] == ' ') << value;
  }
  EXPECT_EQ(value.find("%%"), std::string::npos) << value;
}

double Characters(std::string_view utf8) {
  return static_cast<double>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

const MeasureText kMeasure = testing::CodePointWidth;
const MeasureText kRoom = SchemeDxfRoom(kMeasure);

std::string SchemeLayerOf(SchemeMaterial material) {
  switch (material) {
    case SchemeMaterial::Polyethylene:
      return "GAS_PE";
    case SchemeMaterial::Steel:
      return "GAS_STEEL";
    case SchemeMaterial::UsedSteel:
      return "GAS_USED_STEEL";
    case SchemeMaterial::Other:
      break;
  }
  return "GAS_OTHER";
}

TEST(SchemeDxf, DrawsEveryItemOfTheLayoutOnItsLayer) {
  for (const int segments : {0, 1, 300}) {
    const SchemeInput input = testing::RandomScheme(segments + 5, segments, 2);
    const SchemeLayout layout = LayOutScheme(input, kRoom);
    const Drawing drawing = Read(SchemeDxf(layout, {.images = "Схема"}, kMeasure));
    EXPECT_EQ(drawing.header.at("$ACADVER"), "AC1009;");
    EXPECT_EQ(drawing.header.at("$DWGCODEPAGE"), "ANSI_1251;");

    std::map<std::pair<std::string, std::string>, std::size_t> counts;
    for (const auto& entity : drawing.entities) ++counts[{entity.type, entity.Layer()}];
    std::map<std::pair<std::string, std::string>, std::size_t> expected = {
        {{"CIRCLE", "NODES"}, layout.circles.size()}};
    for (const auto& line : layout.lines) {
      const std::string layer = SchemeLayerOf(line.material);
      ++expected[{"POLYLINE", layer}];
      ++expected[{"SEQEND", layer}];
      expected[{"VERTEX", layer}] += line.points.size();
    }
    for (const auto& label : layout.labels) {
      ++expected[{"TEXT", label.kind == SchemeLabelKind::NodeNumber     ? "NODE_NUMBERS"
                          : label.kind == SchemeLabelKind::NodePressure ? "PRESSURES"
                                                                        : "SEGMENT_LABELS"}];
    }
    for (const auto& [key, count] : expected) {
      EXPECT_EQ(counts[key], count) << key.first << " on " << key.second;
    }
    // The rest is the sheet's: the frame, the title block and the names.
    for (const auto& [key, count] : counts) {
      if (!expected.contains(key)) {
        EXPECT_TRUE(key.second == "FRAME" || key.second == "TITLE_BLOCK")
            << count << " " << key.first << " on " << key.second;
      }
    }
    for (const auto& entity : drawing.entities) {
      if (entity.type == "TEXT") ExpectNeutral(entity.Get(1));
    }
  }
}

// Millimetres, 3.5 to the em, y upwards, the layout's top left corner
// inside the frame's by the padding. A node's number stands in the middle
// of its box, in its circle; its pressure ends at its right edge, beside
// the circle; a segment's labels begin at their left edge, after its
// start; one over a line stands on its foot at the bottom of its box,
// one under it hangs from its capitals at its box's top, as the layout's
// face has them. Marked items red, a marked line wide; the rest by layer.
TEST(SchemeDxf, AnchorsEachTextOnTheSideOfWhatItNames) {
  SchemeLayout layout;
  layout.width = 20;
  layout.height = 10;
  layout.circles = {{{2, 3}, 0.8, false}, {{12, 3}, 0.8, true}};
  layout.lines = {{{{2, 3}, {2, 8}, {12, 8}}, true, SchemeMaterial::Polyethylene},
                  {{{2, 3}, {12, 3}}, false, SchemeMaterial::Steel}};
  using Kind = SchemeLabelKind;
  layout.labels = {
      {.text = "12", .left = 1.4, .top = 2.64, .width = 1.2, .height = 0.72, .baseline = 3.36},
      {.text = "0,28",
       .left = 0.2,
       .top = 3.15,
       .width = 1.5,
       .height = 1,
       .baseline = 3.95,
       .marked = true,
       .kind = Kind::NodePressure},
      {.text = "№1", .left = 2.6, .top = 6.85, .width = 2, .height = 1, .kind = Kind::SegmentAbove},
      {.text = "L=5",
       .left = 2.6,
       .top = 8.15,
       .width = 2,
       .height = 1,
       .kind = Kind::SegmentBelow},
  };
  for (auto& label : layout.labels) {
    if (label.kind != Kind::NodeNumber) label.baseline = label.top + 0.8;
  }
  const Drawing drawing = Read(SchemeDxf(layout, {}, kMeasure));
  // 20 by 10 em and the padding fit an upright A4.
  const SheetFrame frame = FrameOf({"А4", 210, 297});
  const double left = frame.left + kSchemeDxfPadding;
  const double top = frame.top - kSchemeDxfPadding;
  const auto x = [&](double em) { return left + 3.5 * em; };
  const auto y = [&](double em) { return top - 3.5 * em; };

  const auto circles = drawing.On("CIRCLE", "NODES");
  ASSERT_EQ(circles.size(), 2u);
  for (std::size_t c = 0; c < 2; ++c) {
    EXPECT_NEAR(circles[c]->Number(10), x(layout.circles[c].centre.x), 1e-9);
    EXPECT_NEAR(circles[c]->Number(20), y(layout.circles[c].centre.y), 1e-9);
    EXPECT_NEAR(circles[c]->Number(40), 2.8, 1e-9);
    EXPECT_EQ(circles[c]->Get(62), layout.circles[c].marked ? "1" : "");
  }
  struct Line {
    std::string layer;
    std::vector<SchemePoint> points;
    bool marked;
  };
  const Line lines[] = {{"GAS_PE", {{2, 3}, {2, 8}, {12, 8}}, true},
                        {"GAS_STEEL", {{2, 3}, {12, 3}}, false}};
  for (const Line& line : lines) {
    const auto polylines = drawing.On("POLYLINE", line.layer);
    const auto vertices = drawing.On("VERTEX", line.layer);
    ASSERT_EQ(polylines.size(), 1u) << line.layer;
    ASSERT_EQ(vertices.size(), line.points.size()) << line.layer;
    EXPECT_EQ(polylines[0]->Get(62), line.marked ? "1" : "") << line.layer;
    EXPECT_EQ(polylines[0]->Get(40), line.marked ? "0.5" : "") << line.layer;
    for (std::size_t p = 0; p < vertices.size(); ++p) {
      EXPECT_NEAR(vertices[p]->Number(10), x(line.points[p].x), 1e-9) << line.layer;
      EXPECT_NEAR(vertices[p]->Number(20), y(line.points[p].y), 1e-9) << line.layer;
    }
  }

  struct Anchor {
    const char* layer;
    const char* text;
    const char* across;  // group 72
    const char* upDown;  // group 73
    double x, y;         // em
    bool red;
  };
  const double capitals = 0.8 - 2.5 / 3.5;  // from the box's top, em
  const Anchor anchors[] = {
      {"NODE_NUMBERS", "12", "1", "2", 2, 3, false},
      {"PRESSURES", "0,28", "2", "3", 1.7, 3.15 + capitals, true},
      {"SEGMENT_LABELS",
       "\xB9"
       "1",
       "0", "1", 2.6, 7.85, false},
      {"SEGMENT_LABELS", "L=5", "0", "3", 2.6, 8.15 + capitals, false},
  };
  for (const Anchor& anchor : anchors) {
    const auto texts = drawing.On("TEXT", anchor.layer);
    const auto found = std::find_if(texts.begin(), texts.end(),
                                    [&](const Entity* e) { return e->Get(1) == anchor.text; });
    ASSERT_NE(found, texts.end()) << anchor.text;
    const Entity& text = **found;
    EXPECT_EQ(text.Get(72), anchor.across) << anchor.text;
    EXPECT_EQ(text.Get(73), anchor.upDown) << anchor.text;
    EXPECT_NEAR(text.Number(11), x(anchor.x), 1e-4) << anchor.text;
    EXPECT_NEAR(text.Number(21), y(anchor.y), 1e-4) << anchor.text;
    EXPECT_EQ(text.Number(40), 2.5) << anchor.text;
    EXPECT_EQ(text.Get(62), anchor.red ? "1" : "") << anchor.text;
  }
}

TEST(SchemeDxf, WritesTextsInWindows1251AndSubstitutesTheRest) {
  struct Case {
    std::string text;
    std::string written;
  };
  const Case cases[] = {
      {"нет давления", "\xED\xE5\xF2 \xE4\xE0\xE2\xEB\xE5\xED\xE8\xFF"},
      {"Q=12,5 м³/ч",
       "Q=12,5 \xEC"
       "3/\xF7"},
      {"Ø110×10,0", "d110x10,0"},
      {"сталь → ПЭ", "\xF1\xF2\xE0\xEB\xFC ? \xCF\xDD"},
      {"≤ ½ ≠", "<= 1/2 !="},
      {"№ 5…", "\xB9 5\x85"},
      {"a😀b", "a?b"},
      {"a\xFF"
       "b",
       "a?b"},
      {"две\r\nстроки\t", "\xE4\xE2\xE5  \xF1\xF2\xF0\xEE\xEA\xE8 "},
  };
  for (const auto& c : cases) {
    SchemeLayout layout;
    layout.labels = {{.text = c.text}};
    const Drawing drawing = Read(SchemeDxf(layout, {}, kMeasure));
    const auto labels = drawing.On("TEXT", "NODE_NUMBERS");
    ASSERT_EQ(labels.size(), 1u) << c.text;
    EXPECT_EQ(labels[0]->Get(1), c.written) << c.text;
    EXPECT_EQ(DecodeCp1251(c.written), SchemeDxfDrawnText(c.text)) << c.text;
  }
}

// The drawing written from the plan, in pieces as it is made, is the one
// written whole from the layout; the pieces stay small, and the progress
// runs on to its end.
TEST(SchemeDxf, StreamsTheSameDrawingInSmallPieces) {
  const SchemeInput input = testing::RandomScheme(7, 3000, 3);
  const TitleBlockTexts block = {.designation = "ГСН-1", .images = "Схема", .developer = "Иванов"};
  const std::string whole = SchemeDxf(LayOutScheme(input, kRoom), block, kMeasure);
  const SchemeLabelText texts = TextsOf(input);
  std::size_t lastDone = 0, lastTotal = 0;
  const SchemeProgress progress = [&](std::size_t done, std::size_t total) {
    EXPECT_GE(done, lastDone);
    EXPECT_LE(done, total);
    lastDone = done;
    lastTotal = total;
  };
  const SchemePlan plan = PlanScheme(ShapeOf(input), texts, kRoom);
  std::vector<std::string> pieces;
  WriteSchemeDxf(
      plan, texts, block, kMeasure, [&](std::string_view piece) { pieces.emplace_back(piece); },
      progress);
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
// draws the text as it is, and no value outgrows R12's 255 bytes: a label,
// the image's name over the scheme and the title block's cells alike.
TEST(SchemeDxf, WritesEveryTextSoThatCadDrawsItAsItIs) {
  for (const auto& c : testing::HostileDxfTexts()) {
    SchemeLayout layout;
    layout.labels = {{.text = c.text}};
    const TitleBlockTexts block = {.designation = c.text,
                                   .object = c.text,
                                   .images = c.text,
                                   .organisation = c.text,
                                   .developer = c.text,
                                   .developerDate = c.text};
    const Drawing drawing = Read(SchemeDxf(layout, block, kMeasure));
    const auto labels = drawing.On("TEXT", "NODE_NUMBERS");
    ASSERT_EQ(labels.size(), 1u) << c.text;
    EXPECT_EQ(labels[0]->Get(1), c.written) << "label " << c.text;
    const auto names = drawing.On("TEXT", "FRAME");
    EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                            [&](const Entity* e) { return e->Get(1) == c.written; }))
        << "the image's name " << c.text;
    for (const auto& entity : drawing.entities) {
      if (entity.type == "TEXT") ExpectNeutral(entity.Get(1));
    }
  }
}

// The title block's texts in their cells, with room for a face 1.3 times as
// wide as 0.7 of their height a character: on one line at the cell's height
// where it fits; where the cell takes more lines, broken at spaces and as
// small as 2.5 mm; then narrower; at last cut with "…". An empty text leaves
// its cell empty.
TEST(SchemeDxf, FitsTheTitleBlocksTextsToTheirCells) {
  struct Case {
    const char* name;
    TitleGraph graph;
    std::string text;
    std::size_t lines;
    double height;
    bool narrowed;
    bool cut;
  };
  const Case cases[] = {
      {"a designation", TitleGraph::Designation, "ГСН-12", 1, 5, false, false},
      {"an object over two lines", TitleGraph::Object,
       "Газоснабжение жилого квартала по улице Строителей", 2, 3.5, false, false},
      {"an organisation over three small, narrow lines", TitleGraph::Organisation,
       "Общество с ограниченной ответственностью «Газпроект»", 3, 2.5, true, false},
      {"a surname too long for its cell", TitleGraph::Developer, "Константинопольский-Задунайский",
       1, 2.5, true, true},
      {"a date in its narrow column", TitleGraph::DeveloperDate, "06.26", 1, 2.5, true, false},
      {"a stage", TitleGraph::Stage, "П", 1, 3.5, false, false},
      {"an empty field", TitleGraph::Checker, "", 0, 0, false, false},
  };
  const TitleBlockLayout& form = TitleBlockOf(TitleBlockForm::Drawing);
  TitleBlockTexts block;
  block.designation = cases[0].text;
  block.object = cases[1].text;
  block.organisation = cases[2].text;
  block.developer = cases[3].text;
  block.developerDate = cases[4].text;
  block.stage = cases[5].text;
  block.checker = cases[6].text;
  const Drawing drawing = Read(SchemeDxf(SchemeLayout{}, block, kMeasure));
  const SheetFrame frame = FrameOf({"А4", 210, 297});

  // Each text in the cell its alignment point is in, inside it at the
  // widest faces.
  std::map<TitleGraph, std::vector<const Entity*>> inCell;
  for (const Entity* text : drawing.On("TEXT", "TITLE_BLOCK")) {
    const double x = text->Number(11), y = text->Number(21);
    const double h = text->Number(40);
    const double factor = text->Get(41).empty() ? 1 : text->Number(41);
    const double width = 0.7 * 1.3 * h * factor * Characters(DecodeCp1251(text->Get(1)));
    const double x0 = text->Get(72) == "1" ? x - width / 2 : x;
    EXPECT_EQ(text->Get(73), "2") << text->Get(1);
    const TitleBlockCell* home = nullptr;
    for (const TitleBlockCell& cell : form.cells) {
      const double left = frame.right + cell.left, right = frame.right + cell.right;
      const double bottom = frame.bottom + cell.bottom, top = frame.bottom + cell.top;
      if (x < left || x > right || y < bottom || y > top) continue;
      home = &cell;
      EXPECT_GE(x0, left - 1e-9) << text->Get(1);
      EXPECT_LE(x0 + width, right + 1e-9) << text->Get(1);
      EXPECT_GE(y - 0.8 * h, bottom - 1e-9) << text->Get(1);
      EXPECT_LE(y + 0.7 * h, top + 1e-9) << text->Get(1);
    }
    ASSERT_NE(home, nullptr) << text->Get(1) << " in no cell";
    if (home->graph != TitleGraph::Caption) inCell[home->graph].push_back(text);
  }
  for (const Case& c : cases) {
    const auto& texts = inCell[c.graph];
    ASSERT_EQ(texts.size(), c.lines) << c.name;
    if (texts.empty()) continue;
    std::string joined;
    for (const Entity* text : texts) {  // written top to bottom
      EXPECT_EQ(text->Number(40), c.height) << c.name;
      EXPECT_EQ(!text->Get(41).empty() && text->Number(41) < 1, c.narrowed) << c.name;
      joined += (joined.empty() ? "" : " ") + DecodeCp1251(text->Get(1));
    }
    if (c.cut) {
      ASSERT_TRUE(joined.ends_with("…")) << c.name << ": " << joined;
      EXPECT_TRUE(c.text.starts_with(joined.substr(0, joined.size() - 3))) << c.name;
    } else {
      EXPECT_EQ(joined, c.text) << c.name;
    }
  }
}

}  // namespace
}  // namespace gascalc
