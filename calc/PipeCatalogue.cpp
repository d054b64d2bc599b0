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

}  // namespace gascalc
