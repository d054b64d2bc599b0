#include "DamagedFiles.h"

#include "Cp1251.h"
#include "TestData.h"
#include "Utf8.h"

namespace gascalc::testing {
namespace {

std::string ReadNetwork() {
  return ReadBytes(TestDataPath("network-high.dtxt"));
}

// The network with one line replaced by raw bytes.
std::string WithLine(const std::string& bytes, int line, const std::string& text) {
  std::size_t start = 0;
  for (int i = 1; i < line; ++i) start = bytes.find("\r\n", start) + 2;
  const std::size_t end = bytes.find("\r\n", start);
  return bytes.substr(0, start) + text + bytes.substr(end);
}

std::string Cp1251(std::string_view utf8) {
  std::string bytes;
  AppendEncodedCp1251(bytes, utf8);
  return bytes;
}

// A UTF-8 text of the Basic Multilingual Plane as UTF-16.
std::string Utf16(std::string_view utf8, bool bigEndian) {
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size();) {
    const Utf8Char decoded = DecodeUtf8At(utf8, i);
    const auto unit = static_cast<unsigned>(decoded.code);
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
    i += decoded.length;
  }
  return bytes;
}

// A calculation with no header row: every text ASCII but its name.
std::string AsciiCalculation(const std::string& name) {
  std::string bytes = name + "\r\n2\r\n3000\r\n9\r\n2\r\n2";
  for (const char* cell : {"N", "1", "a", "1", "b", "2", "Q", " ", "L", " ", "M", " ", "D", " ",
                           "P1", "3000", "P2", " "}) {
    bytes += std::string("\r\n") + cell;
  }
  return bytes;
}

}  // namespace

std::vector<DamagedFile> DamagedFiles() {
  const std::string network = ReadNetwork();
  const std::string utf8 = DecodeCp1251(network);
  std::string nineInCyrillic;
  AppendEncodedCp1251(nineInCyrillic, "девять");
  const std::string escapes = "\x1b]0;title\x07\x1b[2J";
  // "Поселок" + a byte that UTF-8 never has + " Заречный".
  std::string stray = utf8;
  stray.insert(std::string("Поселок").size(), "\xC3");
  std::vector<DamagedFile> files = {
      {"utf-8.dtxt", utf8, LoadOutcome::Warned, "UTF-8", 0},
      {"utf-8-with-mark.dtxt", "\xEF\xBB\xBF" + utf8, LoadOutcome::Warned, "UTF-8", 0},
      {"cut-short.dtxt", network.substr(0, network.size() / 2), LoadOutcome::Warned,
       "не хватает 20 строк таблицы", 1},
      {"huge-line.dtxt", WithLine(network, 4, std::string(1 << 20, 'A')), LoadOutcome::Refused,
       "строка 4 «" + std::string(60, 'A') + "…»", 1},
      {"escape-sequences.dtxt", WithLine(network, 4, escapes), LoadOutcome::Refused,
       "строка 4 «\\x1B]0;title\\x07\\x1B[2J»", 1},
      {"nul-character.dtxt", WithLine(network, 4, std::string("4\0x", 3)), LoadOutcome::Refused,
       "строка 4 «4\\x00x»", 1},
      {"cyrillic.dtxt", WithLine(network, 4, nineInCyrillic), LoadOutcome::Refused,
       "строка 4 «девять»", 1},
      {"mark-without-utf-8.dtxt", "\xEF\xBB\xBF" + network, LoadOutcome::Refused,
       "метки кодировки UTF-8", 1},
      {"huge-name.dtxt", WithLine(network, 1, std::string(1 << 20, 'N')), LoadOutcome::Refused,
       "строка 1 «" + std::string(60, 'N') + "…»: строка длиннее 4096 байт", 1},
      {"huge-cell.dtxt", network.substr(0, network.rfind("\r\n") + 2) + std::string(1 << 20, '7'),
       LoadOutcome::Refused, "строка 42 «" + std::string(60, '7') + "…»", 1},
      {"category-too-large.dtxt", WithLine(network, 2, "99999999999999999999"),
       LoadOutcome::Refused, "строка 2 «99999999999999999999»: число слишком велико", 1},
      {"utf-8-stray-byte.dtxt", stray, LoadOutcome::Refused,
       "строка 1 «Поселок\\xC3 Заречный»: файл в кодировке UTF-8, но в этой строке стоит байт "
       "\\xC3",
       1},
      {"utf-16.dtxt", "\xFF\xFE" + Utf16(utf8, false), LoadOutcome::Refused,
       "файл в кодировке UTF-16", 1},
      {"utf-16-big-endian-without-mark.dtxt", Utf16(utf8, true), LoadOutcome::Refused,
       "файл в кодировке UTF-16", 1},
      {"zero-byte-in-cell.dtxt", WithLine(network, 21, std::string("30\0", 3)),
       LoadOutcome::Refused, "строка 21 «30\\x00»: в строке нулевой байт: файл поврежден", 1},
      {"write-cut-short.dtxt", '\0' + network.substr(1), LoadOutcome::Refused,
       "строка 1 «\\x00оселок Заречный»: в строке нулевой байт", 1},
      {"category-too-long.dtxt", WithLine(network, 2, std::string(5000, '0')), LoadOutcome::Refused,
       "строка 2 «" + std::string(60, '0') + "…»: строка длиннее 4096 байт", 1},
      // The settings after the last cell (line 42): a line that is no "key=value".
      {"settings-damaged.dtxt", network + "\r\n[gascalc]\r\nmethod=sp\r\n" + Cp1251("методика"),
       LoadOutcome::Refused,
       "строка 45 «методика»: в блоке настроек расчета ожидается строка «ключ=значение»", 1},
  };
  // Loaded, but with a word: a material the calculation does not know, and
  // a Windows-1251 name that happens to read as UTF-8 ("Р–1" as "Ж1").
  files.push_back({"unknown-material.dtxt", WithLine(network, 29, Cp1251("медь")),
                   LoadOutcome::Warned, "в строке 2 «медь»", 0, kNetworkName, false});
  files.push_back({"windows-1251-read-as-utf-8.dtxt", AsciiCalculation(Cp1251("Р–1")),
                   LoadOutcome::Warned, "UTF-8", 0, "Ж1", false});
  return files;
}

}  // namespace gascalc::testing
