/*
 * Builds the three forms of the title block as lines and text cells, and chooses the sheet a
 * drawing goes on. A form starts from LeftPart, which makes the outline, the changes and the
 * signatures; the form's own function then adds the cells right of them. TitleBlockOf keeps the
 * finished forms, and SheetFor takes one of them to see how much room the block leaves inside the
 * frame of each format. The cells hold printed words or the graph they stand for, and
 * TitleBlockTexts::Of turns a cell into its text when the block is written. Coordinates start at
 * the block's bottom-right corner, so x is negative or zero throughout.
 */
#include "TitleBlock.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>

namespace gascalc {
namespace {

// These widths and kColumns must agree: the first column edge is -kBlockWidth and the last is
// -kRightPart, or the captions would leave the lines drawn round them.
constexpr double kBlockWidth = 185;
constexpr double kRow = 5;          // the rows of the changes and the signatures
constexpr double kRightPart = 120;  // graphs 1 to 9, right of the changes and the signatures
constexpr double kCaptionHeight = 2.5;
constexpr double kNameHeight = 2.5;
constexpr double kTitleHeight = 3.5;
constexpr double kDesignationHeight = 5;

// The left part's columns, from the block's left edge: Изм., Кол.уч., Лист,
// № док., Подп., Дата over the changes; on the rows of the signatures the
// first two and the next two are one column each (who, surname).
constexpr double kColumns[] = {-185, -175, -165, -155, -145, -130, -120};
// One caption fewer than kColumns has edges, as caption c stands between edges c and c + 1.
constexpr std::string_view kChangeCaptions[] = {"Изм.",   "Кол.уч.", "Лист",
                                                "№ док.", "Подп.",   "Дата"};

struct Role {
  std::string_view caption;  // empty for a row left for the hand
  // The graph whose text goes into the surname cell; not read when the caption is empty, so such
  // rows pass Caption as a filler.
  TitleGraph name;
};

// Lines are thick unless told otherwise; only the rows inside the changes and the signatures are
// passed as thin.
void Add(TitleBlockLayout& block, double x0, double y0, double x1, double y1, bool thick = true) {
  block.lines.push_back({x0, y0, x1, y1, thick});
}

// Callers name the fields they set, which C++ accepts only in the order TitleBlockCell declares
// them. A field left out keeps its default, so a cell without a graph is a Caption cell.
void Cell(TitleBlockLayout& block, TitleBlockCell cell) {
  block.cells.push_back(cell);
}

// The outline, the changes (`changeRows` rows and the row of their
// captions) and under them the signatures, a row for each role, from the top.
TitleBlockLayout LeftPart(double height, int changeRows, std::initializer_list<Role> roles) {
  // The rows fill the height only if height = kRow × (roles + 1 + changeRows). Form 3 has 5 × (6 +
  // 1 + 4) = 55, form 5 has 5 × (5 + 1 + 2) = 40, and form 6 has 5 × (0 + 1 + 2) = 15. A change to
  // one of the three needs a change to another.
  TitleBlockLayout block;
  block.width = kBlockWidth;
  block.height = height;
  Add(block, -kBlockWidth, 0, 0, 0);
  Add(block, 0, 0, 0, height);
  Add(block, 0, height, -kBlockWidth, height);
  Add(block, -kBlockWidth, height, -kBlockWidth, 0);

  // The signatures grow up from y = 0, so their number sets where the captions stand: six roles
  // put the captions at 30 to 35, no roles at 0 to 5.
  const double captionsBottom = kRow * static_cast<double>(roles.size());
  const double captionsTop = captionsBottom + kRow;
  Add(block, -kRightPart, 0, -kRightPart, height);
  // These three edges serve the changes and the signatures alike and run the full height. The two
  // below stop at the captions, because under them who and surname each take two columns in one.
  for (const double x : {kColumns[2], kColumns[4], kColumns[5]}) Add(block, x, 0, x, height);
  for (const double x : {kColumns[1], kColumns[3]}) Add(block, x, captionsBottom, x, height);
  Add(block, -kBlockWidth, captionsTop, -kRightPart, captionsTop);
  // Without signatures this line would fall on the outline's bottom edge, which is already drawn.
  if (captionsBottom > 0) Add(block, -kBlockWidth, captionsBottom, -kRightPart, captionsBottom);
  // Starts at 1 and stops short of changeRows because the first row's bottom is the captions' top
  // line and the last row's top is the outline. With four rows above y = 35 the thin lines lie at
  // 40, 45 and 50.
  for (int row = 1; row < changeRows; ++row) {
    const double y = captionsTop + kRow * row;
    Add(block, -kBlockWidth, y, -kRightPart, y, false);
  }
  for (std::size_t row = 1; row < roles.size(); ++row) {
    const double y = kRow * static_cast<double>(row);
    Add(block, -kBlockWidth, y, -kRightPart, y, false);
  }

  for (std::size_t c = 0; c < std::size(kChangeCaptions); ++c) {
    Cell(block, {.left = kColumns[c],
                 .bottom = captionsBottom,
                 .right = kColumns[c + 1],
                 .top = captionsTop,
                 .caption = kChangeCaptions[c],
                 .textHeight = kCaptionHeight});
  }
  // Roles are listed from the top while y grows upwards, so the walk goes down from the captions
  // by one row each time.
  double top = captionsBottom;
  for (const Role& role : roles) {
    const double bottom = top - kRow;
    if (!role.caption.empty()) {
      Cell(block, {.left = kColumns[0],
                   .bottom = bottom,
                   .right = kColumns[2],
                   .top = top,
                   .caption = role.caption,
                   .textHeight = kCaptionHeight,
                   .centred = false});
      Cell(block, {.left = kColumns[2],
                   .bottom = bottom,
                   .right = kColumns[4],
                   .top = top,
                   .graph = role.name,
                   .textHeight = kNameHeight,
                   .centred = false});
      // The date is a cell on the developer's row alone; on the other rows the date column, like
      // the signature column on every row, has lines but no cell.
      if (role.name == TitleGraph::Developer) {
        Cell(block, {.left = kColumns[5],
                     .bottom = bottom,
                     .right = kColumns[6],
                     .top = top,
                     .graph = TitleGraph::DeveloperDate,
                     .textHeight = kNameHeight});
      }
    }
    // Moves on for rows left for the hand too, otherwise the roles after them would be written a
    // row or more too high.
    top = bottom;
  }
  return block;
}

// «Стадия», «Лист», «Листов» over their values, from x = -50 to the right edge.
void StageSheetSheets(TitleBlockLayout& block, double valuesBottom, double captionsBottom,
                      double top, double valueHeight) {
  // Draws neither the left edge at x = -50 nor the top edge: the caller adds both. The heights
  // must rise in the order valuesBottom, captionsBottom, top.
  constexpr double kEdges[] = {-50, -35, -20, 0};
  constexpr std::string_view kCaptions[] = {"Стадия", "Лист", "Листов"};
  constexpr TitleGraph kValues[] = {TitleGraph::Stage, TitleGraph::Sheet, TitleGraph::Sheets};
  Add(block, kEdges[0], captionsBottom, 0, captionsBottom);
  Add(block, kEdges[0], valuesBottom, 0, valuesBottom);
  for (const double x : {kEdges[1], kEdges[2]}) Add(block, x, valuesBottom, x, top);
  for (std::size_t c = 0; c < 3; ++c) {
    Cell(block, {.left = kEdges[c],
                 .bottom = captionsBottom,
                 .right = kEdges[c + 1],
                 .top = top,
                 .caption = kCaptions[c],
                 .textHeight = kCaptionHeight});
    Cell(block, {.left = kEdges[c],
                 .bottom = valuesBottom,
                 .right = kEdges[c + 1],
                 .top = captionsBottom,
                 .graph = kValues[c],
                 .textHeight = valueHeight});
  }
}

void Organisation(TitleBlockLayout& block, double top) {
  // Continues the edge at x = -50 down to the block's bottom; the caller draws the stretch above
  // `top`.
  Add(block, -50, 0, -50, top);
  Cell(block, {.left = -50,
               .bottom = 0,
               .right = 0,
               .top = top,
               .graph = TitleGraph::Organisation,
               .textHeight = kTitleHeight,
               .lines = true});
}

// Form 3: graph 1 (10 mm) over graph 2 (15 mm) right of the changes; graphs
// 3 and 4 (70×15 each) right of the signatures, beside «Стадия», «Лист»,
// «Листов» and their values (5 and 10 mm) over the organisation (15 mm).
TitleBlockLayout Drawing() {
  TitleBlockLayout block = LeftPart(55, 4,
                                    {{"Разраб.", TitleGraph::Developer},
                                     {"Пров.", TitleGraph::Checker},
                                     {"", TitleGraph::Caption},
                                     {"", TitleGraph::Caption},
                                     {"Н. контр.", TitleGraph::NormControl},
                                     {"ГИП", TitleGraph::ChiefEngineer}});
  // The lines at 45 and 30 bound graph 2, and the one at 15 parts graph 3 from graph 4 and the
  // sheet values from the organisation.
  for (const double y : {45.0, 30.0, 15.0}) Add(block, -kRightPart, y, 0, y);
  Cell(block, {.left = -kRightPart,
               .bottom = 45,
               .right = 0,
               .top = 55,
               .graph = TitleGraph::Designation,
               .textHeight = kDesignationHeight});
  Cell(block, {.left = -kRightPart,
               .bottom = 30,
               .right = 0,
               .top = 45,
               .graph = TitleGraph::Object,
               .textHeight = kTitleHeight,
               .lines = true});
  Cell(block, {.left = -kRightPart,
               .bottom = 15,
               .right = -50,
               .top = 30,
               .graph = TitleGraph::Building,
               .textHeight = kTitleHeight,
               .lines = true});
  Cell(block, {.left = -kRightPart,
               .bottom = 0,
               .right = -50,
               .top = 15,
               .graph = TitleGraph::Images,
               .textHeight = kTitleHeight,
               .lines = true});
  Add(block, -50, 15, -50, 30);
  // The value cells are 10 mm tall here, so they take the larger title height; in form 5 they are
  // 5 mm tall and take the captions' height.
  StageSheetSheets(block, 15, 25, 30, kTitleHeight);
  Organisation(block, 15);
  return block;
}

// Form 5: graph 1 (15 mm) right of the changes; graph 5 (70×25) right of
// the signatures, beside «Стадия», «Лист», «Листов» and their values (5 mm
// each) over the organisation (15 mm).
TitleBlockLayout TextFirst() {
  TitleBlockLayout block = LeftPart(40, 2,
                                    {{"Разраб.", TitleGraph::Developer},
                                     {"Пров.", TitleGraph::Checker},
                                     {"", TitleGraph::Caption},
                                     {"Н. контр.", TitleGraph::NormControl},
                                     {"ГИП", TitleGraph::ChiefEngineer}});
  Add(block, -kRightPart, 25, 0, 25);
  Cell(block, {.left = -kRightPart,
               .bottom = 25,
               .right = 0,
               .top = 40,
               .graph = TitleGraph::Designation,
               .textHeight = kDesignationHeight});
  Cell(block, {.left = -kRightPart,
               .bottom = 0,
               .right = -50,
               .top = 25,
               .graph = TitleGraph::DocumentName,
               .textHeight = kTitleHeight,
               .lines = true});
  // Only from 15 to 25, as Organisation draws the same edge from 0 to 15.
  Add(block, -50, 15, -50, 25);
  StageSheetSheets(block, 15, 20, 25, kCaptionHeight);
  Organisation(block, 15);
  return block;
}

// Form 6: the changes, graph 1 (110×15) and «Лист» (7 mm) over the sheet's
// number (8 mm) in a column of 10 mm.
TitleBlockLayout TextNext() {
  // No roles, so the captions of the changes stand on the block's bottom edge and the two rows of
  // changes above them reach 15.
  TitleBlockLayout block = LeftPart(15, 2, {});
  Add(block, -10, 0, -10, 15);
  Add(block, -10, 8, 0, 8);
  Cell(block, {.left = -kRightPart,
               .bottom = 0,
               .right = -10,
               .top = 15,
               .graph = TitleGraph::Designation,
               .textHeight = kDesignationHeight});
  Cell(block, {.left = -10, .bottom = 8, .right = 0, .top = 15, .caption = "Лист"});
  Cell(block, {.left = -10,
               .bottom = 0,
               .right = 0,
               .top = 8,
               .graph = TitleGraph::Sheet,
               .textHeight = kCaptionHeight});
  return block;
}

// ГОСТ 2.301's formats, short side by long side: table 1 (the basic ones),
// table 2 and table 3 (the extended ones).
struct Format {
  std::string_view name;
  double shortSide;
  double longSide;
};
// The short side must come first, since SheetFor swaps the two to lay a sheet down. The order
// matters between formats of equal area, where the earlier one wins. SheetFor finds A4 by
// comparing its name byte for byte, so the name must be spelt with the same letter in both places.
constexpr Format kFormats[] = {
    {"А4", 210, 297},    {"А3", 297, 420},    {"А2", 420, 594},     {"А1", 594, 841},
    {"А0", 841, 1189},   {"А3×3", 420, 891},  {"А3×4", 420, 1189},  {"А4×3", 297, 630},
    {"А4×4", 297, 841},  {"А4×5", 297, 1051}, {"А0×2", 1189, 1682}, {"А0×3", 1189, 2523},
    {"А1×3", 841, 1783}, {"А1×4", 841, 2378}, {"А2×3", 594, 1261},  {"А2×4", 594, 1682},
    {"А2×5", 594, 2102}, {"А3×5", 420, 1486}, {"А3×6", 420, 1783},  {"А3×7", 420, 2080},
    {"А4×6", 297, 1261}, {"А4×7", 297, 1471}, {"А4×8", 297, 1682},  {"А4×9", 297, 1892},
};

bool Holds(const SheetFormat& sheet, double width, double height, const TitleBlockLayout& block) {
  // Keeps a drawing that fills the room exactly from being refused over a rounding error.
  constexpr double kEps = 1e-9;
  const SheetFrame frame = FrameOf(sheet);
  // A3 lying gives 395 by 287 inside the frame. With form 3's block of 185 by 55 that leaves 395
  // by 232 above it or 210 by 287 beside it; a drawing of 300 by 240 fits neither. The block
  // itself is not tested: the narrowest sheet, 210 wide, leaves exactly its 185.
  const double inside = frame.right - frame.left;
  const double tall = frame.top - frame.bottom;
  return (width <= inside + kEps && height <= tall - block.height + kEps) ||
         (width <= inside - block.width + kEps && height <= tall + kEps);
}

}  // namespace

SheetFrame FrameOf(const SheetFormat& sheet) {
  // For a sheet of 420 by 297 the frame runs from (20, 5) to (415, 292).
  return {kFrameBinding, kFrameMargin, sheet.width - kFrameMargin, sheet.height - kFrameMargin};
}

const TitleBlockLayout& TitleBlockOf(TitleBlockForm form) {
  // All three forms are built on the first call, whichever is asked for, and live until the
  // program ends, so callers may keep the reference. The captions in them are views of string
  // literals and stay valid as well.
  static const TitleBlockLayout drawing = Drawing();
  static const TitleBlockLayout textFirst = TextFirst();
  static const TitleBlockLayout textNext = TextNext();
  switch (form) {
    case TitleBlockForm::Drawing:
      return drawing;
    case TitleBlockForm::TextFirst:
      return textFirst;
    case TitleBlockForm::TextNext:
      break;
  }
  return textNext;
}

SheetFormat SheetFor(double drawingWidth, double drawingHeight, const TitleBlockLayout& block) {
  const SheetFormat* best = nullptr;
  // Room for each format both ways round; A4 takes one place, so the last stays unused. `best`
  // points into this array, which therefore has to outlive the search; the result is returned as a
  // copy.
  SheetFormat candidates[2 * std::size(kFormats)];
  std::size_t count = 0;
  for (const Format& format : kFormats) {
    const std::string name(format.name);
    // Lying, then upright; A4 only upright.
    if (format.name != "А4") candidates[count++] = {name, format.longSide, format.shortSide};
    candidates[count++] = {name, format.shortSide, format.longSide};
  }
  for (std::size_t c = 0; c < count; ++c) {
    const SheetFormat& sheet = candidates[c];
    if (!Holds(sheet, drawingWidth, drawingHeight, block)) continue;
    // Strictly smaller, so the first of equal areas stays and a lying sheet wins over the same one
    // upright. Area alone decides between formats: А3×4 (420 × 1189 = 499380) goes before А1 (594
    // × 841 = 499554) when both hold the drawing.
    if (!best || sheet.width * sheet.height < best->width * best->height) best = &sheet;
  }
  if (best) return *best;
  // The drawing is placed above the block, never beside it, and the sheet is at least wide enough
  // for the block. With form 3, a drawing of 3000 by 100 gets 20 + 3000 + 5 = 3025 by 5 + 100 + 55
  // + 5 = 165.
  return {"", std::ceil(kFrameBinding + std::max(drawingWidth, block.width) + kFrameMargin),
          std::ceil(kFrameMargin + drawingHeight + block.height + kFrameMargin)};
}

// Returns a view, not a copy: a graph's text is valid only while this object lives and its string
// is unchanged. A new TitleGraph value needs its own case, or it would get the developer's date
// from the return at the end.
std::string_view TitleBlockTexts::Of(const TitleBlockCell& cell) const {
  switch (cell.graph) {
    case TitleGraph::Caption:
      return cell.caption;
    case TitleGraph::Designation:
      return designation;
    case TitleGraph::Object:
      return object;
    case TitleGraph::Building:
      return building;
    case TitleGraph::Images:
      return images;
    case TitleGraph::DocumentName:
      return documentName;
    case TitleGraph::Stage:
      return stage;
    case TitleGraph::Sheet:
      return sheet;
    case TitleGraph::Sheets:
      return sheets;
    case TitleGraph::Organisation:
      return organisation;
    case TitleGraph::Developer:
      return developer;
    case TitleGraph::Checker:
      return checker;
    case TitleGraph::NormControl:
      return normControl;
    case TitleGraph::ChiefEngineer:
      return chiefEngineer;
    case TitleGraph::DeveloperDate:
      break;
  }
  return developerDate;
}

}  // namespace gascalc
