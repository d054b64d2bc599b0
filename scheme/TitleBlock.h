#pragma once

#include <string>
#include <string_view>
#include <vector>

// The sheet of a drawing as ГОСТ 2.301 and ГОСТ Р 21.101-2020 have it, in
// plain C++: the formats, the frame, and the main title block (основная
// надпись) of forms 3, 5 and 6 (Приложение Ж) as lines and text cells. The
// DXF writer draws them; the document may draw the same forms from here.
// Millimetres of the sheet, y upwards.

namespace gascalc {

// A sheet format of ГОСТ 2.301, as the sheet lies: the title block along
// its bottom edge.
struct SheetFormat {
  std::string name;  // "А3", "А4×4"; empty for a sheet sized to its drawing
  double width = 0;
  double height = 0;
};

// The frame's lines: 20 mm from the sheet's left edge, which is bound, and
// 5 mm from the others (ГОСТ Р 21.101).
struct SheetFrame {
  double left = 0, bottom = 0, right = 0, top = 0;
};
SheetFrame FrameOf(const SheetFormat& sheet);
inline constexpr double kFrameBinding = 20;
inline constexpr double kFrameMargin = 5;

// The forms of the main title block.
enum class TitleBlockForm {
  Drawing,    // form 3: the sheets of drawings, 185×55
  TextFirst,  // form 5: the first sheet of a text document, 185×40
  TextNext,   // form 6: the following sheets of drawings and texts, 185×15
};

// What a cell of the title block holds. The numbers are the graphs of
// ГОСТ Р 21.101.
enum class TitleGraph {
  Caption,        // a word printed on the form: «Изм.», «Разраб.», «Стадия»
  Designation,    // 1: the document's designation (шифр)
  Object,         // 2: the enterprise, complex or object the building belongs to
  Building,       // 3: the building or structure
  Images,         // 4: the names of the images on the sheet
  DocumentName,   // 5: the document's name
  Stage,          // 6
  Sheet,          // 7: the sheet's number
  Sheets,         // 8: the document's number of sheets
  Organisation,   // 9
  Developer,      // 11, the surnames: on the row «Разраб.»
  Checker,        // on «Пров.»
  NormControl,    // on «Н. контр.»
  ChiefEngineer,  // on «ГИП»
  DeveloperDate,  // 13 on the row «Разраб.»
};

// A line of the form, main (thick, ГОСТ 2.303's solid main line) or thin.
struct TitleBlockLine {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool thick = true;
};

// A cell a text is written in. Empty cells (the changes, the signatures)
// are not listed; the lines show them.
struct TitleBlockCell {
  double left = 0, bottom = 0, right = 0, top = 0;
  TitleGraph graph = TitleGraph::Caption;
  std::string_view caption = {};  // the word of a Caption cell
  double textHeight = 2.5;        // the capitals' height, mm: the largest it is written at
  bool centred = true;            // else from the cell's left edge
  bool lines = false;             // may run over more than one line
};

// A form's geometry in millimetres from the block's bottom-right corner:
// x from -width to 0, y from 0 to height.
struct TitleBlockLayout {
  double width = 0;
  double height = 0;
  std::vector<TitleBlockLine> lines;  // the outline first
  std::vector<TitleBlockCell> cells;
};
const TitleBlockLayout& TitleBlockOf(TitleBlockForm form);

// The smallest format of ГОСТ 2.301 whose frame holds a drawing of this
// size (mm, its own margins included) at the frame's top left corner, above
// the title block or beside it: the basic formats A4 (upright only, as the
// title block runs along its short side) to A0 and the extended ones of its
// tables 2 and 3 up to A0×3, either way round, the smallest by area (the
// basic first of equal ones). Past A0×3, a sheet sized to the drawing, in
// whole millimetres, with an empty name.
SheetFormat SheetFor(double drawingWidth, double drawingHeight, const TitleBlockLayout& block);

// What the cells of a title block say, UTF-8; an empty text leaves its
// cell empty.
struct TitleBlockTexts {
  std::string designation = {};
  std::string object = {};
  std::string building = {};
  std::string images = {};
  std::string documentName = {};
  std::string stage = {};
  std::string sheet = {};
  std::string sheets = {};
  std::string organisation = {};
  std::string developer = {};
  std::string checker = {};
  std::string normControl = {};
  std::string chiefEngineer = {};
  std::string developerDate = {};

  // A cell's text: the caption of a Caption cell, else its graph's text.
  std::string_view Of(const TitleBlockCell& cell) const;
};

}  // namespace gascalc
