#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

#include "Blocks.h"

class QPagedPaintDevice;

namespace gascalc {
class CalculationFigures;
struct PressureRequirement;
}  // namespace gascalc

// The document's tables, each a row at a time from the calculation's figures.
// `breathe`, when given, is called every thousand rows or so.
namespace gascalc::document {

// "Таблица гидравлического расчета": the grid's columns with the figures of
// the calculation, every row's marks, then the totals.
std::unique_ptr<TablePiece> HydraulicTable(const CalculationFigures& figures,
                                           QPagedPaintDevice& device, qreal width,
                                           const std::function<void()>& breathe);

// "Ведомость труб": segments and length by material and diameter, a total
// after each material and a total of all.
std::unique_ptr<TablePiece> PipeListTable(const CalculationFigures& figures,
                                          QPagedPaintDevice& device, qreal width,
                                          const std::function<void()>& breathe);

// "Тупиковые узлы": the route to every dead end, the lowest first, with each
// end's required pressure and margin where `requirement` sets one.
std::unique_ptr<TablePiece> DeadEndTable(const CalculationFigures& figures,
                                         const PressureRequirement& requirement,
                                         QPagedPaintDevice& device, qreal width,
                                         const std::function<void()>& breathe);

}  // namespace gascalc::document
