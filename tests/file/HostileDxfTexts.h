#pragma once

// Texts that a CAD program would read as something else if written as
// they are, what the drawing must hold for each, and what a CAD program then
// draws: the scheme's DXF tests check the bytes, the ezdxf check what is drawn.

#include <string>
#include <vector>

namespace gascalc::testing {

struct HostileDxfText {
  std::string text;     // UTF-8, as a label or the title holds it
  std::string written;  // the group 1 value, in Windows-1251
  std::string visible;  // UTF-8, what a CAD program draws
};

inline std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

inline std::vector<HostileDxfText> HostileDxfTexts() {
  const std::string zhe = "\xE6";  // "ж" in Windows-1251
  return {
      // A backslash would start an escape of its own: \U+0041 is "A", \P a
      // line break; it is written as a slash.
      {"\\U+0041", "/U+0041", "/U+0041"},
      {"\\M+1C4E8", "/M+1C4E8", "/M+1C4E8"},
      {"\\P", "/P", "/P"},
      // "%%" starts a control code: %%d is a degree sign, %%c a diameter.
      // AutoCAD's "%%%" for a percent sign is drawn as text by others.
      {"%%d", "% %d", "% %d"},
      {"%%c100", "% %c100", "% %c100"},
      {"%%%", "% % %", "% % %"},
      {"%%u5", "% %u5", "% %u5"},
      {"50% и 5%", "50% \xE8 5%", "50% и 5%"},
      // A caret starts a control character: ^J is a line break. AutoCAD
      // draws "^ " as a caret, others as it stands.
      {"x^J ^y", "x^ J ^ y", "x^J ^y"},
      {Repeated("a", 253) + "^J", Repeated("a", 253) + "\x85", Repeated("a", 253) + "…"},
      {"a\x01"
       "b\x7F"
       "c\xC2\x85"
       "d\te",
       "a b c d e", "a b c d e"},
      // What Windows-1251 lacks, as an engineer writes it, or "?".
      {"Ø 😀 ж", "d ? " + zhe, "d ? ж"},
      // R12 takes no string value over 255 bytes; a longer one is cut at a
      // whole character and ends with "…".
      {Repeated("a", 255), Repeated("a", 255), Repeated("a", 255)},
      {Repeated("a", 256), Repeated("a", 254) + "\x85", Repeated("a", 254) + "…"},
      {Repeated("ж", 360), Repeated(zhe, 254) + "\x85", Repeated("ж", 254) + "…"},
      {Repeated("ж", 250) + Repeated("😀", 10), Repeated(zhe, 250) + "????\x85",
       Repeated("ж", 250) + "????…"},
      {Repeated("ж", 254) + "\\x", Repeated(zhe, 254) + "\x85", Repeated("ж", 254) + "…"},
      {Repeated("%", 200), Repeated("% ", 127) + "\x85", Repeated("% ", 127) + "…"},
  };
}

}  // namespace gascalc::testing
