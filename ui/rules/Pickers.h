#pragma once

#include <string>
#include <string_view>

#include "CalcTypes.h"

namespace gascalc::ui {

// What a key filter made of a typed character.
struct FilteredKey {
  char key;                // the key to pass on; '\0' when refused
  bool emptyCell = false;  // the cell's text is to be emptied instead
};

inline constexpr char kBackspace = 8;
inline constexpr char kEnter = 13;

// The grid's key filter, on the key and the whole text of the current cell:
// a full stop becomes a comma; a second comma, and anything but digits, the
// comma, backspace and Enter, is refused; backspace on a one-character text
// empties the cell instead; "0" typed onto "0" is refused.
FilteredKey FilterGridKey(char key, std::string_view cellText);

// The tie-in pressure edit's filter: the first three rules of the grid's.
FilteredKey FilterEditKey(char key, std::string_view editText);

// The colour a cell is painted over the grid's own drawing.
enum class CellFill { None, Silver, Red, Yellow };
CellFill CellColour(std::string_view text, int col, bool current);

// The hint panel 0 of the first status bar shows for a column; empty when
// the column has none in that category (the panel then keeps its text).
std::string_view ColumnHint(int col, NetworkCategory category);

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
