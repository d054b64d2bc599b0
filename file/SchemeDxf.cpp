#include "SchemeDxf.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "Cp1251.h"
#include "Cp1251Substitutes.h"
#include "Utf8.h"

namespace gascalc {
namespace {

constexpr char kStyle[] = "STANDARD";
constexpr int kRed = 1;
constexpr int kWhite = 7;  // black on a light background
// The longest string value R12 takes, in bytes of the code page.
constexpr std::size_t kMaxTextBytes = 255;

// How much wider than ours a CAD program's face may draw a text, and the
// least it gives a character, em.
constexpr double kCadWidth = 1.3;
constexpr double kLeastEmPerCharacter = 0.5;
// A capital's height in em of the face the labels are measured in.
constexpr double kCapPerEm = kSchemeDxfLabelHeight / kSchemeDxfMillimetresPerEm;
// ГОСТ 2.303's solid main line, as wide as the plot draws it, mm.
constexpr double kMainLine = 0.5;

// Line types: dash lengths in millimetres of the sheet, a gap negative, a
// dot zero (ГОСТ 2.303's dashes of 2 to 8 mm, dash-dot strokes of 5 to 30).
struct LineTypeSpec {
  const char* name;
  const char* description;
  std::array<double, 6> pattern;
  int elements;
};
constexpr LineTypeSpec kLineTypes[] = {
    {"CONTINUOUS", "Solid line", {}, 0},
    {"DASHED", "Dashed __ __ __", {6, -2}, 2},
    {"DASHDOT", "Dash dot __ . __ .", {12, -2, 0, -2}, 4},
    {"DIVIDE", "Divide __ . . __ . .", {12, -2, 0, -2, 0, -2}, 6},
};

// The layers, each with its colour (AutoCAD's index) and line type. Names
// of A-Z, 0-9, $, - and _ only: all R12 allows.
enum class Layer {
  Zero,
  Polyethylene,
  Steel,
  UsedSteel,
  OtherPipe,
  Nodes,
  NodeNumbers,
  Pressures,
  SegmentLabels,
  Frame,
  TitleBlock,
};
struct LayerSpec {
  const char* name;
  int colour;
  const char* lineType;
};
constexpr LayerSpec kLayers[] = {
    {"0", kWhite, "CONTINUOUS"},
    {"GAS_PE", 30, "DASHED"},
    {"GAS_STEEL", 5, "CONTINUOUS"},
    {"GAS_USED_STEEL", 6, "DASHDOT"},
    {"GAS_OTHER", 8, "DIVIDE"},
    {"NODES", kWhite, "CONTINUOUS"},
    {"NODE_NUMBERS", 94, "CONTINUOUS"},
    {"PRESSURES", 154, "CONTINUOUS"},
    {"SEGMENT_LABELS", 250, "CONTINUOUS"},
    {"FRAME", kWhite, "CONTINUOUS"},
    {"TITLE_BLOCK", kWhite, "CONTINUOUS"},
};

const char* LayerName(Layer layer) {
  return kLayers[static_cast<int>(layer)].name;
}

Layer PipeLayer(SchemeMaterial material) {
  switch (material) {
    case SchemeMaterial::Polyethylene:
      return Layer::Polyethylene;
    case SchemeMaterial::Steel:
      return Layer::Steel;
    case SchemeMaterial::UsedSteel:
      return Layer::UsedSteel;
    case SchemeMaterial::Other:
      break;
  }
  return Layer::OtherPipe;
}

Layer LabelLayer(SchemeLabelKind kind) {
  switch (kind) {
    case SchemeLabelKind::NodeNumber:
      return Layer::NodeNumbers;
    case SchemeLabelKind::NodePressure:
      return Layer::Pressures;
    case SchemeLabelKind::SegmentAbove:
    case SchemeLabelKind::SegmentBelow:
    case SchemeLabelKind::RunsOn:
      break;
  }
  return Layer::SegmentLabels;
}

std::size_t CodePoints(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Appends what a CAD program is to draw of a text: see SchemeDxfDrawnText.
// Every form chosen is drawn the same by every reader: none is a code.
void AppendDrawn(std::string& out, std::string_view utf8) {
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size();) {
    auto [c, length] = DecodeUtf8At(utf8, i);
    if (length == 0) {  // a stray byte
      c = U'\uFFFD';
      length = 1;
    }
    const std::string_view character = utf8.substr(i, length);
    i += length;
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
      out += ' ';  // a line break or other control would end the value or draw nothing
    } else if (c == '\\') {
      out += '/';  // \U+, \M+, \P and the like are codes
    } else if (c == '%' && i < utf8.size() && utf8[i] == '%') {
      out += "% ";  // %%d is a degree sign, %%c a diameter
    } else if (c == '^') {
      out += "^ ";  // ^J is a line break; "^ " is the caret itself
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      bytes.clear();
      if (AppendEncodedCp1251(bytes, character)) {
        out += Cp1251SubstituteFor(c);
      } else {
        out += character;
      }
    }
  }
}

// The room a text as the drawing writes it takes, em: see SchemeDxfRoom.
double RoomOfDrawn(const MeasureText& measure, std::string_view drawn) {
  const double least = kLeastEmPerCharacter * static_cast<double>(CodePoints(drawn));
  return kCadWidth * std::max(measure(drawn), least);
}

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
  // A text value: what a CAD program draws from it is SchemeDxfDrawnText(utf8).
  void Text(int code, std::string_view utf8) {
    drawn_.clear();
    AppendDrawn(drawn_, utf8);
    Code(code);
    const std::string_view drawn = drawn_;
    const std::size_t start = out_.size();
    std::size_t fits = start;  // the end of the last whole unit that leaves room for "…"
    for (std::size_t i = 0; i < drawn.size();) {
      std::size_t length = std::max<std::size_t>(1, DecodeUtf8At(drawn, i).length);
      if (drawn[i] == '^') length = 2;  // the caret and its space, which a cut never parts
      const std::string_view character = drawn.substr(i, length);
      i += length;
      if (static_cast<unsigned char>(character[0]) < 0x80) {
        out_ += character;
      } else if (AppendEncodedCp1251(out_, character)) {
        out_ += '?';  // not so: the drawn text holds nothing the code page lacks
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

  const DxfSink& sink_;
  std::string out_;
  std::string drawn_;
};

void Tables(DxfOut& dxf) {
  dxf.Pair(0, "SECTION");
  dxf.Pair(2, "TABLES");

  dxf.Pair(0, "TABLE");
  dxf.Pair(2, "LTYPE");
  dxf.Pair(70, static_cast<int>(std::size(kLineTypes)));
  for (const LineTypeSpec& type : kLineTypes) {
    dxf.Pair(0, "LTYPE");
    dxf.Pair(2, type.name);
    dxf.Pair(70, 0);
    dxf.Pair(3, type.description);
    dxf.Pair(72, 65);  // 'A', the only alignment
    dxf.Pair(73, type.elements);
    double length = 0;
    for (int e = 0; e < type.elements; ++e) length += std::abs(type.pattern[e]);
    dxf.Pair(40, length);
    for (int e = 0; e < type.elements; ++e) dxf.Pair(49, type.pattern[e]);
  }
  dxf.Pair(0, "ENDTAB");

  dxf.Pair(0, "TABLE");
  dxf.Pair(2, "LAYER");
  dxf.Pair(70, static_cast<int>(std::size(kLayers)));
  for (const LayerSpec& layer : kLayers) {
    dxf.Pair(0, "LAYER");
    dxf.Pair(2, layer.name);
    dxf.Pair(70, 0);
    dxf.Pair(62, layer.colour);
    dxf.Pair(6, layer.lineType);
  }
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

// TEXT's justification: group 72 across, 73 up and down.
enum Across { kLeft = 0, kCentre = 1, kRight = 2 };
enum UpDown { kBaseline = 0, kFoot = 1, kMiddle = 2, kCapitals = 3 };

struct Placed {
  double x = 0, y = 0;  // the alignment point
  Across across = kLeft;
  UpDown upDown = kFoot;
  // Where the text starts on its baseline in a face as wide as the one it
  // was measured in, for a reader that took no alignment point.
  double startX = 0, startY = 0;
  double height = kSchemeDxfLabelHeight;
  double widthFactor = 1;
};

void Text(DxfOut& dxf, Layer layer, const Placed& at, std::string_view text, bool marked) {
  dxf.Pair(0, "TEXT");
  dxf.Pair(8, LayerName(layer));
  Colour(dxf, marked);
  dxf.Point(10, at.startX, at.startY);
  dxf.Pair(40, at.height);
  dxf.Text(1, text);
  if (at.widthFactor != 1) dxf.Pair(41, at.widthFactor);
  dxf.Pair(7, kStyle);
  dxf.Pair(72, static_cast<int>(at.across));
  dxf.Point(11, at.x, at.y);
  dxf.Pair(73, static_cast<int>(at.upDown));
}

// A polyline of constant width; 128 runs the line type's pattern on over
// the vertices, so that a bend does not start a dash anew.
void Polyline(DxfOut& dxf, Layer layer, std::span<const SchemePoint> points, bool closed,
              double width, bool marked) {
  dxf.Pair(0, "POLYLINE");
  dxf.Pair(8, LayerName(layer));
  Colour(dxf, marked);
  dxf.Pair(66, 1);  // vertices follow
  dxf.Point(10, 0.0, 0.0);
  dxf.Pair(70, 128 | (closed ? 1 : 0));
  if (width > 0) {
    dxf.Pair(40, width);
    dxf.Pair(41, width);
  }
  for (const auto& point : points) {
    dxf.Pair(0, "VERTEX");
    dxf.Pair(8, LayerName(layer));
    Colour(dxf, marked);
    dxf.Point(10, point.x, point.y);
  }
  dxf.Pair(0, "SEQEND");
  dxf.Pair(8, LayerName(layer));
}

// A cell's text laid out: its lines, the height of their capitals and how
// much narrower than the face they are drawn.
struct FittedText {
  std::vector<std::string> lines;
  double height = 0;
  double widthFactor = 1;
};

// Fits the texts of the title block to their cells, leaving room for a
// face 1.3 times as wide as ours: at the cell's height or a smaller one of
// ГОСТ 2.304 down to 2.5 mm, on as many lines as the cell takes, then
// narrower, down to 0.4 of the width, and at last cut with "…".
class CellFitter {
 public:
  explicit CellFitter(const MeasureText& measure) : measure_(measure) {}

  FittedText Fit(std::string text, const TitleBlockCell& cell) const {
    // No cell holds more characters than this even at its narrowest; past
    // them a text is cut, and its length costs nothing.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++characters > kMostCharacters) {
        text.resize(i);
        break;
      }
    }
    const double across = cell.right - cell.left - 2 * kPad;
    double height = 0;
    std::size_t most = 0;
    for (const double size : kSizes) {
      if (size > cell.textHeight + 1e-9) continue;
      height = size;
      most = cell.lines ? LinesThatFit(cell, size) : 1;
      if (most == 0) continue;
      if (auto lines = Wrap(text, across / Millimetres(1, size), most)) {
        return {std::move(*lines), size, 1};
      }
    }
    most = std::max<std::size_t>(most, 1);
    for (double factor = 0.95; factor > kLeastWidthFactor - 1e-9; factor -= 0.05) {
      if (auto lines = Wrap(text, across / Millimetres(factor, height), most)) {
        return {std::move(*lines), height, factor};
      }
    }
    const double room = across / Millimetres(kLeastWidthFactor, height);
    std::vector<std::string> lines = *Wrap(text, room, text.size() + 1);
    std::string last;
    for (std::size_t l = most - 1; l < lines.size(); ++l)
      last += (last.empty() ? "" : " ") + lines[l];
    lines.resize(most);
    lines.back() = Cut(last, room);
    return {std::move(lines), height, kLeastWidthFactor};
  }

  // The largest distance of a line's ink from the middle of its cell, mm.
  static double HalfExtent(std::size_t lines, double height) {
    return static_cast<double>(lines - 1) * kPitch * height / 2 + kBelowMiddle * height;
  }
  static constexpr double kPad = 0.5;    // between a text and its cell's lines across, mm
  static constexpr double kPitch = 1.7;  // baselines apart, in capital heights (ГОСТ 2.304)
  static constexpr double kBelowMiddle = 0.8;  // the middle of the capitals to a descender's foot

 private:
  static constexpr double kSizes[] = {7, 5, 3.5, 2.5};
  static constexpr double kLeastWidthFactor = 0.4;
  static constexpr std::size_t kMostCharacters = 512;

  static std::size_t LinesThatFit(const TitleBlockCell& cell, double height) {
    std::size_t lines = 0;
    while (HalfExtent(lines + 1, height) <= (cell.top - cell.bottom) / 2 + 1e-9) ++lines;
    return lines;
  }
  // The width of `em` of room with capitals `height` high, mm.
  static double Millimetres(double em, double height) { return em * height / kCapPerEm; }

  // A text's room as the drawing writes it, whose spaces are not all the
  // text's: the lines are broken at the text's own.
  double Room(std::string_view text) const {
    return RoomOfDrawn(measure_, SchemeDxfDrawnText(text));
  }

  // The text in lines of at most `room` em, broken at spaces, a word too
  // long for a line at a character; nothing when it takes more than `most`.
  std::optional<std::vector<std::string>> Wrap(std::string_view text, double room,
                                               std::size_t most) const {
    std::vector<std::string> lines;
    if (Room(text) <= room) {
      lines.emplace_back(text);
      return lines;
    }
    std::string line;
    const auto push = [&] {
      if (!line.empty()) lines.push_back(std::move(line));
      line.clear();
    };
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t space = std::min(text.find(' ', at), text.size());
      std::string_view word = text.substr(at, space - at);
      at = space + 1;
      if (word.empty()) continue;
      if (!line.empty() && Room(line + ' ' + std::string(word)) <= room) {
        line += ' ';
        line += word;
        continue;
      }
      push();
      while (Room(word) > room) {
        std::size_t cut = 0;  // the most whole characters that fit, one at least
        for (std::size_t end = 0; end < word.size();) {
          end += std::max<std::size_t>(1, DecodeUtf8At(word, end).length);
          if (cut > 0 && Room(word.substr(0, end)) > room) break;
          cut = end;
        }
        lines.emplace_back(word.substr(0, cut));
        word.remove_prefix(cut);
      }
      line = word;
    }
    push();
    if (lines.size() > most) return std::nullopt;
    return lines;
  }

  // The text cut at a whole character so that it and "…" take `room`.
  std::string Cut(std::string text, double room) const {
    if (Room(text) <= room) return text;
    while (!text.empty() && Room(text + "…") > room) {
      std::size_t end = text.size() - 1;
      while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
      text.resize(end);
    }
    return text + "…";
  }

  const MeasureText& measure_;
};

// The drawing, from the header to EOF: the sheet with its frame, title
// block and the image's name, then the scheme's items in the order they
// are given: circles, lines, then labels.
class Drawing {
 public:
  Drawing(const DxfSink& sink, double width, double height, const TitleBlockTexts& block,
          const MeasureText& measure)
      : dxf_(sink), measure_(measure) {
    const TitleBlockLayout& form = TitleBlockOf(TitleBlockForm::Drawing);
    const std::string_view title = block.images;
    const double titleWidth =
        RoomOfDrawn(measure_, SchemeDxfDrawnText(title)) * kSchemeDxfTitleHeight / kCapPerEm;
    const double titleBand = title.empty() ? 0 : kTitleGap + kInk * kSchemeDxfTitleHeight;
    const double contentWidth = std::max(width * kScale, titleWidth);
    const double contentHeight = height * kScale + titleBand;
    sheet_ =
        SheetFor(contentWidth + 2 * kSchemeDxfPadding, contentHeight + 2 * kSchemeDxfPadding, form);
    const SheetFrame frame = FrameOf(sheet_);
    left_ = frame.left + kSchemeDxfPadding;
    top_ = frame.top - kSchemeDxfPadding - titleBand;

    dxf_.Pair(0, "SECTION");
    dxf_.Pair(2, "HEADER");
    dxf_.Pair(9, "$ACADVER");
    dxf_.Pair(1, "AC1009");
    dxf_.Pair(9, "$DWGCODEPAGE");
    dxf_.Pair(3, "ANSI_1251");
    dxf_.Pair(9, "$INSBASE");
    dxf_.Point(10, 0.0, 0.0);
    for (const char* corner : {"$EXTMIN", "$LIMMIN"}) {
      dxf_.Pair(9, corner);
      dxf_.Point(10, 0.0, 0.0);
    }
    for (const char* corner : {"$EXTMAX", "$LIMMAX"}) {
      dxf_.Pair(9, corner);
      dxf_.Point(10, sheet_.width, sheet_.height);
    }
    dxf_.Pair(9, "$LTSCALE");
    dxf_.Pair(40, 1.0);
    dxf_.Pair(0, "ENDSEC");

    Tables(dxf_);

    dxf_.Pair(0, "SECTION");
    dxf_.Pair(2, "ENTITIES");
    Sheet(frame, form, block);
    if (!title.empty()) {
      const double foot = top_ + kTitleGap;
      Text(dxf_, Layer::Frame,
           {.x = left_,
            .y = foot,
            .across = kLeft,
            .upDown = kFoot,
            .startX = left_,
            .startY = foot + kDescent * kSchemeDxfTitleHeight,
            .height = kSchemeDxfTitleHeight},
           title, false);
    }
  }

