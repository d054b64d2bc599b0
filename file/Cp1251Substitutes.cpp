#include "Cp1251Substitutes.h"

#include <algorithm>
#include <optional>

#include "Cp1251.h"
#include "VisibleText.h"

namespace gascalc {
namespace {

struct KnownSubstitute {
  char32_t code;
  const char* replacement;
};

// What an engineer writes in place of the characters that turn up in such
// texts; sorted by code.
constexpr KnownSubstitute kKnown[] = {
    {U'\u00B2', "2"},   {U'\u00B3', "3"},  {U'\u00B9', "1"}, {U'\u00BC', "1/4"}, {U'\u00BD', "1/2"},
    {U'\u00BE', "3/4"}, {U'\u00D7', "x"},  {U'\u00D8', "d"}, {U'\u00F7', ":"},   {U'\u00F8', "d"},
    {U'\u0394', "d"},   {U'\u2009', " "},  {U'\u2010', "-"}, {U'\u2011', "-"},   {U'\u2012', "-"},
    {U'\u2032', "'"},   {U'\u2033', "\""}, {U'\u2070', "0"}, {U'\u2074', "4"},   {U'\u2075', "5"},
    {U'\u2076', "6"},   {U'\u2077', "7"},  {U'\u2078', "8"}, {U'\u2079', "9"},   {U'\u2080', "0"},
    {U'\u2081', "1"},   {U'\u2082', "2"},  {U'\u2083', "3"}, {U'\u2084', "4"},   {U'\u2085', "5"},
    {U'\u2086', "6"},   {U'\u2087', "7"},  {U'\u2088', "8"}, {U'\u2089', "9"},   {U'\u2202', "d"},
    {U'\u2205', "d"},   {U'\u2212', "-"},  {U'\u2248', "~"}, {U'\u2260', "!="},  {U'\u2264', "<="},
    {U'\u2265', ">="},  {U'\u2300', "d"},  {U'\u202F', " "},
};

std::string ReplacementFor(char32_t code) {
  return std::string(Cp1251SubstituteFor(code));
}

// Printable ASCII, which most cells are, is in every code page.
bool PrintableAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// The bytes the character takes in the text: one for a stray byte.
std::size_t LengthOf(const UnencodableChar& bad) {
  return bad.codePoint == U'\uFFFD' && bad.text.starts_with("\\x") ? 1 : bad.text.size();
}

// Calls found(character) for each character of text that Windows-1251
// cannot hold, with the bytes of the text before it, until found says stop.
template <typename Found>
bool ForEachUnwritable(std::string_view text, Found&& found) {
  std::string scratch;
  while (!text.empty()) {
    scratch.clear();
    const std::optional<UnencodableChar> bad = AppendEncodedCp1251(scratch, text);
    if (!bad) return true;
    if (!found(*bad, text.substr(0, bad->offset))) return false;
    text.remove_prefix(bad->offset + LengthOf(*bad));
  }
  return true;
}

}  // namespace

std::string_view Cp1251SubstituteFor(char32_t code) {
  const auto found =
      std::lower_bound(std::begin(kKnown), std::end(kKnown), code,
                       [](const KnownSubstitute& known, char32_t c) { return known.code < c; });
  return found != std::end(kKnown) && found->code == code ? found->replacement : "?";
}

UnwritableCharacters FindUnwritableCharacters(const DtxtHeader& header, const CalcTable& table,
                                              std::size_t most) {
  return FindUnwritableCharacters(header, table, CalculationSettings(), most);
}

UnwritableCharacters FindUnwritableCharacters(const DtxtHeader& header, const CalcTable& table,
                                              const CalculationSettings& settings,
                                              std::size_t most) {
  UnwritableCharacters result;
  const auto take = [&](std::string_view text) {
    return ForEachUnwritable(text, [&](const UnencodableChar& bad, std::string_view) {
      const bool known = std::any_of(result.found.begin(), result.found.end(),
                                     [&](const Substitute& s) { return s.character == bad.text; });
      if (known) return true;
      if (result.found.size() == most) {
        result.more = true;
        return false;
      }
      result.found.push_back({bad.text, ReplacementFor(bad.codePoint)});
      return true;
    });
  };
  if (!take(header.name) || !take(header.tieIn)) return result;
  for (int col = 0; col < ColCount; ++col) {
    for (int row = 0; row < table.RowCount(); ++row) {
      const std::string_view cell = table.Cell(col, row);
      if (PrintableAscii(cell)) continue;
      if (!take(cell)) return result;
    }
  }
  for (const CalculationSettings::Entry& entry : settings.Entries()) {
    if (!take(entry.key) || !take(entry.value)) return result;
  }
  return result;
}

std::string UnwritableCharacters::List(bool withReplacements) const {
  std::string list;
  for (const Substitute& each : found) {
    if (!list.empty()) list += ", ";
    list += Quoted(each.character);
    if (withReplacements) list += " → " + Quoted(each.replacement);
  }
  if (more) list += " и другие";
  return list;
}

std::string WithSubstitutes(std::string_view utf8) {
  std::string out;
  std::size_t done = 0;
  ForEachUnwritable(utf8, [&](const UnencodableChar& bad, std::string_view before) {
    out.append(utf8.substr(done, before.size()));
    out += ReplacementFor(bad.codePoint);
    done += before.size() + LengthOf(bad);
    return true;
  });
  out.append(utf8.substr(done));
  return out;
}

void SubstituteInCells(CalcTable& table) {
  for (int col = 0; col < ColCount; ++col) {
    for (int row = 0; row < table.RowCount(); ++row) {
      const std::string_view text = table.Cell(col, row);
      if (PrintableAscii(text)) continue;
      if (std::string replaced = WithSubstitutes(text); replaced != text) {
        table.SetCell(col, row, std::move(replaced));
      }
    }
  }
}

}  // namespace gascalc
