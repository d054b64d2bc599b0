// Writes the DXF drawing of a random 300-segment scheme with Cyrillic labels,
// and the hostile texts below it, and what a reader must find in it as JSON,
// for check-scheme-dxf.py:
//   write_sample_scheme_dxf OUT.dxf OUT.json
// The expectations come from the layout, the drawing's scale and the
// hostile texts' table alone, not from the writer.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "HostileDxfTexts.h"
#include "SchemeDxf.h"
#include "SchemeLayout.h"
#include "SchemeSamples.h"

namespace {

using gascalc::kSchemeDxfMillimetresPerEm;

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

std::string Json(gascalc::SchemePoint point, double height) {
  return "[" + Json(point.x * kSchemeDxfMillimetresPerEm) + ", " +
         Json((height - point.y) * kSchemeDxfMillimetresPerEm) + "]";
}

const char* Json(bool value) {
  return value ? "true" : "false";
}

// What a CAD program draws of a label: the text itself, but for the hostile ones.
std::string Visible(const std::string& text) {
  for (const auto& hostile : gascalc::testing::HostileDxfTexts()) {
    if (hostile.text == text) return hostile.visible;
  }
  return text;
}

std::string Expectations(const gascalc::SchemeLayout& layout, std::string_view title) {
  const double h = layout.height;
  std::string json = "{\n\"title\": " + Json(Visible(std::string(title))) + ",\n\"circles\": [";
  const char* comma = "\n";
  for (const auto& circle : layout.circles) {
    json += comma;
    json += "{\"centre\": " + Json(circle.centre, h) + ", \"red\": " + Json(circle.marked) + "}";
    comma = ",\n";
  }
  json += "],\n\"segments\": [";
  comma = "\n";
  for (const auto& line : layout.lines) {
    json += comma;
    json += "{\"points\": [";
    const char* pointComma = "";
    for (const auto& point : line.points) {
      json += pointComma + Json(point, h);
      pointComma = ", ";
    }
    json += "], \"red\": " + std::string(Json(line.marked)) + "}";
    comma = ",\n";
  }
  json += "],\n\"labels\": [";
  comma = "\n";
  for (const auto& label : layout.labels) {
    json += comma;
    json += "{\"text\": " + Json(Visible(label.text)) +
            ", \"at\": " + Json(gascalc::SchemePoint{label.left, label.baseline}, h) +
            ", \"red\": " + Json(label.marked) + "}";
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
  const gascalc::SchemeInput input = gascalc::testing::RandomScheme(42, 300, 2);
  gascalc::SchemeLayout layout = gascalc::LayOutScheme(input, gascalc::testing::CodePointWidth);
  // The hostile texts a line each under the scheme, on multiples of 0.05 em.
  for (const auto& hostile : gascalc::testing::HostileDxfTexts()) {
    const double top = layout.height;
    layout.labels.push_back({.text = hostile.text, .left = 0.5, .top = top, .baseline = top + 0.8});
    layout.height += 1.5;
  }
  const std::string title = "Расчётная схема газопровода «Тестовая» %%d \\U+0041";
  return Write(argv[1], gascalc::SchemeDxf(layout, title)) &&
                 Write(argv[2], Expectations(layout, title))
             ? 0
             : 1;
}