  void Circle(const SchemeLayout::Circle& circle) {
    dxf_.Pair(0, "CIRCLE");
    dxf_.Pair(8, LayerName(Layer::Nodes));
    Colour(dxf_, circle.marked);
    dxf_.Point(10, X(circle.centre.x), Y(circle.centre.y));
    dxf_.Pair(40, circle.radius * kScale);
  }

  void Line(std::span<const SchemePoint> points, bool marked, SchemeMaterial material) {
    std::array<SchemePoint, 3> few;
    std::vector<SchemePoint> more;
    SchemePoint* at = few.data();
    if (points.size() > few.size()) {
      more.resize(points.size());
      at = more.data();
    }
    for (std::size_t p = 0; p < points.size(); ++p) at[p] = {X(points[p].x), Y(points[p].y)};
    Polyline(dxf_, PipeLayer(material), std::span<const SchemePoint>(at, points.size()), false,
             marked ? kSchemeDxfMarkedWidth : 0, marked);
  }

  // A node's number stands in the middle of its circle, a wider face
  // widening it both ways inside the room the circle keeps for it. A node's
  // pressure ends at the gap before its circle, a segment's labels start
  // after its start node's; the one over its line stands on its foot there,
  // the one under it hangs from its capitals.
  void Label(const SchemeLayout::Label& label, std::string_view text) {
    if (label.kind == SchemeLabelKind::NodeNumber) {
      Text(dxf_, LabelLayer(label.kind),
           {.x = X(label.left + label.width / 2),
            .y = Y(label.top + label.height / 2),
            .across = kCentre,
            .upDown = kMiddle,
            .startX = X(label.left),
            .startY = Y(label.baseline)},
           text, label.marked);
      return;
    }
    const bool ofNode =
        label.kind == SchemeLabelKind::NodeNumber || label.kind == SchemeLabelKind::NodePressure;
    const bool over =
        label.kind == SchemeLabelKind::NodeNumber || label.kind == SchemeLabelKind::SegmentAbove;
    const double x = ofNode ? label.left + label.width : label.left;
    const double y = over ? label.top + label.height : label.baseline - kCapPerEm;
    Text(dxf_, LabelLayer(label.kind),
         {.x = X(x),
          .y = Y(y),
          .across = ofNode ? kRight : kLeft,
          .upDown = over ? kFoot : kCapitals,
          .startX = X(label.left),
          .startY = Y(label.baseline)},
         text, label.marked);
  }

