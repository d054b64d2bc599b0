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

EndState EndStateOf(const CalculationFigures& figures, int row) {
  const std::string_view end = figures.Table().Cell(ColEndPressure, row);
  if (end == NoPressureMarker) {
    return figures.BelowNoise(row) ? EndState::NotCalculated : EndState::GasRunsOut;
  }
  if (!HasValue(end) || end == NoiseMarker) return EndState::NotCalculated;
  const auto details = figures.Details(row);
  return details && details->end ? EndState::Calculated : EndState::NotCalculated;
}

DeadEndCheck CheckDeadEnd(const CalculationFigures::DeadEnd& deadEnd, EndState state,
                          const PressureRequirement& requirement, PressureLaw law) {
  using enum DeadEndCheck::Outcome;
  DeadEndCheck check;
  if (!requirement.Any()) return check;
  std::optional<double> required = requirement.least;
  if (requirement.allowedLoss) {
    if (!deadEnd.start) return check;
    const double fromStart = *deadEnd.start - *requirement.allowedLoss;
    required = required ? std::max(*required, fromStart) : fromStart;
  }
  check.required = required;
  if (state == EndState::GasRunsOut) {
    check.outcome = NotMet;
    return check;
  }
  if (state != EndState::Calculated || !deadEnd.end) return check;
  const double margin = (*deadEnd.end - *required) * UnitsOfFigures(law).lossScale;
  if (!std::isfinite(margin)) return check;
  check.margin = margin;
  check.outcome = margin > -kMarginTolerance ? Met : NotMet;
  return check;
}

PressureVerdict CheckPressures(const CalculationFigures& figures,
                               const PressureRequirement& requirement,
                               const std::function<void()>& breathe) {
  PressureVerdict verdict;
  if (!requirement.Any()) return verdict;
  const PressureLaw law = figures.Settings().params.Law;
  bool anyMargin = false;
  const auto list = [](std::vector<int>& rows, int& count, int row) {
    if (count < PressureVerdict::kListed) rows.push_back(row);
    ++count;
  };
  for (const CalculationFigures::DeadEnd& deadEnd : figures.DeadEnds(breathe)) {
    ++verdict.deadEnds;
    const DeadEndCheck check =
        CheckDeadEnd(deadEnd, EndStateOf(figures, deadEnd.row), requirement, law);
    switch (check.outcome) {
      case DeadEndCheck::Outcome::NotMet:
        list(verdict.failing, verdict.failingCount, deadEnd.row);
        break;
      case DeadEndCheck::Outcome::Unchecked:
        list(verdict.unchecked, verdict.uncheckedCount, deadEnd.row);
        break;
      case DeadEndCheck::Outcome::Met:
        if (!anyMargin || *check.margin < verdict.tightestMargin) {
          anyMargin = true;
          verdict.tightestRow = deadEnd.row;
          verdict.tightestMargin = *check.margin;
        }
        break;
    }
  }
  using enum PressureVerdict::Outcome;
  if (verdict.deadEnds == 0 || verdict.failingCount > 0) {
    verdict.outcome = NotMet;
  } else {
    verdict.outcome = verdict.uncheckedCount > 0 ? Unchecked : Met;
  }
  return verdict;
}

namespace {

// «3», «4» и еще 5
std::string NodeList(const CalculationFigures& figures, const std::vector<int>& rows, int count) {
  std::string nodes;
  for (const int row : rows) {
    if (!nodes.empty()) nodes += ", ";
    nodes += NodeName(figures, row);
  }
  const int unlisted = count - static_cast<int>(rows.size());
  if (unlisted > 0) nodes += " и еще " + std::to_string(unlisted);
  return nodes;
}

std::string UncheckedText(const PressureVerdict& verdict, const CalculationFigures& figures) {
  const bool one = verdict.uncheckedCount == 1;
  return std::string(one ? "в узле " : "в узлах ") +
         NodeList(figures, verdict.unchecked, verdict.uncheckedCount) +
         (one ? ": давление в нем не рассчитано" : ": давление в них не рассчитано");
}

}  // namespace

std::string VerdictText(const PressureVerdict& verdict, const CalculationFigures& figures) {
  const std::string deadEnds = "тупиковых узлов: " + std::to_string(verdict.deadEnds);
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
    case PressureVerdict::Outcome::Unchecked:
      return "Требуемое давление не проверено " + UncheckedText(verdict, figures) + " (" +
             deadEnds + ", из них не проверено: " + std::to_string(verdict.uncheckedCount) + ").";
    case PressureVerdict::Outcome::NotMet:
      break;
  }
  if (verdict.deadEnds == 0) {
    return "Требуемое давление не проверено: в расчете нет тупиковых узлов.";
  }
  std::string text = std::string("Требуемое давление не обеспечено ") +
                     (verdict.failingCount == 1 ? "в узле " : "в узлах ") +
                     NodeList(figures, verdict.failing, verdict.failingCount) + " (" + deadEnds +
                     ", из них не обеспечено: " + std::to_string(verdict.failingCount) + ").";
  if (verdict.uncheckedCount > 0) {
    text += " Не проверено " + UncheckedText(verdict, figures) + ".";
  }
  return text;
}

}  // namespace gascalc
