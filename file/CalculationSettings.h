#pragma once

// What a calculation file holds besides the table: the method, the gas and
// the pressures the network must keep. The file's format has no place for
// them, so they stand as "key=value" lines in a block after the last cell,
// which every other reader of the format ignores. Keys this program does not
// know (those of a later version) are kept, in their order, and saved again.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CalcTypes.h"
#include "Methods.h"
#include "PressureCheck.h"

namespace gascalc {

// The keys the program knows.
inline constexpr std::string_view kMethodKey = "method";
inline constexpr std::string_view kViscosityKey = "viscosity";  // ν, millionths of m²/s
inline constexpr std::string_view kDensityKey = "density";      // ρ₀, kg/m³
// The least pressure every dead end must keep: MPa for high and medium
// pressure, Pa for low.
inline constexpr std::string_view kRequiredKey = "required";
// For low pressure: the loss allowed from the tie-in, Pa.
inline constexpr std::string_view kAllowedLossKey = "allowedLoss";

// The calculation document's data, printed in its title block.
inline constexpr std::string_view kDesignationKey = "designation";  // шифр
inline constexpr std::string_view kObjectKey = "object";
inline constexpr std::string_view kStageKey = "stage";  // «П» or «Р»
inline constexpr std::string_view kDateKey = "date";    // the calculation's date, dd.mm.yyyy
// The source data in free text, lines and all: a line break is written as
// "\n" and a backslash as "\\", so that the text stays one line of the block.
inline constexpr std::string_view kSourceKey = "source";

// The texts of the stage key's value.
inline constexpr std::string_view kDesignStage = "П";  // проектная документация
inline constexpr std::string_view kWorkingStage = "Р";  // рабочая документация

// The texts of the method key's value.
inline constexpr std::string_view kProgramMethodText = "program";
inline constexpr std::string_view kRefinedMethodText = "sp";

// The block's lines in their order. Values are texts as the file holds
// them; numbers have the decimal comma and are read by ReadNumber.
class CalculationSettings {
 public:
  struct Entry {
    std::string key;
    std::string value;
    bool operator==(const Entry&) const = default;
  };

  const std::vector<Entry>& Entries() const { return entries_; }
  // No block: what a calculation by the program's method with nothing else
  // set has, so that its file stays what it always was.
  bool Empty() const { return entries_.empty(); }
  std::optional<std::string_view> Value(std::string_view key) const;
  // Sets a key's value where the key stands, or adds it at the end.
  void Set(std::string_view key, std::string_view value);
  void Remove(std::string_view key);

  // The method; the program's when the block names none.
  CalcMethod Method() const;
  // Names the method. The program's is written only over a method the block
  // names: a calculation that never named one keeps no block for it.
  void SetMethod(CalcMethod method);
  // The gas, the default for what the block does not give.
  GasProperties Gas() const;
  // A text of the document's data, line breaks and all; empty when not set.
  std::string Text(std::string_view key) const;
  // Sets it, or removes the key for an empty text.
  void SetText(std::string_view key, std::string_view text);

  std::optional<double> RequiredPressure() const;
  std::optional<double> AllowedLoss() const;
  // What the dead ends are checked against under a category: the allowed
  // loss counts for low pressure only, where the pressures are in Pa.
  PressureRequirement Requirement(NetworkCategory category) const;

  // What a pass over the calculation outside the window reads: the law of
  // its category, its method and its gas.
  PassSettings ForPass(NetworkCategory category, bool noise) const;

  bool operator==(const CalculationSettings&) const = default;

 private:
  std::optional<double> Number(std::string_view key) const;

  std::vector<Entry> entries_;
};

// Why a key the program knows cannot have this value ("ожидается …"), or
// nothing when it can or the key is not one the program knows.
std::optional<std::string> SettingProblem(std::string_view key, std::string_view value);

}  // namespace gascalc