  void Finish() {
    dxf_.Pair(0, "ENDSEC");
    dxf_.Pair(0, "EOF");
    dxf_.Finish();
  }

 private:
  static constexpr double kScale = kSchemeDxfMillimetresPerEm;
  // A text's ink over its capitals' height: descenders under them, accents
  // over them; and the descenders alone.
  static constexpr double kInk = 1.5;
  static constexpr double kDescent = 0.3;
  static constexpr double kTitleGap = 2;  // between the image's name and the scheme, mm

  double X(double emX) const { return left_ + emX * kScale; }
  double Y(double emY) const { return top_ - emY * kScale; }

  // The sheet's edge, the frame, the title block in its bottom right
  // corner with its texts fitted to their cells, and the format's name
  // under the frame's bottom right corner.
  void Sheet(const SheetFrame& frame, const TitleBlockLayout& form, const TitleBlockTexts& texts) {
    const std::array<SchemePoint, 4> edge = {
        SchemePoint{0, 0}, {sheet_.width, 0}, {sheet_.width, sheet_.height}, {0, sheet_.height}};
    Polyline(dxf_, Layer::Frame, edge, true, 0, false);
    const std::array<SchemePoint, 4> lines = {SchemePoint{frame.left, frame.bottom},
                                              {frame.right, frame.bottom},
                                              {frame.right, frame.top},
                                              {frame.left, frame.top}};
    Polyline(dxf_, Layer::Frame, lines, true, kMainLine, false);

    const double x0 = frame.right;
    const double y0 = frame.bottom;
    for (const TitleBlockLine& line : form.lines) {
      if (line.thick) {
        const std::array<SchemePoint, 2> ends = {SchemePoint{x0 + line.x0, y0 + line.y0},
                                                 {x0 + line.x1, y0 + line.y1}};
        Polyline(dxf_, Layer::TitleBlock, ends, false, kMainLine, false);
      } else {
        dxf_.Pair(0, "LINE");
        dxf_.Pair(8, LayerName(Layer::TitleBlock));
        dxf_.Point(10, x0 + line.x0, y0 + line.y0);
        dxf_.Point(11, x0 + line.x1, y0 + line.y1);
      }
    }
    const CellFitter fitter(measure_);
    for (const TitleBlockCell& cell : form.cells) {
      const std::string_view text = texts.Of(cell);
      if (SchemeDxfDrawnText(text).find_first_not_of(' ') == std::string::npos) continue;
      const FittedText fitted = fitter.Fit(std::string(text), cell);
      const double x =
          x0 + (cell.centred ? (cell.left + cell.right) / 2 : cell.left + CellFitter::kPad);
      const double pitch = CellFitter::kPitch * fitted.height;
      double y = y0 + (cell.bottom + cell.top) / 2 +
                 static_cast<double>(fitted.lines.size() - 1) * pitch / 2;
      for (const std::string& line : fitted.lines) {
        Text(dxf_, Layer::TitleBlock,
             {.x = x,
              .y = y,
              .across = cell.centred ? kCentre : kLeft,
              .upDown = kMiddle,
              .startX = x0 + cell.left + CellFitter::kPad,
              .startY = y - fitted.height / 2,
              .height = fitted.height,
              .widthFactor = fitted.widthFactor},
             line, false);
        y -= pitch;
      }
    }

    const std::string format =
        "Формат " + (sheet_.name.empty()
                         ? std::to_string(static_cast<long long>(sheet_.width)) + "x" +
                               std::to_string(static_cast<long long>(sheet_.height))
                         : sheet_.name);
    const double middle = frame.bottom / 2;
    Text(dxf_, Layer::Frame,
         {.x = frame.right,
          .y = middle,
          .across = kRight,
          .upDown = kMiddle,
          .startX = frame.right - RoomOfDrawn(measure_, SchemeDxfDrawnText(format)) *
                                      kSchemeDxfLabelHeight / kCapPerEm,
          .startY = middle - kSchemeDxfLabelHeight / 2},
         format, false);
  }

