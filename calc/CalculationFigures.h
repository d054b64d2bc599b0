#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CalcTable.h"
#include "PipeCatalogue.h"
#include "Segment.h"

namespace gascalc {

// What the calculation document adds to the table: each segment's details,
// the network as a tree of segments, the pipe list and the dead ends. Every
// figure comes from CalcSegmentDetails, the call the pass itself makes, on
// the texts the table holds. Reads the table, which must not change while
// this object lives; a row's details are worked out when asked for, so that
// the memory kept grows by a few numbers a row.
// The units of a loss and of a loss per length: Pa and Pa/m where the
// pressures are in Pa, kPa and kPa/km where they are in MPa.
struct FigureUnits {
  std::string_view loss;
  std::string_view specificLoss;
  double lossScale;        // from the law's pressure unit to `loss`
  double metresPerLength;  // in the length of `specificLoss`
};
FigureUnits UnitsOfFigures(PressureLaw law);

class CalculationFigures {
 public:
  CalculationFigures(const CalcTable& table, const PassSettings& settings);

  const CalcTable& Table() const { return table_; }
  const PassSettings& Settings() const { return settings_; }

  // The data rows that hold anything besides their number, in table order.
  const std::vector<int>& Rows() const { return rows_; }

  // A row's calculation; none when the row is incomplete, has no end
  // pressure yet or its texts do not calculate. Under a method that carries
  // no rounding, from the unrounded start pressure the pass carried to it.
  std::optional<SegmentDetails> Details(int row) const;
  // Column 4's length, m, when it is a number.
  std::optional<double> Length(int row) const;

  // A row's figures as the document and the export print them, in the units
  // of FigureUnits; empty where the row has none.
  struct FigureTexts {
    std::string innerDiameter;  // mm, two decimals
    std::string loss;           // two decimals
    std::string specificLoss;   // three decimals
    // m/s, two decimals: the velocity the noise test takes (VelocityTitle).
    std::string velocity;
  };
  FigureTexts Texts(const std::optional<SegmentDetails>& details, int row) const;
  // The same with the loss and the loss per length to no more decimals than
  // the method's pressures carry (a hundredth of MPa is 10 kPa: none; a
  // ten-thousandth, 0,1 kPa: one; Pa to the pressures' own decimals), as a
  // document an engineer signs prints them.
  FigureTexts TextsAsCarried(const std::optional<SegmentDetails>& details, int row) const;
  // Those decimals.
  int LossDecimals() const;
  // The velocity's column title: at normal conditions under the program's
  // method; under a method that tests noise at the working pressure, at the
  // segment's end pressure (at its start where the gas does not reach the
  // end, at normal conditions where the row has no pressure at all).
  std::string_view VelocityTitle() const;

  // Marks of a row besides its end-pressure text.
  bool OverVelocityLimit(const SegmentDetails& details) const;
  bool UnknownMaterial(int row) const;
  // The row has no pressure because a segment up the network is too noisy,
  // not because the gas ran out: the pass does not go past a noisy segment.
  bool BelowNoise(int row) const { return belowNoise_[static_cast<std::size_t>(row)]; }

  // The segment a row continues: its pressure source when that is a row of
  // Rows() other than itself; kFromTieIn when it starts where row 1 starts;
  // kNoSource when it starts at no row of the table.
  int Parent(int row) const { return parents_[static_cast<std::size_t>(row)]; }
  static constexpr int kFromTieIn = CalcTable::kFromTieIn;
  static constexpr int kNoSource = CalcTable::kNoSource;

  // The sum of the lengths that are numbers, and the number of rows listed.
  double TotalLength() const { return totalLength_; }

  // One line of the pipe list: the segments of one material and diameter.
  struct PipeGroup {
    std::string material;
    std::string diameter;  // as column 6 holds it
    PipeDesignation pipe;  // by its standard, where the catalogue knows it
    int segments = 0;
    double length = 0;  // m
  };
  // By material, then by diameter (as a number where it is one); rows
  // without a material, a diameter or a length that is a number are left out.
  std::vector<PipeGroup> PipeList() const;

  // A segment whose end node no listed segment starts from.
  struct DeadEnd {
    int row = 0;
    std::optional<double> length;  // along the route, m; none when a length on it is no number
    // The pressure the route starts with (the tie-in for a route from it)
    // and the pressure at its end, before rounding; none where there is none.
    std::optional<double> start;
    std::optional<double> end;
    bool calculated = false;  // the row is complete and calculates
    bool lowest = false;      // the lowest end pressure, or the gas does not reach it
  };
  // Along a row's route: its length, m, when every length on it is a number,
  // and the pressure it starts with (the tie-in for a route from it).
  std::optional<double> RouteLength(int row) const;
  std::optional<double> RouteStart(int row) const;

  // The lowest first (all the ones the gas does not reach, or the one with
  // the lowest end pressure), then the others in table order.
  // `breathe`, when given, is called every thousand rows or so.
  std::vector<DeadEnd> DeadEnds(const std::function<void()>& breathe = {}) const;

  // The same dead ends in the same order with their marks only, in a few
  // bytes each, for a list that works the rest out line by line.
  struct DeadEndMark {
    int row = 0;
    bool lowest = false;
  };
  std::vector<DeadEndMark> DeadEndMarks(const std::function<void()>& breathe = {}) const;

  // The segments from the tie-in (or from where no segment leads) to a row,
  // in that order: all of them, or for a long route its first and its last
  // kRouteEnds with the rest left out.
  struct Route {
    std::vector<int> first;  // the whole route when it is not long
    std::vector<int> last;   // empty when first holds the whole route
    int segments = 0;        // on the whole route
  };
  static constexpr int kRouteEnds = 10;
  Route RouteTo(int row) const;

 private:
  void CarryStarts(const std::vector<int>& sources);
  FigureTexts FiguresWith(const std::optional<SegmentDetails>& details, int row, int lossDecimals,
                          int specificDecimals) const;

  const CalcTable& table_;
  PassSettings settings_;
  std::vector<int> rows_;
  std::vector<int> parents_;         // by row
  std::vector<double> routeLength_;  // by row: from the route's start to the row's end; NaN unknown
  std::vector<int> depth_;           // by row: segments on its route
  // By row: its route's kRouteEnds-th segment, or the row itself on a
  // shorter route, so that a route's start is found without walking it all.
  std::vector<int> head_;
  std::vector<bool> unknownMaterial_;  // by row
  std::vector<bool> belowNoise_;       // by row
  // By row, under a method that carries them: the unrounded start pressure,
  // NaN where the start text is read; empty under any other method.
  std::vector<double> carriedStart_;
  double totalLength_ = 0;
};

}  // namespace gascalc
