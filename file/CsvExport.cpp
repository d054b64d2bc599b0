#include "CsvExport.h"

#include <string_view>

#include "CalculationFigures.h"
#include "TieInPressure.h"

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

std::string CalculationToCsv(const DtxtHeader& header, const CalcTable& table,
                             const CalculationSettings& calculation) {
  std::string out = "\xEF\xBB\xBF";
  const NetworkCategory category = header.Category();
  AppendLine(out, "Расчет", header.name);
  AppendLine(out, "Система газораспределения", CategoryItemText(category));
  AppendLine(out, "Давление газа в точке врезки", TieInInForceWithUnit(header, table));
  const PassSettings settings = calculation.ForPass(category, false);
  if (settings.method != CalcMethod::Program) {
    AppendLine(out, "Методика", MethodName(settings.method));
  }
  out += "\r\n";
  const CalculationFigures figures(table, settings);
  const FigureUnits units = UnitsOfFigures(settings.params.Law);
  for (int row = 0; row < table.RowCount(); ++row) {
    for (int col = 0; col < ColCount; ++col) {
      if (col > 0) out += ';';
      AppendField(out, table.Cell(col, row));
    }
    if (row == 0) {
      for (const std::string& title :
           {"ΔP, " + std::string(units.loss), "ΔP/L, " + std::string(units.specificLoss),
            std::string(figures.VelocityTitle()), std::string("dвн, мм")}) {
        out += ';';
        AppendField(out, title);
      }
    } else {
      const auto texts = figures.Texts(figures.Details(row), row);
      for (const std::string* figure :
           {&texts.loss, &texts.specificLoss, &texts.velocity, &texts.innerDiameter}) {
        out += ';';
        AppendField(out, *figure);
      }
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace gascalc
