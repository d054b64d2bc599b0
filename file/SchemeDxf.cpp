#include "SchemeDxf.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <span>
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

// Group code and value pairs, handed on a piece at a time.
class DxfOut {
 public:
  explicit DxfOut(const DxfSink& sink) : sink_(sink) { out_.reserve(kPiece + 1024); }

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

  // Hands on what is left.
  void Finish() {
    if (!out_.empty()) sink_(out_);
    out_.clear();
  }

 private:
  static constexpr std::size_t kPiece = 64 * 1024;

  // Right-aligned in three columns, as AutoCAD writes them.
  void Code(int code) {
    if (out_.size() >= kPiece) Finish();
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

  const DxfSink& sink_;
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

// The drawing, from the header to EOF, in the order its items are given:
// the title, circles, lines, then labels.
class Drawing {
 public:
  Drawing(const DxfSink& sink, double width, double height, std::string_view title)
      : dxf_(sink), top_(height * kScale) {
    // The title's width is a guess, as no font is at hand; CAD programs find
    // the true extents when they zoom to them.
    const double titleBaseline = top_ + kSchemeDxfTitleHeight;
    const double titleWidth = static_cast<double>(title.size()) * kSchemeDxfTitleHeight;
    dxf_.Pair(0, "SECTION");
    dxf_.Pair(2, "HEADER");
    dxf_.Pair(9, "$ACADVER");
    dxf_.Pair(1, "AC1009");
    dxf_.Pair(9, "$DWGCODEPAGE");
    dxf_.Pair(3, "ANSI_1251");
    dxf_.Pair(9, "$EXTMIN");
    dxf_.Point(10, 0.0, 0.0);
    dxf_.Pair(9, "$EXTMAX");
    dxf_.Point(10, std::max(X(width), titleWidth), titleBaseline + kSchemeDxfTitleHeight);
    dxf_.Pair(0, "ENDSEC");

    Tables(dxf_);

    dxf_.Pair(0, "SECTION");
    dxf_.Pair(2, "ENTITIES");
    Text(dxf_, X(0.5), titleBaseline, kSchemeDxfTitleHeight, title, false);
  }

  void Circle(const SchemeLayout::Circle& circle) {
    dxf_.Pair(0, "CIRCLE");
    dxf_.Pair(8, kNodes);
    Colour(dxf_, circle.marked);
    dxf_.Point(10, X(circle.centre.x), Y(circle.centre.y));
    dxf_.Pair(40, circle.radius * kScale);
  }

  void Line(std::span<const SchemePoint> points, bool marked) {
    dxf_.Pair(0, "POLYLINE");
    dxf_.Pair(8, kSegments);
    Colour(dxf_, marked);
    dxf_.Pair(66, 1);  // vertices follow
    dxf_.Point(10, 0.0, 0.0);
    dxf_.Pair(70, 0);
    for (const auto& point : points) {
      dxf_.Pair(0, "VERTEX");
      dxf_.Pair(8, kSegments);
      Colour(dxf_, marked);
      dxf_.Point(10, X(point.x), Y(point.y));
    }
    dxf_.Pair(0, "SEQEND");
    dxf_.Pair(8, kSegments);
  }

  void Label(const SchemeLayout::Label& label, std::string_view text) {
    Text(dxf_, X(label.left), Y(label.baseline), kSchemeDxfLabelHeight, text, label.marked);
  }

  void Finish() {
    dxf_.Pair(0, "ENDSEC");
    dxf_.Pair(0, "EOF");
    dxf_.Finish();
  }

 private:
  static constexpr double kScale = kSchemeDxfMillimetresPerEm;
  double X(double emX) const { return emX * kScale; }
  double Y(double emY) const { return top_ - emY * kScale; }

  DxfOut dxf_;
  double top_;
};

constexpr SchemeLabelKind kNodeLabels[] = {SchemeLabelKind::NodeNumber,
                                           SchemeLabelKind::NodePressure};
constexpr SchemeLabelKind kSegmentLabels[] = {SchemeLabelKind::SegmentAbove,
                                              SchemeLabelKind::SegmentBelow};

}  // namespace

std::string SchemeDxf(const SchemeLayout& layout, std::string_view title) {
  std::string out;
  const DxfSink sink = [&](std::string_view piece) { out += piece; };
  Drawing drawing(sink, layout.width, layout.height, title);
  for (const auto& circle : layout.circles) drawing.Circle(circle);
  for (const auto& line : layout.lines) drawing.Line(line.points, line.marked);
  for (const auto& label : layout.labels) drawing.Label(label, label.text);
  drawing.Finish();
  return out;
}

void WriteSchemeDxf(const SchemePlan& plan, const SchemeLabelText& texts, std::string_view title,
                    const DxfSink& sink, const SchemeProgress& progress) {
  const int nodes = plan.NodeCount();
  const int segments = plan.SegmentCount();
  const std::size_t total = 2 * (static_cast<std::size_t>(nodes) + segments);
  std::size_t done = 0;
  const auto tell = [&] {
    constexpr std::size_t kProgressStep = 4096;
    if (progress && ++done % kProgressStep == 0) progress(done, total);
  };

  Drawing drawing(sink, plan.Width(), plan.Height(), title);
  for (int n = 0; n < nodes; ++n) {
    drawing.Circle(plan.Circle(n));
    tell();
  }
  for (int s = 0; s < segments; ++s) {
    std::array<SchemePoint, 3> points;
    const int count = plan.LinePoints(s, points);
    drawing.Line(std::span(points).first(static_cast<std::size_t>(count)), plan.LineMarked(s));
    tell();
  }
  std::string text;
  const auto label = [&](SchemeLabelKind kind, int owner) {
    const auto placed = plan.Label(kind, owner);
    if (!placed) return;
    text.clear();
    texts(kind, owner, text);
    FitLabelTextInPlace(text);
    drawing.Label(*placed, text);
  };
  for (int n = 0; n < nodes; ++n) {
    for (const auto kind : kNodeLabels) label(kind, n);
    tell();
  }
  for (int s = 0; s < segments; ++s) {
    for (const auto kind : kSegmentLabels) label(kind, s);
    tell();
  }
  drawing.Finish();
  if (progress) progress(total, total);
}

}  // namespace gascalc
