#pragma once

#include <string_view>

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

}  // namespace gascalc::ui
