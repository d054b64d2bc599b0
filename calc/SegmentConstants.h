#pragma once

// The constants of the segment calculation, with the values of the method of
// SP 42-101-2003 as this program rounds them. The formulas use them in the
// order the method writes them, factor by factor; none is folded into another,
// so that every result stays the same to the last bit. Where the refined
// method takes other values, the program's are gathered with them per method
// in Methods.h.

namespace gascalc {

// Added to a gauge start pressure and taken off the end pressure, MPa. The
// linear law takes it off what it added, so there it cancels.
inline constexpr double kAtmosphericPressure = 0.1;

// Pa per MPa: the pressures of the linear law against those of the quadratic one.
inline constexpr double kPascalsPerMegapascal = 1000000;

// Column 6 holds millimetres, the formulas take centimetres: d = D / 10, cm.
inline constexpr double kDiameterScale = 10;

// Re = (kReynoldsCoefficient · Q) / (kKinematicViscosity · d / kViscosityScale)
// with Q in m³/h and d in cm: 1/(9π), rounded.
inline constexpr double kReynoldsCoefficient = 0.0354;
// Of natural gas, in millionths of m²/s.
inline constexpr double kKinematicViscosity = 1.4;
// Millionths per unit: turns kKinematicViscosity into m²/s.
inline constexpr double kViscosityScale = 1000000;

// v = Q / (d · d · kVelocityFactor · kVelocityPi) · kVelocityScale, m/s with Q
// in m³/h and d in cm: 3600 s/h over the 4 of the circle's area πd²/4.
inline constexpr double kVelocityFactor = 900;
// π as the velocity formula rounds it.
inline constexpr double kVelocityPi = 3.14;
// cm² per m².
inline constexpr double kVelocityScale = 10000;

// The friction factor λ by flow regime; all of these are pure numbers.
// Laminar flow: λ = kLaminarCoefficient / Re.
inline constexpr double kLaminarCoefficient = 64;
// The critical zone: λ = kCriticalCoefficient · Re^kCriticalExponent.
inline constexpr double kCriticalCoefficient = 0.0025;
inline constexpr double kCriticalExponent = 0.333;
// Re · n / d below it is a hydraulically smooth wall, above it a rough one.
inline constexpr double kRoughnessThreshold = 23;
// A smooth wall up to Re3: λ = kSmoothCoefficient / Re^kSmoothExponent.
inline constexpr double kSmoothCoefficient = 0.3164;
inline constexpr double kSmoothExponent = 0.25;
// A smooth wall above Re3: λ = 1 / (kSmoothLogCoefficient · lg Re − kSmoothLogOffset)².
inline constexpr double kSmoothLogCoefficient = 1.82;
inline constexpr double kSmoothLogOffset = 1.64;
// A rough wall: λ = kRoughCoefficient · (n / d + kRoughReynoldsTerm / Re)^kRoughExponent.
inline constexpr double kRoughCoefficient = 0.11;
inline constexpr double kRoughReynoldsTerm = 68;
inline constexpr double kRoughExponent = 0.25;

// Of natural gas at normal conditions, kg/m³.
inline constexpr double kGasDensity = 0.78;
// The linear law's loss in Pa (Q in m³/h, L in m, d in cm): 626.1 of the
// method with 10 % for local resistances.
inline constexpr double kLinearCoefficient = 688.71;
// The quadratic law's loss in MPa² (same units): 1.2687·10⁻⁴ of the method
// with 10 % for local resistances.
inline constexpr double kQuadraticCoefficient = 0.000139557;

// Absolute roughness of the pipe wall, cm.
inline constexpr double kPolyethyleneRoughness = 0.0007;
inline constexpr double kSteelRoughness = 0.01;
inline constexpr double kUsedSteelRoughness = 0.1;

}  // namespace gascalc
