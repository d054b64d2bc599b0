#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CalculationFigures.h"

namespace gascalc {

// What every dead end of a calculation must keep, in the unit of the
// pressures of the law in force (MPa under the quadratic law, Pa under the
// linear one). Both may be given; a dead end must then meet both.
struct PressureRequirement {
  // The least pressure at every dead end.
  std::optional<double> least = std::nullopt;
  // The loss allowed from the pressure its route starts with (the tie-in's
  // for a route from it): a low-pressure network's requirement.
  std::optional<double> allowedLoss = std::nullopt;

  bool Any() const { return least || allowedLoss; }
  bool operator==(const PressureRequirement&) const = default;
};

// What the table says at a dead end.
enum class EndState {
  Calculated,     // an end pressure, shown as a number
  GasRunsOut,     // "нет давления": the gas does not reach the end
  NotCalculated,  // none worked out: the row or one up the network is noisy,
                  // incomplete or does not calculate
};
EndState EndStateOf(const CalculationFigures& figures, int row);

// One dead end against the requirement.
struct DeadEndCheck {
  enum class Outcome {
    Met,        // the end keeps what it must
    NotMet,     // it does not, or the gas does not reach it
    Unchecked,  // its pressure, or the one its route starts with, is not worked out
  };
  // The pressure the end must keep; none where it depends on a route start
  // that is no number.
  std::optional<double> required;
  // The end pressure less the required one, in the unit of the loss
  // (FigureUnits); none where either is unknown.
  std::optional<double> margin;
  Outcome outcome = Outcome::Unchecked;
  bool Met() const { return outcome == Outcome::Met; }
};
DeadEndCheck CheckDeadEnd(const CalculationFigures::DeadEnd& deadEnd, EndState state,
                          const PressureRequirement& requirement, PressureLaw law);

// The conclusion over all dead ends.
struct PressureVerdict {
  enum class Outcome {
    NoRequirement,  // nothing to check against
    Met,            // every dead end keeps what it must
    NotMet,         // a dead end does not, or the table has none
    Unchecked,      // none fails, but some have no pressure worked out
  };
  Outcome outcome = Outcome::NoRequirement;
  int deadEnds = 0;
  // The dead ends that fail and those not checked, as rows in the dead-end
  // order; only the first kListed of each are kept, the counts count them all.
  static constexpr int kListed = 20;
  std::vector<int> failing;
  int failingCount = 0;
  std::vector<int> unchecked;
  int uncheckedCount = 0;
  // Met: the dead end with the least margin, and that margin (in the unit of
  // the loss).
  int tightestRow = 0;
  double tightestMargin = 0;

  bool Met() const { return outcome == Outcome::Met; }
};
// `breathe`, when given, is called every thousand rows or so.
PressureVerdict CheckPressures(const CalculationFigures& figures,
                               const PressureRequirement& requirement,
                               const std::function<void()>& breathe = {});

// The verdict in one sentence, for the window, the document and the batch;
// nodes are named by their end-node texts, quoted.
std::string VerdictText(const PressureVerdict& verdict, const CalculationFigures& figures);

}  // namespace gascalc
