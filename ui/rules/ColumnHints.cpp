#include "ColumnHints.h"

namespace gascalc::ui {

std::string_view ColumnHint(int col, NetworkCategory category) {
  const CategoryFacts* facts = FactsOf(category);
  switch (col) {
    case ColStartNode:
      return "Номер узла начала участка";
    case ColEndNode:
      return "Номер узла конца участка";
    case ColFlow:
      return "Расход газа на участке, м3/ч";
    case ColLength:
      return "Протяженность участка L, м";
    case ColMaterial:
      return "Материал трубы (полиэтилен, б/у сталь, сталь)";
    case ColDiameter:
      return "Условный (внутренний) диаметр газопровода Dy,мм";
    case ColStartPressure:
      return facts ? facts->startHint : "";
    case ColEndPressure:
      return facts ? facts->endHint : "";
    default:
      return "";
  }
}

std::string_view CategoryHint(NetworkCategory category) {
  const CategoryFacts* facts = FactsOf(category);
  return facts ? facts->hint : std::string_view();
}

}  // namespace gascalc::ui
