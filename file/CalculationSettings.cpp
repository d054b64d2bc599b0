#include "CalculationSettings.h"

#include <algorithm>
#include <cmath>

#include "Numbers.h"

namespace gascalc {
namespace {

// The one key whose text may hold line breaks: escaped, so that it stays a
// line of the block.
bool IsEscapedKey(std::string_view key) {
  return key == kSourceKey;
}

std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;  // CR LF is one break
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

// Nothing when the text holds a backslash that starts no escape.
std::optional<std::string> Unescaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (i + 1 == text.size()) return std::nullopt;
    const char next = text[++i];
    if (next == 'n') {
      out += '\n';
    } else if (next == '\\') {
      out += '\\';
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// dd.mm.yyyy of a day that exists.
bool IsDate(std::string_view text) {
  if (text.size() != 10 || text[2] != '.' || text[5] != '.') return false;
  int parts[3] = {0, 0, 0};
  const std::size_t starts[3] = {0, 3, 6};
  const std::size_t lengths[3] = {2, 2, 4};
  for (int part = 0; part < 3; ++part) {
    for (std::size_t i = 0; i < lengths[part]; ++i) {
      const char c = text[starts[part] + i];
      if (c < '0' || c > '9') return false;
      parts[part] = parts[part] * 10 + (c - '0');
    }
  }
  const auto [day, month, year] = parts;
  if (month < 1 || month > 12 || day < 1 || year < 1) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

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

std::string CalculationSettings::Text(std::string_view key) const {
  const auto value = Value(key);
  if (!value) return {};
  if (!IsEscapedKey(key)) return std::string(*value);
  return Unescaped(*value).value_or(std::string(*value));
}

void CalculationSettings::SetText(std::string_view key, std::string_view text) {
  if (text.empty()) {
    Remove(key);
  } else {
    Set(key, IsEscapedKey(key) ? Escaped(text) : std::string(text));
  }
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
  if (key == kStageKey && value != kDesignStage && value != kWorkingStage) {
    return "стадия должна быть «" + std::string(kDesignStage) + "» или «" +
           std::string(kWorkingStage) + "».";
  }
  if (key == kDateKey && !IsDate(value)) {
    return "ожидается дата в виде ДД.ММ.ГГГГ.";
  }
  if (IsEscapedKey(key) && !Unescaped(value)) {
    return "обратная косая черта допускается только как «\\\\» или «\\n».";
  }
  return std::nullopt;
}

}  // namespace gascalc
