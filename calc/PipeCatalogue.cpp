#include "PipeCatalogue.h"

#include <cmath>

#include "CalcError.h"
#include "Numbers.h"

namespace gascalc {

const SteelPipe* SteelPipeOf(double nominalMm) {
  for (const SteelPipe& pipe : SteelPipes) {
    if (pipe.nominal == nominalMm) return &pipe;
  }
  return nullptr;
}

std::string PeInnerDiameter(double outerMm, double sdr) {
  if (!(sdr > 0) || !std::isfinite(sdr) || !std::isfinite(outerMm)) {
    throw CalcError("Сначала выберите SDR полиэтиленовой трубы, затем ее наружный диаметр.");
  }
  const double wall = outerMm / sdr;
  const double inner = outerMm - wall * 2;
  return FormatFixed2(inner);
}

namespace {

// "11", "17,6": as few decimals as the ratio has.
std::string RatioText(double sdr) {
  std::string text = FormatFixed(sdr, 1);
  if (text.ends_with(",0")) text.resize(text.size() - 2);
  return text;
}

std::string Size(double outer, double wall) {
  std::string text = FormatFixed(outer, 1);
  if (text.ends_with(",0")) text.resize(text.size() - 2);
  return text + "×" + FormatFixed(wall, 1);
}

}  // namespace

PipeDesignation DesignationOf(std::string_view material, std::string_view diameter) {
  PipeDesignation designation{std::string(diameter), {}, false};
  const auto value = ReadNumber(diameter);
  if (!value || !std::isfinite(*value)) return designation;
  if (material == MaterialPolyethylene) {
    const std::string inner = FormatFixed2(*value);
    for (std::size_t ratio = 0; ratio < SdrChoices.size(); ++ratio) {
      for (std::size_t size = 0; size < PeOuterDiameters.size(); ++size) {
        const double sdr = SdrChoices[ratio].sdr;
        const int outer = PeOuterDiameters[size];
        if (PeInnerDiameter(outer, sdr) != inner) continue;
        return {std::string(PeGrade) + " SDR " + RatioText(sdr) + " " +
                    Size(outer, PeNominalWalls[ratio][size]),
                PeStandard, true};
      }
    }
  } else if (material == MaterialSteel || material == MaterialUsedSteel) {
    if (const SteelPipe* pipe = SteelPipeOf(*value)) {
      return {"Ду" + std::to_string(pipe->nominal) + " " + Size(pipe->outer, pipe->wall),
              pipe->standard, true};
    }
  }
  return designation;
}

}  // namespace gascalc
