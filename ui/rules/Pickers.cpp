#include "GridRules.h"

#include <algorithm>

#include "Sizing.h"

namespace gascalc::ui {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Rules 1 to 3, shared by both filters.
char FilterNumberKey(char key, std::string_view text) {
  if (key == '.') key = ',';
  if (key == ',' && text.find(',') != std::string_view::npos) return '\0';
  if (key != kBackspace && key != kEnter && key != ',' && !IsDigit(key)) return '\0';
  return key;
}

// The length of a text in characters, not bytes.
std::size_t CharacterCount(std::string_view utf8) {
  std::size_t count = 0;
  for (char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

}  // namespace

FilteredKey FilterGridKey(char key, std::string_view cellText) {
  key = FilterNumberKey(key, cellText);
  if (key == kBackspace && CharacterCount(cellText) == 1) return {'\0', true};
  if (key == '0' && cellText == "0") return {'\0'};
  return {key};
}

FilteredKey FilterEditKey(char key, std::string_view editText) {
  return {FilterNumberKey(key, editText)};
}

CellFill CellColour(std::string_view text, int col, bool current) {
  if (current) return CellFill::Yellow;
  if (text.empty()) return col >= ColStartPressure ? CellFill::Red : CellFill::Silver;
  if (text == BlankMarker && col <= ColDiameter) return CellFill::Silver;
  return CellFill::None;
}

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

// Laid-out geometry, not today's: the pickers open where they always have.
PopupPosition StartNodePopupPosition(int windowLeft, int windowTop, int row) {
  return {ColumnWidths[0] + windowLeft + 10, RowHeight * row + GridTop + windowTop + 40};
}

PopupPosition DiameterPopupPosition(int windowLeft, int windowTop, int row) {
  const int x = ColumnWidths[0] + ColumnWidths[1] + ColumnWidths[3] + ColumnWidths[4] +
                ColumnWidths[5] + ColumnWidths[6];
  return {x + windowLeft + 10, RowHeight * row + GridTop + windowTop + 40};
}

ScreenRect PlacePopup(int x, int y, int width, int height, const ScreenRect& cell,
                      const ScreenRect& screen) {
  height = std::min(height, screen.height);
  x = std::max(screen.x, std::min(x, screen.Right() - width));
  const auto fits = [&](int top, int tall) {
    const bool onScreen = top >= screen.y && top + tall <= screen.Bottom();
    const bool coversCell = top < cell.Bottom() && top + tall > cell.y;
    return onScreen && !coversCell;
  };
  if (fits(y, height)) return {x, y, width, height};
  // A cell partly off the screen counts only as far as it shows.
  const int cellTop = std::clamp(cell.y, screen.y, screen.Bottom());
  const int cellBottom = std::clamp(cell.Bottom(), screen.y, screen.Bottom());
  const int below = screen.Bottom() - cellBottom;
  const int above = cellTop - screen.y;
  if (below >= height) return {x, cellBottom, width, height};
  if (above >= height) return {x, cellTop - height, width, height};
  constexpr int kFewItems = 60;
  if (std::max(below, above) >= kFewItems) {
    if (below >= above) return {x, cellBottom, width, below};
    return {x, screen.y, width, above};
  }
  return {x, std::max(screen.y, std::min(y, screen.Bottom() - height)), width, height};
}

}  // namespace gascalc::ui
