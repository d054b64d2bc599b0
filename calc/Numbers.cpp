#include "Numbers.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace gascalc {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// True when value lies exactly halfway between two numbers of `decimals`
// decimals. Such a tie is (2k+1) / (2·10^decimals); a binary fraction equals
// one only when it is an odd number of 2^-(decimals+1).
bool IsTie(double value, int decimals) {
  const double scaled = std::ldexp(std::fabs(value), decimals + 1);  // exact
  if (scaled >= 0x1p53) return false;  // doubles this large have no such fractions
  return scaled == std::floor(scaled) && std::fmod(scaled, 2.0) == 1.0;
}

// Adds one to the last digit of a decimal text ("-12.34"), carrying as far
// as needed.
void IncrementLastDigit(std::string& text) {
  std::size_t i = text.size();
  while (i-- > 0) {
    if (text[i] == '.') continue;
    if (text[i] == '-') break;
    if (text[i] != '9') {
      ++text[i];
      return;
    }
    text[i] = '0';
  }
  text.insert(text.begin() + static_cast<std::ptrdiff_t>(i + 1), '1');
}

// Digits with at most one comma and at most 15 digits in all: the digits
// make an integer below 2^53 and the comma a power of ten up to 10^15, both
// exact, so one division gives the correctly rounded value, as a full
// conversion would. Returns nothing for any other text.
std::optional<double> ReadShortNumber(std::string_view text) {
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  // 15 digits and a comma at most; sixteen digits fit the integer as well.
  if (text.size() > 16) return std::nullopt;
  std::uint64_t digits = 0;
  std::size_t comma = text.size();  // none
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
    if (digit < 10) {
      digits = digits * 10 + digit;
    } else if (text[i] == ',' && comma == text.size()) {
      comma = i;
    } else {
      return std::nullopt;
    }
  }
  const bool hasComma = comma < text.size();
  if (text.size() - (hasComma ? 1 : 0) > 15) return std::nullopt;
  const std::size_t decimals = hasComma ? text.size() - 1 - comma : 0;
  const double value = static_cast<double>(digits);
  return decimals > 0 ? value / kPowersOfTen[decimals] : value;
}

}  // namespace

std::optional<double> ReadNumber(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  if (const auto value = ReadShortNumber(text)) return value;

  // from_chars knows only the full stop, and wants a digit on each side of it.
  std::string longText;
  char shortText[64];
  char* buffer = shortText;
  if (text.size() + 2 > sizeof shortText) {
    longText.resize(text.size() + 2);
    buffer = longText.data();
  }
  std::size_t size = 0;
  bool seenComma = false;
  bool seenNonZeroInteger = false;
  for (char c : text) {
    if (IsDigit(c)) {
      if (!seenComma && c != '0') seenNonZeroInteger = true;
      buffer[size++] = c;
    } else if (c == ',' && !seenComma) {
      if (size == 0) buffer[size++] = '0';
      seenComma = true;
      buffer[size++] = '.';
    } else {
      return std::nullopt;
    }
  }
  if (buffer[size - 1] == '.') buffer[size++] = '0';

  double value = 0.0;
  const auto [end, error] = std::from_chars(buffer, buffer + size, value, std::chars_format::fixed);
  if (error == std::errc::result_out_of_range) {
    // Digits only, so the value is either beyond the largest double or below
    // the smallest one.
    return seenNonZeroInteger ? std::numeric_limits<double>::infinity() : 0.0;
  }
  if (error != std::errc() || end != buffer + size) return std::nullopt;
  return value;
}

std::string FormatFixed2(double value) {
  return FormatHalfAway(value, 2);
}

std::string FormatHalfAway(double value, int decimals) {
  assert(std::isfinite(value) && decimals >= 1 && decimals <= 6);
  char buffer[400];  // the longest finite double has 309 integer digits
  std::string text;
  if (IsTie(value, decimals)) {
    // The standard conversion breaks an exact tie towards even; we round away
    // from zero. The tie's one more decimal is exact: drop its 5, round up.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::fixed, decimals + 1);
    text.assign(buffer, result.ptr - 1);
    IncrementLastDigit(text);
  } else {
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    text.assign(buffer, result.ptr);
  }
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  text[text.size() - 1 - static_cast<std::size_t>(decimals)] = ',';
  return text;
}

std::optional<QuickFixed> FormatHalfAwayQuickly(double value, int decimals) {
  static constexpr double kScales[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
  static constexpr std::uint64_t kWholeScales[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  if (!(value >= 0) || decimals < 1 || decimals > 6) return std::nullopt;
  const double scale = kScales[decimals];
  if (!(value * scale < 0x1p50)) return std::nullopt;
  // value · scale exactly, as high + low: the value cut into its upper 33
  // significant bits and the rest, each of which times a scale of at most
  // 14 significant bits is a double.
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  bits &= ~((std::uint64_t{1} << 20) - 1);
  double upper = 0;
  std::memcpy(&upper, &bits, sizeof upper);
  const double high = upper * scale;
  const double low = (value - upper) * scale;
  // The sum and its rounding error, exact since |high| >= |low|.
  const double sum = high + low;
  const double error = low - (sum - high);
  // The exact product is whole + fraction + error. The fraction less one
  // half is exact where its sign could be in doubt, and a sum of two doubles
  // has the sign of its exact value: a half rounds up, away from zero.
  const double whole = std::floor(sum);
  const double above = (sum - whole - 0.5) + error;
  const auto scaled = static_cast<std::uint64_t>(whole) + (above >= 0 ? 1 : 0);

  QuickFixed text;
  const std::uint64_t unit = kWholeScales[decimals];
  char* const end = text.chars.data() + text.chars.size();
  const auto integer = std::to_chars(text.chars.data(), end, scaled / unit);
  char* at = integer.ptr;
  *at++ = ',';
  std::uint64_t fraction = scaled % unit;
  for (int i = decimals - 1; i >= 0; --i) {
    at[i] = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  text.size = static_cast<std::size_t>(at + decimals - text.chars.data());
  // As ReadNumber reads it: the digits as a whole number over the power of
  // ten of the decimals, both exact, in one division.
  text.value = static_cast<double>(scaled) / scale;
  return text;
}

std::string FormatFixed(double value, int decimals) {
  assert(std::isfinite(value) && decimals >= 0 && decimals <= 6);
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string text(buffer, result.ptr);
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  if (const auto point = text.find('.'); point != std::string::npos) text[point] = ',';
  return text;
}

std::optional<long long> ReadWholeNumber(std::string_view text) {
  const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  if (digits.empty()) return std::nullopt;
  for (char c : digits) {
    if (!IsDigit(c)) return std::nullopt;
  }
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<long long> ReadInteger(std::string_view text) {
  text = Trim(text);
  if (text.starts_with('-')) return std::nullopt;
  return ReadWholeNumber(text);
}

}  // namespace gascalc
