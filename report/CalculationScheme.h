#pragma once

#include <string>
#include <string_view>

#include <QtGlobal>

#include "Categories.h"
#include "SchemeLayout.h"

class QIODevice;
class QPainter;
class QPointF;
class QRectF;
class QSizeF;

namespace gascalc {

class CalculationFigures;
struct ReportHeader;
class CalcTable;

// The most segments the document draws on paper; the scheme of a larger
// network is read in a CAD program from its DXF.
inline constexpr int kMaxSchemeSegmentsOnPaper = 300;
// The labels' size on paper, points.
inline constexpr double kSchemeLabelPoints = 8;

// The network as a scheme: the tie-in and the end of every listed row a
// node with its number and pressure, the tie-in drawn as the source with
// its pressure and unit («P = 0,6 МПа»); every listed row a segment labelled
// «<№>: <pipe>» over its line (the pipe by its designation, «3: ПЭ 100 SDR
// 11 110×10,0», «7: Ду50 57×3,5»; one the catalogue does not know as the
// row holds it) and «L=120 м, Q=45,5 м³/ч» under it; "шум" and "нет
// давления" marked; the route from the tie-in to the dead end of the
// lowest pressure critical.
SchemeInput CalculationSchemeInput(const CalculationFigures& figures);

// The scheme laid out with the widths of the face its labels are drawn in,
// folded into bands `foldWidth` em wide where it is wider and that is positive.
SchemeLayout LayOutCalculationScheme(const CalculationFigures& figures, double foldWidth = 0);

// The name of the scheme's image, over it on the drawing's sheet and in its
// title block.
inline constexpr std::string_view kSchemeDrawingName = "Расчетная схема газопровода";

// The scheme of a calculation as DXF bytes: the document's layout with room
// for the wider faces of CAD programs (SchemeDxfRoom), on a sheet with the
// title block of the header's document data and signers.
std::string CalculationSchemeDxf(const ReportHeader& header, const CalcTable& table);

// The same bytes written to `out` as they are made, each label's text taken
// from the table as it is measured and again as it is drawn: a network of
// a million rows is drawn in some 100 MB beside its table. `progress`, when
// given, is told how far it is now and then and may throw to stop it.
void WriteCalculationSchemeDxf(const ReportHeader& header, const CalcTable& table, QIODevice& out,
                               const SchemeProgress& progress = {});

// Paints the part `area` of a layout (in em) with its top left corner at
// `origin` on the painter's device, an em being `em` device pixels: the
// labels' face is set that large, so that the measured widths scale with
// it. Pipes by material (polyethylene dashed, steel solid, used steel
// dash-dot, others dotted), the critical route heavy; a marked segment
// red, wider and with ticks across it, a marked node red with a heavy
// outline, so that a black-and-white print keeps both; the source a double
// circle.
void PaintScheme(QPainter& painter, const SchemeLayout& layout, const QRectF& area,
                 const QPointF& origin, qreal em);
// The same with an em of kSchemeLabelPoints.
void PaintScheme(QPainter& painter, const SchemeLayout& layout, const QRectF& area,
                 const QPointF& origin);

// The em, mm, at which the labels' face has capitals `capitalMm` high.
double SchemeEmForCapitals(double capitalMm);

// The legend of the scheme's drawing: the pipes' lines by material, the
// critical route, the marked segment and node, the source, a node's
// circle with its number and what the labels say (the pressures' unit by
// the category), in three columns; for a folded drawing, its letters too.
// Its size for an em of `em` device pixels, whatever the category;
// painted from the top left of `target`.
QSizeF SchemeLegendSize(qreal em, bool folded);
void PaintSchemeLegend(QPainter& painter, const QRectF& target, qreal em, NetworkCategory category,
                       bool folded);

}  // namespace gascalc
