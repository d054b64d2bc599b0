#include "CsvExport.h"

#include <string_view>

namespace gascalc {
namespace {

void AppendField(std::string& out, std::string_view text) {
  if (text == BlankMarker) return;
  // Texts only: no number the program writes begins like this.
  const bool formula =
      !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
  const bool quote = text.find_first_of(";\"\r\n") != std::string_view::npos;
  if (quote) out += '"';
  if (formula) out += '\'';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  if (quote) out += '"';
}

void AppendLine(std::string& out, std::string_view title, std::string_view value) {
  AppendField(out, title);
  out += ';';
  AppendField(out, value);
  out += "\r\n";
}

}  // namespace

std::string CalculationToCsv(const DtxtHeader& header, const CalcTable& table) {
  std::string out = "\xEF\xBB\xBF";
  const NetworkCategory category = header.Category();
  AppendLine(out, "Расчет", header.name);
  AppendLine(out, "Система газораспределения", CategoryItemText(category));
  AppendLine(out, "Давление газа в точке врезки", header.TieInWithUnit());
  out += "\r\n";
  for (int row = 0; row < table.RowCount(); ++row) {
    for (int col = 0; col < ColCount; ++col) {
      if (col > 0) out += ';';
      AppendField(out, table.Cell(col, row));
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace gascalc
