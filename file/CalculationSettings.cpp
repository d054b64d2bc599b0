#include "CalculationSettings.h"

#include <algorithm>
#include <cmath>

#include "Numbers.h"

namespace gascalc {
namespace {

bool IsNumberKey(std::string_view key) {
  return key == kViscosityKey || key == kDensityKey || key == kRequiredKey ||
         key == kAllowedLossKey;
}

// Every number of the block is a physical quantity that zero or less makes
// meaningless: a gas without viscosity, a pressure of nothing to keep.
std::optional<double> PositiveNumber(std::string_view text) {
  const auto value = ReadNumber(text);
  if (!value || !std::isfinite(*value) || *value <= 0) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::string_view> CalculationSettings::Value(std::string_view key) const {
  const auto found =
      std::ranges::find_if(entries_, [&](const Entry& entry) { return entry.key == key; });
  if (found == entries_.end()) return std::nullopt;
  return found->value;
}

void CalculationSettings::Set(std::string_view key, std::string_view value) {
  const auto found =
      std::ranges::find_if(entries_, [&](const Entry& entry) { return entry.key == key; });
  if (found != entries_.end()) {
    found->value = value;
  } else {
    entries_.push_back({std::string(key), std::string(value)});
  }
}

void CalculationSettings::Remove(std::string_view key) {
  std::erase_if(entries_, [&](const Entry& entry) { return entry.key == key; });
}

CalcMethod CalculationSettings::Method() const {
  return Value(kMethodKey) == kRefinedMethodText ? CalcMethod::Refined : CalcMethod::Program;
}

void CalculationSettings::SetMethod(CalcMethod method) {
  if (method == CalcMethod::Program && !Value(kMethodKey)) return;
  Set(kMethodKey, method == CalcMethod::Refined ? kRefinedMethodText : kProgramMethodText);
}

std::optional<double> CalculationSettings::Number(std::string_view key) const {
  const auto text = Value(key);
  return text ? PositiveNumber(*text) : std::nullopt;
}

GasProperties CalculationSettings::Gas() const {
  GasProperties gas;
  gas.viscosity = Number(kViscosityKey).value_or(gas.viscosity);
  gas.density = Number(kDensityKey).value_or(gas.density);
  return gas;
}

std::optional<double> CalculationSettings::RequiredPressure() const {
  return Number(kRequiredKey);
}

std::optional<double> CalculationSettings::AllowedLoss() const {
  return Number(kAllowedLossKey);
}

PressureRequirement CalculationSettings::Requirement(NetworkCategory category) const {
  PressureRequirement requirement;
  requirement.least = RequiredPressure();
  if (category == NetworkCategory::Low) requirement.allowedLoss = AllowedLoss();
  return requirement;
}

PassSettings CalculationSettings::ForPass(NetworkCategory category, bool noise) const {
  PassSettings settings = PassSettings::ForCategory(category, noise);
  settings.method = Method();
  settings.gas = Gas();
  return settings;
}

std::optional<std::string> SettingProblem(std::string_view key, std::string_view value) {
  if (key == kMethodKey && value != kProgramMethodText && value != kRefinedMethodText) {
    return "методика расчета должна быть «" + std::string(kProgramMethodText) + "» или «" +
           std::string(kRefinedMethodText) + "».";
  }
  if (IsNumberKey(key) && !PositiveNumber(value)) {
    return "ожидается положительное число (с десятичной запятой).";
  }
  return std::nullopt;
}

}  // namespace gascalc