  DxfOut dxf_;
  const MeasureText& measure_;
  SheetFormat sheet_;
  double left_ = 0;
  double top_ = 0;
};

constexpr SchemeLabelKind kNodeLabels[] = {SchemeLabelKind::NodeNumber,
                                           SchemeLabelKind::NodePressure};
constexpr SchemeLabelKind kSegmentLabels[] = {SchemeLabelKind::SegmentAbove,
                                              SchemeLabelKind::SegmentBelow};

}  // namespace

std::string SchemeDxfDrawnText(std::string_view utf8) {
  std::string drawn;
  AppendDrawn(drawn, utf8);
  return drawn;
}

MeasureText SchemeDxfRoom(MeasureText measure) {
  return [measure = std::move(measure), drawn = std::string()](std::string_view text) mutable {
    drawn.clear();
    AppendDrawn(drawn, text);
    return RoomOfDrawn(measure, drawn);
  };
}

std::string SchemeDxf(const SchemeLayout& layout, const TitleBlockTexts& block,
                      const MeasureText& measure) {
  std::string out;
  const DxfSink sink = [&](std::string_view piece) { out += piece; };
  Drawing drawing(sink, layout.width, layout.height, block, measure);
  for (const auto& circle : layout.circles) drawing.Circle(circle);
  for (const auto& line : layout.lines) drawing.Line(line.points, line.marked, line.material);
  for (const auto& label : layout.labels) drawing.Label(label, label.text);
  drawing.Finish();
  return out;
}

void WriteSchemeDxf(const SchemePlan& plan, const SchemeLabelText& texts,
                    const TitleBlockTexts& block, const MeasureText& measure, const DxfSink& sink,
                    const SchemeProgress& progress) {
  const int nodes = plan.NodeCount();
  const int segments = plan.SegmentCount();
  const std::size_t total = 2 * (static_cast<std::size_t>(nodes) + segments);
  std::size_t done = 0;
  const auto tell = [&] {
    constexpr std::size_t kProgressStep = 4096;
    if (progress && ++done % kProgressStep == 0) progress(done, total);
  };

  Drawing drawing(sink, plan.Width(), plan.Height(), block, measure);
  for (int n = 0; n < nodes; ++n) {
    drawing.Circle(plan.Circle(n));
    tell();
  }
  for (int s = 0; s < segments; ++s) {
    std::array<SchemePoint, 3> points;
    const int count = plan.LinePoints(s, points);
    drawing.Line(std::span(points).first(static_cast<std::size_t>(count)), plan.LineMarked(s),
                 plan.LineMaterial(s));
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
