#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "CalcTypes.h"
#include "Units.h"

namespace gascalc {

// The texts of one data row that the segment calculation reads.
struct SegmentTexts {
  std::string_view diameter;       // column 6, mm
  std::string_view flow;           // column 3, m³/h
  std::string_view length;         // column 4, m
  std::string_view startPressure;  // column 7, MPa or Pa, or a marker
  std::string_view material;       // column 5
};

// Which column of its row fills which of the texts: with the start pressure,
// all that a row's result depends on. The pass reads a row through this list,
// and a remembered result is forgotten when one of these cells is written.
inline constexpr std::array<std::pair<std::string_view SegmentTexts::*, int>, 4> kSegmentInputs = {{
    {&SegmentTexts::diameter, ColDiameter},
    {&SegmentTexts::flow, ColFlow},
    {&SegmentTexts::length, ColLength},
    {&SegmentTexts::material, ColMaterial},
}};
// A text added to SegmentTexts must be listed above (or be the start pressure).
static_assert(sizeof(SegmentTexts) == (kSegmentInputs.size() + 1) * sizeof(std::string_view));

constexpr bool IsSegmentInput(int col) {
  for (const auto& [field, inputCol] : kSegmentInputs) {
    if (inputCol == col) return true;
  }
  return false;
}

// Absolute roughness of the pipe wall by the exact material text; 0 for any
// text that is not one of the three materials.
WallRoughness Roughness(std::string_view material);

// Friction factor for Reynolds number re, roughness n and inner diameter d.
// Exactly at re·n/d = 23 above Re2 neither wall formula applies and the
// factor stays 0 (no loss).
double FrictionFactor(double re, WallRoughness n, Centimetres d, const CalcParams& params);

// What the calculation of one segment finds, before the end pressure becomes
// the text of column 8. Pressures are gauge pressures in the unit of the law
// in force (MPa under the quadratic law, Pa under the linear one).
struct SegmentDetails {
  // The inner diameter the formulas took: column 6's number, or for steel
  // under a method that takes SteelPipes the inner diameter of its pipe.
  Millimetres diameter{0};
  // Steel under such a method whose column 6 is no nominal diameter of the
  // table: column 6's number was taken.
  bool diameterNotInTable = false;
  double reynolds = 0;
  double friction = 0;  // the friction factor λ
  double velocity = 0;  // of the gas at normal conditions, m/s
  // Of the gas at the segment's pressure, m/s, for a method whose noise test
  // takes it; see CalcSegmentDetails for which pressure.
  std::optional<double> workingVelocity;
  PressureLaw law = PressureLaw::Quadratic;
  // The start pressure the calculation took (read, or carried unrounded);
  // none for a marker start, which has no pressure left at all.
  std::optional<GaugePressure> start;
  // The pressure the gas loses on the segment: under the linear law always,
  // under the quadratic law when the gas reaches the end.
  std::optional<double> loss;
  // The end pressure before it is rounded; none when the gas does not reach
  // the end (the text is then the no-pressure marker).
  std::optional<GaugePressure> end;
  bool overLimit = false;  // over the category's velocity limit, the noise test on or off
  bool noisy = false;      // over the limit with the noise test on: the text is the noise marker
  std::string text;        // column 8: a number of the method's decimals or a marker
};

// The calculation of one complete row. Throws CalcError, naming the row and
// the offending text, when a text is not a number, when the flow or the
// diameter is zero, when the result is not a number at all, or when the gas
// the method takes has no positive viscosity and density.
// carriedStart is the unrounded end pressure of the row this one continues,
// of which the start-pressure text is the rounded form: a method that carries
// no rounding starts from it, the program's method from the text.
SegmentDetails CalcSegmentDetails(const SegmentTexts& texts, const PassSettings& settings, int row,
                                  std::optional<GaugePressure> carriedStart = std::nullopt);

// The calculation of the rows of one pass, with what it takes from the
// pass's settings found once; CalcSegmentDetails makes one for its row. The
// settings must outlive it.
class SegmentCalculator {
 public:
  explicit SegmentCalculator(const PassSettings& settings);
  SegmentDetails Details(const SegmentTexts& texts, int row,
                         std::optional<GaugePressure> carriedStart = std::nullopt) const;

 private:
  const PassSettings& settings_;
  const MethodConstants& method_;
  std::optional<double> limit_;  // of the velocity, by the category
};

// The end-pressure text of one complete row, as CalcSegmentDetails gives it.
std::string CalcSegment(const SegmentTexts& texts, const PassSettings& settings, int row,
                        std::optional<GaugePressure> carriedStart = std::nullopt);

}  // namespace gascalc
