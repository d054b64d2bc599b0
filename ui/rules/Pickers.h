#pragma once

#include <string_view>

#include "CalcTypes.h"

namespace gascalc::ui {

// The picker a click on the diameter column opens, by the row's material.
enum class DiameterPicker { None, Steel, PolyethyleneSdr };
DiameterPicker PickerForMaterial(std::string_view material);

// Where a picker opens, in screen pixels, for the window's outer top-left
// corner and the picked row.
struct PopupPosition {
  int x;
  int y;
};
PopupPosition StartNodePopupPosition(int windowLeft, int windowTop, int row);
PopupPosition DiameterPopupPosition(int windowLeft, int windowTop, int row);

// A rectangle on the screen.
struct ScreenRect {
  int x;
  int y;
  int width;
  int height;
  int Right() const { return x + width; }
  int Bottom() const { return y + height; }
  bool operator==(const ScreenRect&) const = default;
};

// Where a popup of the given size opens for a clicked cell: at its laid-out
// point (x, y) when it fits on the screen there and leaves the cell
// uncovered; else right below the cell, else right above it; a popup taller
// than the room on either side is cut to the larger room (it scrolls); only
// where neither side has room for a few items does it cover the cell. It
// never reaches past the screen's edges.
ScreenRect PlacePopup(int x, int y, int width, int height, const ScreenRect& cell,
                      const ScreenRect& screen);

}  // namespace gascalc::ui
