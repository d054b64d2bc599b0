#include "PipeCatalogue.h"

#include <cmath>
#include <vector>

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

std::string Size(double outer, double wall) {
  std::string text = FormatFixed(outer, 1);
  if (text.ends_with(",0")) text.resize(text.size() - 2);
  return text + "×" + FormatFixed(wall, 1);
}

}  // namespace

std::string SdrText(double sdr) {
  std::string text = FormatFixed(sdr, 1);
  if (text.ends_with(",0")) text.resize(text.size() - 2);
  return text;
}

std::optional<PePipe> PeCatalogueOf(std::string_view inner) {
  struct Entry {
    std::string inner;
    PePipe pipe;
  };
  static const std::vector<Entry> catalogue = [] {
    std::vector<Entry> all;
    for (std::size_t ratio = 0; ratio < SdrChoices.size(); ++ratio) {
      for (std::size_t size = 0; size < PeOuterDiameters.size(); ++size) {
        const int outer = PeOuterDiameters[size];
        all.push_back({PeInnerDiameter(outer, SdrChoices[ratio].sdr),
                       {outer, &SdrChoices[ratio], PeNominalWalls[ratio][size]}});
      }
    }
    return all;
  }();
  for (const Entry& entry : catalogue) {
    if (entry.inner == inner) return entry.pipe;
  }
  return std::nullopt;
}

PipeDesignation DesignationOf(std::string_view material, std::string_view diameter) {
  PipeDesignation designation{std::string(diameter), {}, false};
  const auto value = ReadNumber(diameter);
  if (!value || !std::isfinite(*value)) return designation;
  if (material == MaterialPolyethylene) {
    if (const auto pipe = PeCatalogueOf(FormatFixed2(*value))) {
      return {std::string(PeGrade) + " SDR " + SdrText(pipe->ratio->sdr) + " " +
                  Size(pipe->outer, pipe->wall),
              PeStandard, true};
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
