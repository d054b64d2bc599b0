#include "ColumnHints.h"

namespace gascalc::ui {

std::string_view ColumnHint(int col, NetworkCategory category) {
  const bool mpa = category == NetworkCategory::High || category == NetworkCategory::Medium;
  const bool pa = category == NetworkCategory::Low;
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
      return mpa  ? "Давление газа в начале участка Рн, МПа"
             : pa ? "Давление газа в начале участка Рн, Па"
                  : "";
    case ColEndPressure:
      return mpa  ? "Давление газа в конце участка Рк, МПа"
             : pa ? "Давление газа в конце участка Рк, Па"
                  : "";
    default:
      return "";
  }
}

std::string_view CategoryHint(NetworkCategory category) {
  switch (category) {
    case NetworkCategory::High:
      return "Давление газа в газопроводе выс. давления 1-ой категории P=0,6-1,2 МПа, 2-ой "
             "категории Р=0,3-0,6 МПа";
    case NetworkCategory::Medium:
      return "Давление газа в газопроводе среднего давления Р=0,005-0,3 МПа";
    case NetworkCategory::Low:
      return "Давление газа в газопроводе низкого давления до Р=0,005 МПа";
    case NetworkCategory::None:
      break;
  }
  return {};
}

}  // namespace gascalc::ui
