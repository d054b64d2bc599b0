#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gascalc {

// The most characters of an outside text that a message quotes.
inline constexpr std::size_t kQuotedChars = 60;

// A text from outside (a file's line, a cell, a name, a path), UTF-8, as a
// message may show it: at most kQuotedChars characters, then "…"; control
// and invisible characters as escapes (\x1B, \x00, \u200B); bytes that are no
// UTF-8 as \xNN. Reads no further into the text than it shows, so a huge
// text costs no more than a short one.
std::string VisibleText(std::string_view utf8);

// The same without the cut, for a text that is printed whole (the document
// shows every cell): control and invisible characters as escapes.
std::string VisibleWholeText(std::string_view utf8);

// The same in the program's quotation marks: «text».
std::string Quoted(std::string_view utf8);

}  // namespace gascalc
