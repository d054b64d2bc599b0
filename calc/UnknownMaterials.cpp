#include "UnknownMaterials.h"

#include <algorithm>

#include "PipeCatalogue.h"
#include "VisibleText.h"

namespace gascalc {
namespace {

// A note names this many rows and counts the rest.
constexpr std::size_t kRowsNamed = 5;

}  // namespace

bool IsKnownMaterial(std::string_view text) {
  return std::find(MaterialNames.begin(), MaterialNames.end(), text) != MaterialNames.end();
}

std::vector<int> RowsWithUnknownMaterial(const CalcTable& table) {
  std::vector<int> rows;
  for (int row = 1; row < table.RowCount(); ++row) {
    const std::string_view material = table.Cell(ColMaterial, row);
    if (HasValue(material) && !IsKnownMaterial(material)) rows.push_back(row);
  }
  return rows;
}

std::optional<std::string> UnknownMaterialNote(const CalcTable& table) {
  const std::vector<int> rows = RowsWithUnknownMaterial(table);
  if (rows.empty()) return std::nullopt;
  std::string note = "Материал трубы не из списка программы (";
  for (std::size_t i = 0; i < MaterialNames.size(); ++i) {
    note += (i > 0 ? ", " : "") + std::string(MaterialNames[i]);
  }
  note += rows.size() == 1 ? ") в строке " : ") в строках ";
  for (std::size_t i = 0; i < rows.size() && i < kRowsNamed; ++i) {
    note += (i > 0 ? ", " : "") + std::to_string(rows[i]) + " " +
            Quoted(table.Cell(ColMaterial, rows[i]));
  }
  if (rows.size() > kRowsNamed) note += " и еще в " + std::to_string(rows.size() - kRowsNamed);
  note += rows.size() == 1 ? ": этот участок рассчитан" : ": эти участки рассчитаны";
  note += " как гладкая труба (шероховатость 0). Проверьте материал.";
  return note;
}

}  // namespace gascalc
