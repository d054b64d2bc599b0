#pragma once

#include "CalcTypes.h"

namespace gascalc::ui {

// The colour the tie-in pressure edit takes.
enum class EditColour { Keep, Silver, Cream };

// What the category's limits make of a tie-in pressure.
struct TieInVerdict {
  bool rejected = false;  // the value breaks a limit: say so and fall back to "0"
  EditColour colour = EditColour::Keep;
  bool operator==(const TieInVerdict&) const = default;
};

// The limits are inclusive: 1,2 MPa for high and medium pressure, 5000 Pa for
// low pressure, and 0,3 MPa on top for medium pressure. A value over the
// first limit turns the edit silver while the message shows (the "0" it
// falls back to is cream again); one over medium pressure's 0,3 leaves the
// edit cream. No category checks nothing.
TieInVerdict CheckTieIn(NetworkCategory category, double value);

}  // namespace gascalc::ui
