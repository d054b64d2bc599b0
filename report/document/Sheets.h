#pragma once

#include <QRectF>
#include <QString>

#include "TitleBlock.h"

class QPainter;

// The sheets the document is printed on: their formats, the frame and the
// title block of each, and the title sheet.
namespace gascalc::document {

// What a sheet is in the document.
enum class SheetKind {
  Title,        // the title sheet: the frame, no title block
  TextFirst,    // the first sheet of the text: form 5
  TextNext,     // the text's following sheets: form 6
  Drawing,      // the first sheet of the scheme: form 3
  DrawingNext,  // its following sheets: form 6
};

// The sheet formats the document takes. The text is on A4 upright, its
// title block along the short side as ГОСТ 2.301 allows A4 only; the
// scheme on the smallest of A4 and A3 (either way round) that holds it,
// A3 being the largest an office printer takes: a plotter takes the DXF.
SheetFormat A4Upright();
SheetFormat A3Across();
SheetFormat A3Upright();

// The pixels that `mm` take on a device of `dpi` dots per inch.
inline qreal MmToPixels(qreal mm, int dpi) {
  return mm * dpi / 25.4;
}

// Where a sheet's content goes, mm from its top left corner, y downwards:
// inside the frame, above the title block, clear of both by a few mm.
QRectF ContentMm(const SheetFormat& sheet, SheetKind kind);
// The form of the title block a sheet of `kind` carries.
TitleBlockForm FormOf(SheetKind kind);

// Paints a sheet's frame and, but on the title sheet, its title block with
// `texts`, the painter's origin at the sheet's top left corner, in the
// pixels of a `dpi` device.
void PaintSheet(QPainter& painter, const SheetFormat& sheet, SheetKind kind,
                const TitleBlockTexts& texts, int dpi);

// What the title sheet says; an empty text is left out with its line.
struct TitleSheetTexts {
  QString organisation;
  QString object;
  QString documentName;  // «Гидравлический расчет газопровода»
  QString calculation;   // the calculation's name
  QString designation;
  QString stage;  // «Стадия П»
  QString chiefEngineer;
  QString developer;
  QString year;
};

// Paints the title sheet's texts inside its frame.
void PaintTitleSheet(QPainter& painter, const SheetFormat& sheet, const TitleSheetTexts& texts,
                     int dpi);

}  // namespace gascalc::document
