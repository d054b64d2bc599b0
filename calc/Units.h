#pragma once

#include "SegmentConstants.h"

// Quantities that the segment calculation would otherwise pass as bare
// doubles of different units side by side. Each is a type of its own, so that
// a swap or a missed conversion does not compile; the formulas work on .value.

namespace gascalc {

struct Millimetres {
  double value;
};

struct Centimetres {
  double value;
};

// The absolute roughness of a pipe wall, cm. Not a Centimetres: a roughness
// and a diameter must never change places.
struct WallRoughness {
  double value;
};

// Column 6's diameter in the centimetres of the formulas.
constexpr Centimetres ToCentimetres(Millimetres length) {
  return {length.value / kDiameterScale};
}

// A pressure as the table shows it: MPa under the quadratic law, Pa under the
// linear one.
struct GaugePressure {
  double value;
};

// A pressure as the formulas take it, in the unit of the law in force. Under
// the linear law the atmospheric pressure added is taken off again, so there
// it cancels.
struct AbsolutePressure {
  double value;
};

// The atmospheric pressure is the method's, in the unit of the law.
constexpr AbsolutePressure ToAbsolute(GaugePressure pressure, double atmospheric) {
  return {pressure.value + atmospheric};
}

constexpr GaugePressure ToGauge(AbsolutePressure pressure, double atmospheric) {
  return {pressure.value - atmospheric};
}

}  // namespace gascalc
