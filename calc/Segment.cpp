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

// The text of a computed end pressure E: "0.00", or the no-pressure marker
// when it rounds below zero.
std::string PressureText(GaugePressure end, int row) {
  const double e = end.value;
  if (e == -std::numeric_limits<double>::infinity()) return std::string(NoPressureMarker);
  if (!std::isfinite(e)) {
    throw CalcError("Строка " + std::to_string(row) +
                        ": давление в конце участка не вычисляется — исходные числа слишком "
                        "велики или слишком малы. Проверьте расход, длину, диаметр и давление.",
                    row, ColEndPressure);
  }
  std::string text = FormatFixed2(e);
  if (text.front() == '-') return std::string(NoPressureMarker);
  return text;
}

}  // namespace

SegmentDetails CalcSegmentDetails(const SegmentTexts& texts, const PassSettings& settings,
                                  int row) {
  const CalcParams& params = settings.params;
  // Every input is read before anything is computed, in the order 6, 3, 4, 7.
  const Millimetres diameter{ReadCellNumber(texts.diameter, row, ColDiameter)};
  const double q = ReadCellNumber(texts.flow, row, ColFlow);
  const double l = ReadCellNumber(texts.length, row, ColLength);
  const bool markerStart = IsPressureMarker(texts.startPressure);
  // A marker start has no pressure left at all.
  const std::optional<GaugePressure> start =
      markerStart ? std::nullopt
                  : std::optional(
                        GaugePressure{ReadCellNumber(texts.startPressure, row, ColStartPressure)});
  const AbsolutePressure p = start ? ToAbsolute(*start) : AbsolutePressure{0.0};
  const WallRoughness n = Roughness(texts.material);

  if (diameter.value == 0) ThrowZero(texts.diameter, row, ColDiameter);
  if (q == 0) ThrowZero(texts.flow, row, ColFlow);

  SegmentDetails details;
  details.diameter = diameter;
  details.law = params.Law;
  details.start = start;
  const Centimetres d = ToCentimetres(diameter);
  const double re = (kReynoldsCoefficient * q) / (kKinematicViscosity * d.value / kViscosityScale);
  const double velocity =
      q / (d.value * d.value * kVelocityFactor * kVelocityPi) * kVelocityScale;  // m/s
  const double lambda = FrictionFactor(re, n, d, params);
  details.reynolds = re;
  details.velocity = velocity;
  details.friction = lambda;
  const double q2 = q * q;
  const double d5 = d.value * d.value * d.value * d.value * d.value;

  if (params.Law == PressureLaw::Linear) {
    const double loss = kLinearCoefficient * lambda * q2 * kGasDensity * l / d5;  // Pa
    const GaugePressure end = ToGauge(AbsolutePressure{p.value - loss});
    details.text = PressureText(end, row);
    if (std::isfinite(loss)) details.loss = loss;
    if (details.text != NoPressureMarker) details.end = end;
  } else {
    const double delta = kQuadraticCoefficient * lambda * q2 * kGasDensity * l / d5;  // MPa²
    if (p.value * p.value < delta) {
      details.text = std::string(NoPressureMarker);
    } else {
      const AbsolutePressure end{std::sqrt(p.value * p.value - delta)};
      details.text = PressureText(ToGauge(end), row);
      details.loss = p.value - end.value;
      if (details.text != NoPressureMarker) details.end = ToGauge(end);
    }
  }

  const auto limit = NoiseLimit(settings.category);
  details.overLimit = limit && velocity > *limit;
  if (settings.noise && details.overLimit) {
    details.text = std::string(NoiseMarker);
    details.noisy = true;
  }
  return details;
}

std::string CalcSegment(const SegmentTexts& texts, const PassSettings& settings, int row) {
  return CalcSegmentDetails(texts, settings, row).text;
}

}  // namespace gascalc
