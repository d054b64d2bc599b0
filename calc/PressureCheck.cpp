#include "PressureCheck.h"

#include <algorithm>
#include <cmath>

#include "Numbers.h"
#include "VisibleText.h"

namespace gascalc {
namespace {

// Margins are shown with two decimals; one that shows as 0,00 is kept.
constexpr int kMarginDecimals = 2;
constexpr double kMarginTolerance = 0.005;

std::string NodeName(const CalculationFigures& figures, int row) {
  return Quoted(WithoutBlank(figures.Table().Cell(ColEndNode, row)));
}

}  // namespace

DeadEndCheck CheckDeadEnd(const CalculationFigures::DeadEnd& deadEnd,
                          const PressureRequirement& requirement, PressureLaw law) {
  DeadEndCheck check;
  if (!requirement.Any()) return check;
  std::optional<double> required = requirement.least;
  if (requirement.allowedLoss) {
    if (!deadEnd.start) return check;
    const double fromStart = *deadEnd.start - *requirement.allowedLoss;
    required = required ? std::max(*required, fromStart) : fromStart;
  }
  check.required = required;
  if (!deadEnd.end) return check;
  const double margin = (*deadEnd.end - *required) * UnitsOfFigures(law).lossScale;
  if (!std::isfinite(margin)) return check;
  check.margin = margin;
  check.met = margin > -kMarginTolerance;
  return check;
}

PressureVerdict CheckPressures(const CalculationFigures& figures,
                               const PressureRequirement& requirement,
                               const std::function<void()>& breathe) {
  PressureVerdict verdict;
  if (!requirement.Any()) return verdict;
  const PressureLaw law = figures.Settings().params.Law;
  bool anyMargin = false;
  for (const CalculationFigures::DeadEnd& deadEnd : figures.DeadEnds(breathe)) {
    ++verdict.deadEnds;
    const DeadEndCheck check = CheckDeadEnd(deadEnd, requirement, law);
    if (!check.met) {
      if (verdict.failingCount < PressureVerdict::kListed) verdict.failing.push_back(deadEnd.row);
      ++verdict.failingCount;
    } else if (!anyMargin || *check.margin < verdict.tightestMargin) {
      anyMargin = true;
      verdict.tightestRow = deadEnd.row;
      verdict.tightestMargin = *check.margin;
    }
  }
  const bool met = verdict.deadEnds > 0 && verdict.failingCount == 0;
  verdict.outcome = met ? PressureVerdict::Outcome::Met : PressureVerdict::Outcome::NotMet;
  return verdict;
}

std::string VerdictText(const PressureVerdict& verdict, const CalculationFigures& figures) {
  switch (verdict.outcome) {
    case PressureVerdict::Outcome::NoRequirement:
      return "Требуемое давление в тупиковых узлах не задано; проверка не выполнялась.";
    case PressureVerdict::Outcome::Met: {
      const std::string margin = FormatFixed(verdict.tightestMargin, kMarginDecimals) + " " +
                                 std::string(UnitsOfFigures(figures.Settings().params.Law).loss);
      const std::string node = NodeName(figures, verdict.tightestRow);
      if (verdict.deadEnds == 1) {
        return "Требуемое давление обеспечено в тупиковом узле " + node + ": запас " + margin + ".";
      }
      return "Требуемое давление обеспечено во всех тупиковых узлах (" +
             std::to_string(verdict.deadEnds) + "); наименьший запас — " + margin + " в узле " +
             node + ".";
    }
    case PressureVerdict::Outcome::NotMet:
      break;
  }
  if (verdict.deadEnds == 0) {
    return "Требуемое давление не проверено: в расчете нет тупиковых узлов.";
  }
  std::string nodes;
  for (const int row : verdict.failing) {
    if (!nodes.empty()) nodes += ", ";
    nodes += NodeName(figures, row);
  }
  const int unlisted = verdict.failingCount - static_cast<int>(verdict.failing.size());
  if (unlisted > 0) nodes += " и еще " + std::to_string(unlisted);
  return std::string("Требуемое давление не обеспечено ") +
         (verdict.failingCount == 1 ? "в узле " : "в узлах ") + nodes +
         " (тупиковых узлов: " + std::to_string(verdict.deadEnds) +
         ", из них не обеспечено: " + std::to_string(verdict.failingCount) + ").";
}

}  // namespace gascalc
