#include "SchemeDxf.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <type_traits>
#include <utility>

#include "Cp1251.h"
#include "Utf8.h"

namespace gascalc {
namespace {

constexpr char kStyle[] = "STANDARD";
constexpr char kNodes[] = "NODES";
constexpr char kSegments[] = "SEGMENTS";
constexpr char kLabels[] = "LABELS";
constexpr int kRed = 1;
constexpr int kWhite = 7;  // black on a light background
// The longest string value R12 takes, in bytes of the code page.
constexpr std::size_t kMaxTextBytes = 255;

// Group code and value pairs, appended to one string.
class DxfOut {
 public:
  explicit DxfOut(std::size_t expected) { out_.reserve(expected); }

  void Pair(int code, std::string_view value) {
    Code(code);
    out_ += value;
    out_ += "\r\n";
  }
  void Pair(int code, int value) {
    Code(code);
    Number(value);
  }
  void Pair(int code, double value) {
    Code(code);
    Number(std::round(value * 1e4) / 1e4 + 0.0);  // a hair below zero is no "-0.0000"
  }
  void Point(int code, double x, double y) {
    Pair(code, x);
    Pair(code + 10, y);
    Pair(code + 20, 0.0);
  }
  // A text value: what a CAD program draws from it is this very text.
  void Text(int code, std::string_view utf8) {
    Code(code);
    const std::size_t start = out_.size();
    std::size_t fits = start;  // the end of the last whole unit that leaves room for "…"
    for (std::size_t i = 0; i < utf8.size();) {
      auto [c, length] = DecodeUtf8At(utf8, i);
      if (length == 0) {  // a stray byte
        c = U'\uFFFD';
        length = 1;
      }
      const std::string_view character = utf8.substr(i, length);
      i += length;
      if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
        out_ += ' ';  // a line break or other control would end the value or draw nothing
      } else if (c == '%') {
        // "%%" starts a control code (%%d is a degree sign); "%%%" draws one
        // percent sign, and a last one of a run stays as it is.
        out_ += i < utf8.size() && utf8[i] == '%' ? "%%%" : "%";
      } else if (c == '\\') {
        Escape(c);  // else \U+0041 would draw "A"
      } else if (c == '^') {
        out_ += "^ ";  // a caret starts a control character, "^ " is the caret itself
      } else if (length == 1 && c < 0x80) {
        out_ += static_cast<char>(c);
      } else if (const auto lacking = AppendEncodedCp1251(out_, character)) {
        Escape(lacking->codePoint);
      }
      if (out_.size() - start < kMaxTextBytes) fits = out_.size();
    }
    if (out_.size() - start > kMaxTextBytes) {
      out_.resize(fits);
      out_ += '\x85';  // "…"
    }
    out_ += "\r\n";
  }

  std::string Take() { return std::move(out_); }

 private:
  // Right-aligned in three columns, as AutoCAD writes them.
  void Code(int code) {
    std::array<char, 8> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), code).ptr;
    const auto length = static_cast<std::size_t>(end - digits.data());
    if (length < 3) out_.append(3 - length, ' ');
    out_.append(digits.data(), length);
    out_ += "\r\n";
  }
  template <typename T>
  void Number(T value) {
    std::array<char, 64> digits{};
    char* end = digits.data();
    if constexpr (std::is_floating_point_v<T>) {
      // Fixed notation, which every reader takes; no zeros past the first decimal.
      end = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                          std::chars_format::fixed, 4)
                .ptr;
      while (end[-1] == '0' && end[-2] != '.') --end;
    } else {
      end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    }
    out_.append(digits.data(), end);
    out_ += "\r\n";
  }
  void Escape(char32_t c) {
    if (c > 0xFFFF) {
      c -= 0x10000;
      Escape(0xD800 + (c >> 10));
      Escape(0xDC00 + (c & 0x3FF));
      return;
    }
    std::array<char, 8> hex{};
    std::snprintf(hex.data(), hex.size(), "\\U+%04X", static_cast<unsigned>(c));
    out_ += hex.data();
  }

  std::string out_;
};

void Layer(DxfOut& dxf, const char* name) {
  dxf.Pair(0, "LAYER");
  dxf.Pair(2, name);
  dxf.Pair(70, 0);
  dxf.Pair(62, kWhite);
  dxf.Pair(6, "CONTINUOUS");
}

