#pragma once

#include <QDate>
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

// The calculation document, laid out for a device's pages (A4 landscape is
// what it is made for), each page painted when asked for:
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
// - "Расчетная схема": the network as a tree, over as many pages as it needs,
//   or, for a network too large to be read on paper, where to find it.
// "Стр. N из M" at each foot. A text too long for its place wraps or ends
// with "…". Reads the table, which must not change while the document lives.
class CalculationDocument {
 public:
  // `breathe`, when given, is called every thousand rows or so while the
  // document is laid out, so that a window can keep itself painted.
  CalculationDocument(const ReportHeader& header, const CalcTable& table, QPagedPaintDevice& device,
                      const std::function<void()>& breathe = {});
  ~CalculationDocument();

  int PageCount() const;
  // Paints page `page` (0-based) on a painter whose origin is the top left
  // corner of the page's printable area, in the pixels of the device the
  // document was laid out for (or of one of the same resolution).
  void PaintPage(QPainter& painter, int page) const;

  // The whole sheet and its printable area within it, in those pixels.
  QSizeF SheetSize() const;
  QRectF PrintableArea() const;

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

// Writes the report as PDF to `out`, a page at a time: A4 landscape, fonts
// embedded, text as text. Returns false when `progress` stopped it.
bool WriteReportPdf(const ReportHeader& header, const CalcTable& table, QIODevice& out,
                    const ReportProgress& progress = {});

// A PDF writer set up for the report on `out`: A4 landscape, kReportDpi,
// the document's title.
std::unique_ptr<QPdfWriter> ReportPdfWriter(const ReportHeader& header, QIODevice& out);

// The report as PDF bytes.
QByteArray ReportPdf(const ReportHeader& header, const CalcTable& table);

// Sets A4 landscape and the report's margins on a device.
void UseReportPage(QPagedPaintDevice& device);

}  // namespace gascalc
