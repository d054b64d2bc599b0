#include "Pickers.h"

#include <algorithm>

#include "PipeCatalogue.h"
#include "Sizing.h"

namespace gascalc::ui {

DiameterPicker PickerForMaterial(std::string_view material) {
  if (material == MaterialSteel || material == MaterialUsedSteel) return DiameterPicker::Steel;
  if (material == MaterialPolyethylene) return DiameterPicker::PolyethyleneSdr;
  return DiameterPicker::None;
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
