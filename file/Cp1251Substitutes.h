#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "CalcTable.h"
#include "DtxtCodec.h"

namespace gascalc {

// A calculation read from a UTF-8 file may hold characters that Windows-1251,
// the calculation file's code page, has no byte for. Before such a
// calculation is saved in that code page, each is replaced by a text that it
// can hold: what an engineer writes for it where there is one ("Ø" as "d",
// "²" as "2", "×" as "x"), else "?".

// One character and what it is replaced by.
struct Substitute {
  std::string character;  // UTF-8, or \xNN for a byte that is no UTF-8
  std::string replacement;
};

// The characters of a calculation that Windows-1251 cannot hold, each once,
// in the order of the file (name, tie-in, cells): at most `most` of them, and
// whether there were more.
struct UnwritableCharacters {
  std::vector<Substitute> found;
  bool more = false;

  // As a message lists them: "«Ø», «²» и другие", or with what replaces
  // each, "«Ø» → «d», «²» → «2»".
  std::string List(bool withReplacements = false) const;
};
UnwritableCharacters FindUnwritableCharacters(const DtxtHeader& header, const CalcTable& table,
                                              std::size_t most = 12);
// The same, the settings' keys and values after the cells.
UnwritableCharacters FindUnwritableCharacters(const DtxtHeader& header, const CalcTable& table,
                                              const CalculationSettings& settings,
                                              std::size_t most = 12);

// What replaces one character that Windows-1251 cannot hold: ASCII, "?"
// where an engineer has nothing better to write for it.
std::string_view Cp1251SubstituteFor(char32_t code);

// The text with every character Windows-1251 cannot hold replaced.
std::string WithSubstitutes(std::string_view utf8);

// Replaces them in every cell of the table.
void SubstituteInCells(CalcTable& table);

}  // namespace gascalc
