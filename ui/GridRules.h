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

}  // namespace gascalc::ui
