// Writes the DXF drawing of a random 2000-segment scheme of three trees with
// Cyrillic labels, the hostile texts below it and a title block of Cyrillic
// and hostile texts, and what a reader must find in it as JSON, for
// check-scheme-dxf.py:
//   write_sample_scheme_dxf OUT.dxf OUT.json
// The expectations come from the layout, the hostile texts' table and the
// title block's texts alone, not from the writer: positions in the layout's
// em, which the check turns into the sheet's millimetres.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "HostileDxfTexts.h"
#include "SchemeDxf.h"
#include "SchemeLayout.h"
#include "SchemeSamples.h"
#include "TitleBlock.h"
#include "TitleBlockCaptions.h"

namespace {

using gascalc::SchemeLabelKind;

std::string Json(double value) {
  char digits[64];
  return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

std::string Json(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Json(gascalc::SchemePoint point) {
  return "[" + Json(point.x) + ", " + Json(point.y) + "]";
}

const char* Json(bool value) {
  return value ? "true" : "false";
}

const char* Json(gascalc::SchemeMaterial material) {
  switch (material) {
    case gascalc::SchemeMaterial::Polyethylene:
      return "\"pe\"";
    case gascalc::SchemeMaterial::Steel:
      return "\"steel\"";
    case gascalc::SchemeMaterial::UsedSteel:
      return "\"used\"";
    case gascalc::SchemeMaterial::Other:
      break;
  }
  return "\"other\"";
}

const char* LayerOf(SchemeLabelKind kind) {
  switch (kind) {
    case SchemeLabelKind::NodeNumber:
      return "\"NODE_NUMBERS\"";
    case SchemeLabelKind::NodePressure:
      return "\"PRESSURES\"";
    case SchemeLabelKind::SegmentAbove:
    case SchemeLabelKind::SegmentBelow:
    case SchemeLabelKind::RunsOn:
      break;
  }
  return "\"SEGMENT_LABELS\"";
}

// What a CAD program draws of a text: the hostile ones as their table says,
// the substitutes of the characters Windows-1251 lacks.
std::string Visible(const std::string& text) {
  for (const auto& hostile : gascalc::testing::HostileDxfTexts()) {
    if (hostile.text == text) return hostile.visible;
  }
  std::string visible = text;
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"³", "3"}, {"×", "x"}, {"Ø", "d"}, {"→", "?"}}) {
    for (std::size_t at; (at = visible.find(from)) != std::string::npos;) {
      visible.replace(at, from.size(), to);
    }
  }
  return visible;
}

std::string Expectations(const gascalc::SchemeLayout& layout, const std::vector<std::string>& block,
                         std::string_view title) {
  std::string json = "{\n\"title\": " + Json(title) + ",\n\"block\": [";
  const char* comma = "\n";
  for (const auto& text : block) {
    json += comma + Json(text);
    comma = ",\n";
  }
  json += "],\n\"circles\": [";
  comma = "\n";
  for (const auto& circle : layout.circles) {
    json += comma;
    json += "{\"centre\": " + Json(circle.centre) + ", \"red\": " + Json(circle.marked) + "}";
    comma = ",\n";
  }
  json += "],\n\"segments\": [";
  comma = "\n";
  for (const auto& line : layout.lines) {
    json += comma;
    json += "{\"points\": [";
    const char* pointComma = "";
    for (const auto& point : line.points) {
      json += pointComma + Json(point);
      pointComma = ", ";
    }
    json += "], \"red\": " + std::string(Json(line.marked)) +
            ", \"material\": " + Json(line.material) + "}";
    comma = ",\n";
  }
  // The middle of a node's number's box, in its circle; for the others the
  // side of the box that faces what they name: a pressure's right edge, a
  // segment's label's left; the foot of a label over its line, the top of
  // one under it.
  json += "],\n\"labels\": [";
  comma = "\n";
  for (const auto& label : layout.labels) {
    const bool number = label.kind == SchemeLabelKind::NodeNumber;
    const bool over = label.kind == SchemeLabelKind::SegmentAbove;
    const gascalc::SchemePoint side =
        number ? gascalc::SchemePoint{label.left + label.width / 2, label.top + label.height / 2}
               : gascalc::SchemePoint{label.kind == SchemeLabelKind::NodePressure
                                          ? label.left + label.width
                                          : label.left,
                                      over ? label.top + label.height : label.top};
    json += comma;
    json += "{\"text\": " + Json(Visible(label.text)) + ", \"layer\": " + LayerOf(label.kind) +
            ", \"side\": " + Json(side) + ", \"over\": " + Json(over) +
            ", \"centred\": " + Json(number) + ", \"red\": " + Json(label.marked) + "}";
    comma = ",\n";
  }
  return json + "]\n}\n";
}

bool Write(const char* path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  out.close();
  if (!out) std::cerr << "cannot write " << path << "\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: write_sample_scheme_dxf OUT.dxf OUT.json\n";
    return 2;
  }
  const gascalc::MeasureText measure = gascalc::testing::CodePointWidth;
  const gascalc::MeasureText room = gascalc::SchemeDxfRoom(measure);
  const gascalc::SchemeInput input = gascalc::testing::RandomScheme(42, 2000, 3);
  gascalc::SchemeLayout layout = gascalc::LayOutScheme(input, room);
  // The hostile texts a line each under the scheme, on multiples of 0.05 em.
  for (const auto& hostile : gascalc::testing::HostileDxfTexts()) {
    const double top = layout.height;
    const double width = room(hostile.text);
    layout.labels.push_back({.text = hostile.text,
                             .left = 0.5,
                             .top = top,
                             .width = width,
                             .height = 1,
                             .baseline = top + 0.8,
                             .kind = SchemeLabelKind::SegmentBelow});
    layout.height += 1.5;
    layout.width = std::max(layout.width, width + 1);
  }
  // Texts that fit their cells on one line, the designation and the
  // organisation hostile; the building's name runs over its cell's lines.
  const gascalc::TitleBlockTexts block = {
      .designation = "ГСН-12/2026 %%d",
      .object = "Котельная ^J",
      .building = "Газоснабжение жилого квартала по улице Строителей, вторая очередь, участок 3",
      .images = "Расчетная схема газопровода",
      .stage = "П",
      .sheets = "1",
      .organisation = "АО «Газ%%c»",
      .developer = "Иванов",
      .checker = "Петров",
      .normControl = "Сидорова",
      .chiefEngineer = "Кузнецов",
      .developerDate = "06.26"};
  std::vector<std::string> expected(std::begin(gascalc::testing::kDrawingBlockCaptions),
                                    std::end(gascalc::testing::kDrawingBlockCaptions));
  expected.insert(expected.end(),
                  {"ГСН-12/2026 % %d", "Котельная ^J", "Расчетная схема", "газопровода", "П", "1",
                   "АО «Газ% %c»", "Иванов", "Петров", "Сидорова", "Кузнецов", "06.26"});
  return Write(argv[1], gascalc::SchemeDxf(layout, block, measure)) &&
                 Write(argv[2], Expectations(layout, expected, block.images))
             ? 0
             : 1;
}
