#include "Categories.h"

#include <array>

namespace gascalc {
namespace {

// In the order of the selector's items.
constexpr std::array<CategoryFacts, 3> kCategories = {{
    {.itemText = "высокого давления (1,2 категории)",
     .law = PressureLaw::Quadratic,
     .unit = "МПа",
     .startHeader = "Pн, МПа",
     .endHeader = "Pк, МПа",
     .startHint = "Давление газа в начале участка Рн, МПа",
     .endHint = "Давление газа в конце участка Рк, МПа",
     .hint = "Давление газа в газопроводе выс. давления 1-ой категории P=0,6-1,2 МПа, 2-ой "
             "категории Р=0,3-0,6 МПа",
     .noiseLimit = 25,
     .tieInLimit = 1.2,
     .tieInRangeTop = std::nullopt},
    {.itemText = "среднего давления",
     .law = PressureLaw::Quadratic,
     .unit = "МПа",
     .startHeader = "Pн, МПа",
     .endHeader = "Pк, МПа",
     .startHint = "Давление газа в начале участка Рн, МПа",
     .endHint = "Давление газа в конце участка Рк, МПа",
     .hint = "Давление газа в газопроводе среднего давления Р=0,005-0,3 МПа",
     .noiseLimit = 15,
     .tieInLimit = 1.2,
     .tieInRangeTop = 0.3},
    {.itemText = "низкого давления",
     .law = PressureLaw::Linear,
     .unit = "Па",
     .startHeader = "Pн, Па",
     .endHeader = "Pк, Па",
     .startHint = "Давление газа в начале участка Рн, Па",
     .endHint = "Давление газа в конце участка Рк, Па",
     .hint = "Давление газа в газопроводе низкого давления до Р=0,005 МПа",
     .noiseLimit = 7,
     .tieInLimit = 5000,
     .tieInRangeTop = std::nullopt},
}};

}  // namespace

const CategoryFacts* FactsOf(NetworkCategory category) {
  const auto index = static_cast<int>(category);
  return index >= 0 && index < static_cast<int>(kCategories.size()) ? &kCategories[index] : nullptr;
}

NetworkCategory CategoryFromIndex(long long index) {
  return index >= 0 && index < static_cast<long long>(kCategories.size())
             ? static_cast<NetworkCategory>(index)
             : NetworkCategory::None;
}

std::string_view CategoryItemText(NetworkCategory category) {
  const CategoryFacts* facts = FactsOf(category);
  return facts ? facts->itemText : std::string_view();
}

std::string_view PressureUnit(NetworkCategory category) {
  const CategoryFacts* facts = FactsOf(category);
  return facts ? facts->unit : std::string_view();
}

std::optional<double> NoiseLimit(NetworkCategory category) {
  const CategoryFacts* facts = FactsOf(category);
  return facts ? std::optional(facts->noiseLimit) : std::nullopt;
}

}  // namespace gascalc
