#pragma once

#include <numbers>
#include <optional>
#include <string_view>

#include "SegmentConstants.h"

namespace gascalc {

// The two methods a calculation can be made by. Both use the same formulas,
// flow regimes and laws; they differ only in the constants below.
enum class CalcMethod {
  // The program's own: its results stay byte for byte what stored files hold.
  Program,
  // The code of practice without the program's roundings: the gas's real
  // viscosity, π and the atmospheric pressure exact, no rounding carried
  // from row to row, steel pipes by their real inner diameter, the noise
  // test at the working pressure.
  Refined,
};

// The gas a calculation is made for.
struct GasProperties {
  double viscosity = 14.3;  // kinematic, millionths of m²/s
  double density = 0.78;    // at normal conditions, kg/m³

  bool operator==(const GasProperties&) const = default;
};

// Everything one method sets in the segment calculation, said once.
struct MethodConstants {
  std::string_view name;  // as the user reads it
  // Re = (reynoldsCoefficient · Q) / (ν · d) with Q in m³/h, d in cm, ν in m²/s.
  double reynoldsCoefficient;
  // π in the velocity v = Q / (d · d · kVelocityFactor · π) · kVelocityScale.
  double velocityPi;
  // Added to a gauge pressure in the unit of the law: MPa under the quadratic
  // law, Pa under the linear one (where it cancels).
  double quadraticAtmospheric;
  double linearAtmospheric;
  // Decimals of a result text: MPa under the quadratic law, Pa under the
  // linear one.
  int quadraticDecimals;
  int linearDecimals;
  // A row starts from the unrounded end pressure of the row it continues,
  // not from that row's text.
  bool carriesUnrounded;
  // Steel pipes by the inner diameter of the pipe their nominal diameter
  // stands for (SteelPipes), not by the nominal diameter itself.
  bool steelInnerDiameters;
  // The noise test takes the velocity at the segment's pressure, not at
  // normal conditions.
  bool noiseAtWorkingPressure;
  // The gas the method always takes; none for the calculation's own.
  std::optional<GasProperties> fixedGas;
};

inline constexpr MethodConstants kProgramMethod = {
    .name = "Методика программы",
    .reynoldsCoefficient = kReynoldsCoefficient,
    .velocityPi = kVelocityPi,
    .quadraticAtmospheric = kAtmosphericPressure,
    .linearAtmospheric = kAtmosphericPressure,
    .quadraticDecimals = 2,
    .linearDecimals = 2,
    .carriesUnrounded = false,
    .steelInnerDiameters = false,
    .noiseAtWorkingPressure = false,
    .fixedGas = GasProperties{.viscosity = kKinematicViscosity, .density = kGasDensity},
};

inline constexpr double kStandardAtmosphere = 0.101325;  // MPa

inline constexpr MethodConstants kRefinedMethod = {
    .name = "Методика СП 42-101-2003 (уточненная)",
    // 1/(9π): the 3600 s/h over the 4 of πd²/4 and the 100 cm per m.
    .reynoldsCoefficient = 1 / (9 * std::numbers::pi),
    .velocityPi = std::numbers::pi,
    .quadraticAtmospheric = kStandardAtmosphere,
    .linearAtmospheric = kStandardAtmosphere * kPascalsPerMegapascal,
    .quadraticDecimals = 4,
    .linearDecimals = 1,
    .carriesUnrounded = true,
    .steelInnerDiameters = true,
    .noiseAtWorkingPressure = true,
    .fixedGas = std::nullopt,
};

constexpr const MethodConstants& ConstantsOf(CalcMethod method) {
  return method == CalcMethod::Refined ? kRefinedMethod : kProgramMethod;
}

// The method's name for the window, the document and the batch.
constexpr std::string_view MethodName(CalcMethod method) {
  return ConstantsOf(method).name;
}

}  // namespace gascalc
