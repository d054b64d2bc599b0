#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace gascalc {

// Reads a cell's number text: decimal digits with at most one decimal comma,
// blanks around it ignored, a leading or trailing comma allowed ("," reads 0).
// No sign, no exponent, no full stop: the program's number texts never hold
// them. A value too large for a double reads as +infinity. Returns nothing
// when the text is not a number. The system locale plays no part.
std::optional<double> ReadNumber(std::string_view text);

// Formats with the "0.00" pattern: two decimals rounded half away from zero on
// the exact binary value, a decimal comma, no grouping, never "-0,00".
// Only for finite values.
std::string FormatFixed2(double value);
// The same pattern with 1 to 6 decimals: FormatFixed2 is FormatHalfAway(value, 2).
std::string FormatHalfAway(double value, int decimals);

// A text FormatHalfAway makes, made without the general conversion, with
// the number ReadNumber reads from it.
struct QuickFixed {
  std::array<char, 24> chars{};
  std::size_t size = 0;
  double value = 0;  // what the text reads as
  std::string_view Text() const { return {chars.data(), size}; }
};
// FormatHalfAway's text for a value that is not negative and below 2^50
// once scaled by its decimals (1 to 6); nothing for any other value, which
// FormatHalfAway formats.
std::optional<QuickFixed> FormatHalfAwayQuickly(double value, int decimals);

// Formats a figure that no cell holds (a loss, a velocity) with the given
// number of decimals (0 to 6): the nearest such number to the exact binary
// value, a decimal comma, no grouping, never a minus zero. Only for finite
// values.
std::string FormatFixed(double value, int decimals);

// Reads a whole number written as an optional "-" and digits, nothing else;
// nothing when the text is not one or the value does not fit.
std::optional<long long> ReadWholeNumber(std::string_view text);

// Reads a row number as column 0 holds it: digits, blanks around them ignored.
std::optional<long long> ReadInteger(std::string_view text);

}  // namespace gascalc
