#pragma once

#include <QDate>
#include <QPageLayout>
#include <QString>

#include <functional>
#include <memory>

#include "CalcTable.h"
#include "CalculationSettings.h"
#include "DocumentData.h"
#include "DtxtCodec.h"

class QIODevice;
class QPagedPaintDevice;
class QPainter;
class QPdfWriter;

namespace gascalc {

class CalculationFigures;

// What the report says besides the table.
struct ReportHeader {
  DtxtHeader calculation;             // name, category, tie-in pressure as the file holds them
  bool noise = false;                 // whether the noise check was on
  QDate printed;                      // the date of printing
  CalculationSettings settings = {};  // the method and gas the table was calculated with
  DocumentSigners signers = {};       // who makes and signs the document

  // The settings the table was calculated with: the category's law, its
  // velocity limit, the noise check, the method and the gas.
  PassSettings Settings() const;
  // What the dead ends are checked against.
  PressureRequirement Requirement() const;
};

// The calculation document on the sheets of a design document, laid out
// at a device's resolution, each sheet painted when asked for:
// - the title sheet: the organisation, the object, the document's name and
//   designation, the stage, who signs it and the year;
// - the text on A4 upright, each sheet in its frame with the title block,
//   form 5 on the first and form 6 on the following, the sheet's number in
//   it ("Лист"), the number of sheets ("Листов") on the first:
// - "Исходные данные и методика расчета": the title (a name longer than two
//   lines is cut with "…" and follows whole), the category, the tie-in
//   pressure, the law, the noise check, the date, the method, its formulas,
//   the roughness of each material and the velocity limit of each category;
// - "Таблица гидравлического расчета": every data row with its inner
//   diameter, loss, specific loss, velocity and marks, its header on every
//   page and no row split between pages, then the totals and a legend;
// - "Ведомость труб": segments and length by material and diameter;
// - "Тупиковые узлы": the route to every dead end, the lowest first, and
//   where the calculation sets a requirement, each end's required pressure
//   and margin and the conclusion in words;
// - "Расчетная схема": the network as a tree on sheets of its own with the
//   drawing's title block (form 3 on the first, form 6 on the following):
//   on one sheet of A4 or A3 where it fits with its capitals at least
//   2,5 mm high, scaled up to fill it; else over as many A3 sheets as it
//   needs, joined by match lines; or, for a network too large to be read on
//   paper, where to find it.
// A text too long for its place wraps or ends
// with "…". Reads the table, which must not change while the document lives.
class CalculationDocument {
 public:
  // `breathe`, when given, is called every thousand rows or so while the
  // document is laid out, so that a window can keep itself painted.
  CalculationDocument(const ReportHeader& header, const CalcTable& table, QPagedPaintDevice& device,
                      const std::function<void()>& breathe = {});
  ~CalculationDocument();

  int PageCount() const;
  // Paints page `page` (0-based), its frame and title block and all, on a
  // painter whose origin is the top left corner of the sheet, in the pixels
  // of the device the document was laid out for (or of one of the same
  // resolution).
  void PaintPage(QPainter& painter, int page) const;

  // A page's sheet: its format, upright or across, without margins; and
  // its size in those pixels.
  QPageLayout PageLayout(int page) const;
  QSizeF SheetSize(int page) const;

 private:
  struct Layout;
  std::unique_ptr<Layout> layout_;
};

// The resolution the document is laid out at for PDF and for the printer:
// one layout serves the preview, the printer and the PDF alike.
inline constexpr int kReportDpi = 300;

// Paints a laid-out document on a device of its resolution, page after page,
// telling `progress` (when given) of every page done; `progress` returns
// false to stop there. Returns whether every page was painted.
// Pages `first` to `last` (from 1, both included; 0 for the document's end)
// are painted; `stopped`, when given, is called if `progress` stops the run,
// while the painter is still active.
using ReportProgress = std::function<bool(int done, int pages)>;
struct PageRange {
  int first = 1;
  int last = 0;
};
bool PaintDocument(const CalculationDocument& document, QPagedPaintDevice& device,
                   const ReportProgress& progress = {}, const PageRange& range = {},
                   const std::function<void()>& stopped = {});

// Writes the report as PDF to `out`, a page at a time, each of its sheet's
// format, fonts embedded, text as text. Returns false when `progress` stopped it.
bool WriteReportPdf(const ReportHeader& header, const CalcTable& table, QIODevice& out,
                    const ReportProgress& progress = {});

// A PDF writer set up for the report on `out`: the first sheet's format
// (A4 upright without margins), kReportDpi, the document's title.
std::unique_ptr<QPdfWriter> ReportPdfWriter(const ReportHeader& header, QIODevice& out);

// The report as PDF bytes.
QByteArray ReportPdf(const ReportHeader& header, const CalcTable& table);

// Sets the text's sheet, A4 upright, without margins on a device: the
// document draws its own frames.
void UseReportPage(QPagedPaintDevice& device);

}  // namespace gascalc
