#include "DamagedFiles.h"

#include "Cp1251.h"
#include "TestData.h"

namespace gascalc::testing {
namespace {

std::string ReadNetwork() {
  return ReadBytes(TestDataPath("network-high.dtxt"));
}

// The network with one header line (1 to 6) replaced by raw bytes.
std::string WithLine(const std::string& bytes, int line, const std::string& text) {
  std::size_t start = 0;
  for (int i = 1; i < line; ++i) start = bytes.find("\r\n", start) + 2;
  const std::size_t end = bytes.find("\r\n", start);
  return bytes.substr(0, start) + text + bytes.substr(end);
}

}  // namespace

std::vector<DamagedFile> DamagedFiles() {
  const std::string network = ReadNetwork();
  const std::string utf8 = DecodeCp1251(network);
  std::string nineInCyrillic;
  AppendEncodedCp1251(nineInCyrillic, "девять");
  const std::string escapes = "\x1b]0;title\x07\x1b[2J";
  return {
      {"utf-8.dtxt", utf8, LoadOutcome::Loaded, "UTF-8", 0},
      {"utf-8-with-mark.dtxt", "\xEF\xBB\xBF" + utf8, LoadOutcome::Loaded, "UTF-8", 0},
      {"cut-short.dtxt", network.substr(0, network.size() / 2), LoadOutcome::Warned,
       "не хватает 20 строк таблицы", 1},
      {"huge-line.dtxt", WithLine(network, 4, std::string(1 << 20, 'A')), LoadOutcome::Refused,
       "строка 4 «" + std::string(60, 'A') + "…»", 1},
      {"escape-sequences.dtxt", WithLine(network, 4, escapes), LoadOutcome::Refused,
       "строка 4 «\\x1B]0;title\\x07\\x1B[2J»", 1},
      {"nul.dtxt", WithLine(network, 4, std::string("4\0x", 3)), LoadOutcome::Refused,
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
  };
}

}  // namespace gascalc::testing
