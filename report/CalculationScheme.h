#pragma once

#include <string>
#include <string_view>

#include "SchemeLayout.h"

class QIODevice;
class QPainter;
class QPointF;
class QRectF;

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
// node with its number and pressure, every listed row a segment labelled
// with its number, diameter (outer diameter and SDR for a polyethylene pipe
// from the catalogue), length and flow; "шум" and "нет давления" marked.
SchemeInput CalculationSchemeInput(const CalculationFigures& figures);

// The scheme laid out with the widths of the face its labels are drawn in.
SchemeLayout LayOutCalculationScheme(const CalculationFigures& figures);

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
// `origin` on the painter's device, an em being kSchemeLabelPoints.
void PaintScheme(QPainter& painter, const SchemeLayout& layout, const QRectF& area,
                 const QPointF& origin);

}  // namespace gascalc
