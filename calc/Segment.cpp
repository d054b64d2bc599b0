#include "Segment.h"

#include <cmath>
#include <limits>
#include <string>

#include "CalcError.h"
#include "Numbers.h"
#include "PipeCatalogue.h"
#include "SegmentConstants.h"
#include "VisibleText.h"

namespace gascalc {

WallRoughness Roughness(std::string_view material) {
  if (material == MaterialPolyethylene) return {kPolyethyleneRoughness};
  if (material == MaterialSteel) return {kSteelRoughness};
  if (material == MaterialUsedSteel) return {kUsedSteelRoughness};
  return {0.0};
}

double FrictionFactor(double re, WallRoughness n, Centimetres d, const CalcParams& params) {
  const double re1 = params.Re1;
  const double re2 = params.Re2;
  const double re3 = params.Re3;
  double lambda = 0.0;
  if (re <= re1) lambda = kLaminarCoefficient / re;  // laminar
  if (re1 < re && re <= re2) {                       // critical
    lambda = kCriticalCoefficient * std::pow(re, kCriticalExponent);
  }
  const double roughnessNumber = re * n.value / d.value;
  if (roughnessNumber < kRoughnessThreshold) {  // hydraulically smooth wall
    if (re2 < re && re <= re3) lambda = kSmoothCoefficient / std::pow(re, kSmoothExponent);
    if (re > re3) {
      const double denominator = kSmoothLogCoefficient * std::log10(re) - kSmoothLogOffset;
      lambda = 1 / (denominator * denominator);
    }
  }
  if (roughnessNumber > kRoughnessThreshold && re > re2) {  // rough
    lambda =
        kRoughCoefficient * std::pow(n.value / d.value + kRoughReynoldsTerm / re, kRoughExponent);
  }
  return lambda;
}

namespace {

const char* ColumnTitle(int col) {
  switch (col) {
    case ColFlow:
      return "расход Q";
    case ColLength:
      return "длина L";
    case ColDiameter:
      return "диаметр Dy";
    case ColStartPressure:
      return "давление в начале участка";
    default:
      return "";
  }
}

double ReadCellNumber(std::string_view text, int row, int col) {
  if (const auto value = ReadNumber(text)) return *value;
  throw CalcError("Строка " + std::to_string(row) + ": значение " + Quoted(text) + " в столбце «" +
                      ColumnTitle(col) + "» не является числом.",
                  row, col);
}

[[noreturn]] void ThrowZero(std::string_view text, int row, int col) {
  throw CalcError("Строка " + std::to_string(row) + ": " + ColumnTitle(col) + " " + Quoted(text) +
                      " равен нулю, расчет невозможен (деление на ноль).",
                  row, col);
}

// The text of a computed end pressure E with the method's decimals, or the
// no-pressure marker when it rounds below zero.
std::string PressureText(GaugePressure end, int decimals, int row) {
  const double e = end.value;
  if (e == -std::numeric_limits<double>::infinity()) return std::string(NoPressureMarker);
  if (!std::isfinite(e)) {
    throw CalcError("Строка " + std::to_string(row) +
                        ": давление в конце участка не вычисляется — исходные числа слишком "
                        "велики или слишком малы. Проверьте расход, длину, диаметр и давление.",
                    row, ColEndPressure);
  }
  if (const auto quick = FormatHalfAwayQuickly(e, decimals)) return std::string(quick->Text());
  std::string text = FormatHalfAway(e, decimals);
  if (text.front() == '-') return std::string(NoPressureMarker);
  return text;
}

bool IsPositive(double value) {
  return value > 0 && std::isfinite(value);
}

// The gas the method takes: its own, or the calculation's, which must be
// one a calculation can be made for.
GasProperties GasOf(const MethodConstants& method, const PassSettings& settings, int row) {
  if (method.fixedGas) return *method.fixedGas;
  if (!IsPositive(settings.gas.viscosity) || !IsPositive(settings.gas.density)) {
    throw CalcError("Строка " + std::to_string(row) +
                        ": свойства газа заданы неверно — кинематическая вязкость и плотность "
                        "должны быть положительными числами.",
                    row);
  }
  return settings.gas;
}

// The diameter the formulas take for column 6's number.
Millimetres InnerDiameter(const MethodConstants& method, Millimetres column6,
                          std::string_view material, bool& notInTable) {
  notInTable = false;
  if (!method.steelInnerDiameters || (material != MaterialSteel && material != MaterialUsedSteel)) {
    return column6;
  }
  if (const SteelPipe* pipe = SteelPipeOf(column6.value)) return {InnerDiameter(*pipe)};
  notInTable = true;
  return column6;
}

}  // namespace

SegmentCalculator::SegmentCalculator(const PassSettings& settings)
    : settings_(settings),
      method_(ConstantsOf(settings.method)),
      limit_(NoiseLimit(settings.category)) {}

SegmentDetails SegmentCalculator::Details(const SegmentTexts& texts, int row,
                                          std::optional<GaugePressure> carriedStart) const {
  const PassSettings& settings = settings_;
  const MethodConstants& method = method_;
  const CalcParams& params = settings.params;
  const bool quadratic = params.Law == PressureLaw::Quadratic;
  const double atmospheric =
      quadratic ? method.quadraticAtmospheric : method.linearAtmospheric;  // in the law's unit
  // Every input is read before anything is computed, in the order 6, 3, 4, 7.
  const Millimetres column6{ReadCellNumber(texts.diameter, row, ColDiameter)};
  const double q = ReadCellNumber(texts.flow, row, ColFlow);
  const double l = ReadCellNumber(texts.length, row, ColLength);
  const bool markerStart = IsPressureMarker(texts.startPressure);
  // A marker start has no pressure left at all.
  std::optional<GaugePressure> start =
      markerStart ? std::nullopt
                  : std::optional(
                        GaugePressure{ReadCellNumber(texts.startPressure, row, ColStartPressure)});
  if (start && carriedStart && method.carriesUnrounded) start = carriedStart;
  const AbsolutePressure p = start ? ToAbsolute(*start, atmospheric) : AbsolutePressure{0.0};
  const WallRoughness n = Roughness(texts.material);

  if (column6.value == 0) ThrowZero(texts.diameter, row, ColDiameter);
  if (q == 0) ThrowZero(texts.flow, row, ColFlow);
  const GasProperties gas = GasOf(method, settings, row);

  SegmentDetails details;
  const Millimetres diameter =
      InnerDiameter(method, column6, texts.material, details.diameterNotInTable);
  details.diameter = diameter;
  details.law = params.Law;
  details.start = start;
  const Centimetres d = ToCentimetres(diameter);
  const double re = (method.reynoldsCoefficient * q) / (gas.viscosity * d.value / kViscosityScale);
  const double velocity =
      q / (d.value * d.value * kVelocityFactor * method.velocityPi) * kVelocityScale;  // m/s
  const double lambda = FrictionFactor(re, n, d, params);
  details.reynolds = re;
  details.velocity = velocity;
  details.friction = lambda;
  const double q2 = q * q;
  const double d5 = d.value * d.value * d.value * d.value * d.value;
  const int decimals = quadratic ? method.quadraticDecimals : method.linearDecimals;

  if (!quadratic) {
    const double loss = kLinearCoefficient * lambda * q2 * gas.density * l / d5;  // Pa
    const GaugePressure end = ToGauge(AbsolutePressure{p.value - loss}, atmospheric);
    details.text = PressureText(end, decimals, row);
    if (std::isfinite(loss)) details.loss = loss;
    if (details.text != NoPressureMarker) details.end = end;
  } else {
    const double delta = kQuadraticCoefficient * lambda * q2 * gas.density * l / d5;  // MPa²
    if (p.value * p.value < delta) {
      details.text = std::string(NoPressureMarker);
    } else {
      const AbsolutePressure end{std::sqrt(p.value * p.value - delta)};
      details.text = PressureText(ToGauge(end, atmospheric), decimals, row);
      details.loss = p.value - end.value;
      if (details.text != NoPressureMarker) details.end = ToGauge(end, atmospheric);
    }
  }

  double tested = velocity;
  if (method.noiseAtWorkingPressure) {
    // The gas expands as its pressure falls, so the end is where it is
    // fastest. Where it does not reach the end, it is judged at the start,
    // the one pressure it is known to have; with none, at normal conditions.
    const std::optional<GaugePressure> at = details.end ? details.end : start;
    if (at) {
      const double absoluteMpa =
          quadratic ? at->value + method.quadraticAtmospheric
                    : at->value / kPascalsPerMegapascal + method.quadraticAtmospheric;
      tested = velocity * method.quadraticAtmospheric / absoluteMpa;
    }
    details.workingVelocity = tested;
  }
  details.overLimit = limit_ && tested > *limit_;
  if (settings.noise && details.overLimit) {
    details.text = std::string(NoiseMarker);
    details.noisy = true;
  }
  return details;
}

SegmentDetails CalcSegmentDetails(const SegmentTexts& texts, const PassSettings& settings, int row,
                                  std::optional<GaugePressure> carriedStart) {
  return SegmentCalculator(settings).Details(texts, row, carriedStart);
}

std::string CalcSegment(const SegmentTexts& texts, const PassSettings& settings, int row,
                        std::optional<GaugePressure> carriedStart) {
  return CalcSegmentDetails(texts, settings, row, carriedStart).text;
}

}  // namespace gascalc
