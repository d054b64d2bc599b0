#include "KeyFilters.h"

#include <cstddef>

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

}  // namespace gascalc::ui