void Tables(DxfOut& dxf) {
  dxf.Pair(0, "SECTION");
  dxf.Pair(2, "TABLES");

  dxf.Pair(0, "TABLE");
  dxf.Pair(2, "LTYPE");
  dxf.Pair(70, 1);
  dxf.Pair(0, "LTYPE");
  dxf.Pair(2, "CONTINUOUS");
  dxf.Pair(70, 0);
  dxf.Pair(3, "Solid line");
  dxf.Pair(72, 65);
  dxf.Pair(73, 0);
  dxf.Pair(40, 0.0);
  dxf.Pair(0, "ENDTAB");

  // Names of A-Z, 0-9, $, - and _ only: all R12 allows.
  dxf.Pair(0, "TABLE");
  dxf.Pair(2, "LAYER");
  dxf.Pair(70, 4);
  Layer(dxf, "0");
  Layer(dxf, kNodes);
  Layer(dxf, kSegments);
  Layer(dxf, kLabels);
  dxf.Pair(0, "ENDTAB");

  // A TrueType face with Cyrillic, which every CAD program can find or
  // replace; the shape font txt has no Cyrillic in most of them.
  dxf.Pair(0, "TABLE");
  dxf.Pair(2, "STYLE");
  dxf.Pair(70, 1);
  dxf.Pair(0, "STYLE");
  dxf.Pair(2, kStyle);
  dxf.Pair(70, 0);
  dxf.Pair(40, 0.0);
  dxf.Pair(41, 1.0);
  dxf.Pair(50, 0.0);
  dxf.Pair(71, 0);
  dxf.Pair(42, kSchemeDxfLabelHeight);
  dxf.Pair(3, "arial.ttf");
  dxf.Pair(4, "");
  dxf.Pair(0, "ENDTAB");

  dxf.Pair(0, "ENDSEC");
}

void Colour(DxfOut& dxf, bool marked) {
  if (marked) dxf.Pair(62, kRed);
}

void Text(DxfOut& dxf, double x, double y, double height, std::string_view text, bool marked) {
  dxf.Pair(0, "TEXT");
  dxf.Pair(8, kLabels);
  Colour(dxf, marked);
  dxf.Point(10, x, y);
  dxf.Pair(40, height);
  dxf.Text(1, text);
  dxf.Pair(7, kStyle);
}

}  // namespace

std::string SchemeDxf(const SchemeLayout& layout, std::string_view title) {
  constexpr double kScale = kSchemeDxfMillimetresPerEm;
  const double top = layout.height * kScale;
  auto x = [&](double emX) { return emX * kScale; };
  auto y = [&](double emY) { return top - emY * kScale; };

  std::size_t expected = 2048 + title.size() + layout.circles.size() * 80;
  for (const auto& line : layout.lines) expected += 120 + line.points.size() * 70;
  for (const auto& label : layout.labels) expected += 110 + label.text.size();
  DxfOut dxf(expected);

  // The title's width is a guess, as no font is at hand; CAD programs find
  // the true extents when they zoom to them.
  const double titleBaseline = top + kSchemeDxfTitleHeight;
  const double titleWidth = static_cast<double>(title.size()) * kSchemeDxfTitleHeight;
  dxf.Pair(0, "SECTION");
  dxf.Pair(2, "HEADER");
  dxf.Pair(9, "$ACADVER");
  dxf.Pair(1, "AC1009");
  dxf.Pair(9, "$DWGCODEPAGE");
  dxf.Pair(3, "ANSI_1251");
  dxf.Pair(9, "$EXTMIN");
  dxf.Point(10, 0.0, 0.0);
  dxf.Pair(9, "$EXTMAX");
  dxf.Point(10, std::max(x(layout.width), titleWidth), titleBaseline + kSchemeDxfTitleHeight);
  dxf.Pair(0, "ENDSEC");

  Tables(dxf);

  dxf.Pair(0, "SECTION");
  dxf.Pair(2, "ENTITIES");
  Text(dxf, x(0.5), titleBaseline, kSchemeDxfTitleHeight, title, false);
  for (const auto& circle : layout.circles) {
    dxf.Pair(0, "CIRCLE");
    dxf.Pair(8, kNodes);
    Colour(dxf, circle.marked);
    dxf.Point(10, x(circle.centre.x), y(circle.centre.y));
    dxf.Pair(40, circle.radius * kScale);
  }
  for (const auto& line : layout.lines) {
    dxf.Pair(0, "POLYLINE");
    dxf.Pair(8, kSegments);
    Colour(dxf, line.marked);
    dxf.Pair(66, 1);  // vertices follow
    dxf.Point(10, 0.0, 0.0);
    dxf.Pair(70, 0);
    for (const auto& point : line.points) {
      dxf.Pair(0, "VERTEX");
      dxf.Pair(8, kSegments);
      Colour(dxf, line.marked);
      dxf.Point(10, x(point.x), y(point.y));
    }
    dxf.Pair(0, "SEQEND");
    dxf.Pair(8, kSegments);
  }
  for (const auto& label : layout.labels) {
    Text(dxf, x(label.left), y(label.baseline), kSchemeDxfLabelHeight, label.text, label.marked);
  }
  dxf.Pair(0, "ENDSEC");
  dxf.Pair(0, "EOF");
  return dxf.Take();
}

}  // namespace gascalc
