#include "DtxtCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Cp1251.h"
#include "TestData.h"
#include "VisibleText.h"

namespace gascalc {
namespace {

using testing::ReadBytes;
using testing::TestDataPath;

// The calculation "12" just after the low-pressure category was chosen and a
// tie-in pressure of 3000 typed.
CalcTable NewLowCalculation() {
  CalcTable table;
  table.ResetToStartUp();
  table.SetCategoryHeaders(NetworkCategory::Low);
  table.SetCell(ColStartPressure, 1, "3000");
  return table;
}

const DtxtHeader kNewLowHeader{.name = "12", .category = "2", .tieIn = "3000"};

std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  lines.push_back(bytes.substr(start));
  return lines;
}

void ExpectSameCalculation(const DtxtDocument& actual, const DtxtDocument& expected) {
  EXPECT_EQ(actual.header.name, expected.header.name);
  EXPECT_EQ(actual.header.category, expected.header.category);
  EXPECT_EQ(actual.header.tieIn, expected.header.tieIn);
  EXPECT_EQ(actual.table.NodeCounter(), expected.table.NodeCounter());
  ASSERT_EQ(actual.table.RowCount(), expected.table.RowCount());
  for (int col = 0; col < ColCount; ++col) {
    for (int row = 0; row < expected.table.RowCount(); ++row) {
      EXPECT_EQ(actual.table.Cell(col, row), expected.table.Cell(col, row))
          << "column " << col << ", row " << row;
    }
  }
}

TEST(DtxtCodec, WritesTheExampleByteForByte) {
  EXPECT_EQ(EncodeDtxt(kNewLowHeader, NewLowCalculation()),
            ReadBytes(TestDataPath("new-low-12.dtxt")));
}

// Real calculation files never pass for UTF-8: the Cyrillic of their
// headers is no valid UTF-8. A file re-saved as UTF-8 reads the same.
TEST(DtxtCodec, TellsUtf8FromWindows1251) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(TestDataPath(""))) {
    if (entry.path().extension() != ".dtxt") continue;
    ++files;
    EXPECT_EQ(DetectEncoding(ReadBytes(entry.path().string())), TextEncoding::Cp1251)
        << entry.path();
  }
  EXPECT_GT(files, 10);

  const std::string cp1251 = ReadBytes(TestDataPath("network-high.dtxt"));
  const std::string utf8 = DecodeCp1251(cp1251);
  for (const std::string& bytes : {utf8, "\xEF\xBB\xBF" + utf8}) {
    const DtxtDocument document = DecodeDtxt(bytes);
    EXPECT_EQ(document.encoding, TextEncoding::Utf8);
    EXPECT_EQ(EncodeDtxt(document.header, document.table), cp1251);
  }
  // Plain ASCII, and UTF-8 that is cut or overlong, stay Windows-1251.
  for (const std::string bytes :
       {"a\r\n0", "\xD0", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
    EXPECT_EQ(DetectEncoding(bytes), TextEncoding::Cp1251) << bytes;
  }
}

TEST(DtxtCodec, ReadsTheExample) {
  const DtxtDocument document = DecodeDtxt(ReadBytes(TestDataPath("new-low-12.dtxt")));
  EXPECT_EQ(document.header.name, "12");
  EXPECT_EQ(document.header.category, "2");
  EXPECT_EQ(document.header.Category(), NetworkCategory::Low);
  EXPECT_EQ(document.header.tieIn, "3000");
  const CalcTable& table = document.table;
  ASSERT_EQ(table.RowCount(), 2);
  EXPECT_EQ(table.NodeCounter(), 2);
  const char* expected[ColCount][2] = {
      {"№", "1"},         {"№ н.уч.", "1"}, {"№ к.уч.", "2"},   {"Q,м3/ч", " "}, {"L,м", " "},
      {"Мат.трубы", " "}, {"Dy,мм", " "},   {"Pн, Па", "3000"}, {"Pк, Па", " "},
  };
  for (int col = 0; col < ColCount; ++col) {
    for (int row = 0; row < 2; ++row) EXPECT_EQ(table.Cell(col, row), expected[col][row]);
  }
}

TEST(DtxtCodec, WritesSixPlusNineRowsLinesWithNoEndAfterTheLast) {
  CalcTable table = NewLowCalculation();
  table.SetRowCount(7);
  table.SetNodeCounter(7);
  const DtxtHeader header{.name = "", .category = "-1", .tieIn = ""};
  const std::string bytes = EncodeDtxt(header, table);
  const auto lines = SplitCrLf(bytes);
  ASSERT_EQ(lines.size(), 6u + 9u * 7u);
  EXPECT_EQ(lines[0], "") << "an empty name is a line of its own";
  EXPECT_EQ(lines[1], "-1");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "9");
  EXPECT_EQ(lines[4], "7");
  EXPECT_EQ(lines[5], "7");
  EXPECT_EQ(lines[6 + 7 * 3 + 6], " ") << "an empty cell is written as a blank";
  EXPECT_NE(bytes.back(), '\n');
}

// Texts that a calculation may hold, typed, picked or pasted.
class RandomCalculations {
 public:
  explicit RandomCalculations(unsigned seed) : rng_(seed) {}

  std::string Text() {
    static const char* const kTexts[] = {"",          " ",         "  ",
                                         "0",         "0,57",      "нет давления",
                                         "шум",       "б/у сталь", "«Ёлка» № 5 — 7%",
                                         "tab\there", "\u0098",    "€ ™ ‰",
                                         "x;y\"z"};
    if (Uniform(0, 9) == 0) {
      std::string bytes;  // any bytes of the code page but the line ends
      for (int n = Uniform(1, 8); n > 0; --n) {
        char b = static_cast<char>(Uniform(1, 255));
        bytes.push_back(b == '\r' || b == '\n' ? 'x' : b);
      }
      return DecodeCp1251(bytes);
    }
    return kTexts[Uniform(0, std::size(kTexts) - 1)];
  }

  DtxtDocument Make() {
    DtxtDocument document;
    document.header = {.name = Text(), .category = std::to_string(Uniform(-1, 2)), .tieIn = Text()};
    document.table.SetRowCount(Uniform(2, 40));
    document.table.SetNodeCounter(Uniform(-5, 100));
    for (int col = 0; col < ColCount; ++col) {
      for (int row = 0; row < document.table.RowCount(); ++row) {
        document.table.SetCell(col, row, Text());
      }
    }
    return document;
  }

 private:
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  std::mt19937 rng_;
};

TEST(DtxtCodec, SavedAndLoadedBackEqualWithEmptyCellsAsBlanks) {
  RandomCalculations random(7);
  for (int trial = 0; trial < 300; ++trial) {
    DtxtDocument original = random.Make();
    const DtxtDocument loaded = DecodeDtxt(EncodeDtxt(original.header, original.table));
    for (int col = 0; col < ColCount; ++col) {
      for (int row = 0; row < original.table.RowCount(); ++row) {
        if (original.table.Cell(col, row).empty()) original.table.SetCell(col, row, " ");
      }
    }
    ExpectSameCalculation(loaded, original);
    if (HasFailure()) return;
  }
}

TEST(DtxtCodec, AcceptsEveryLineEnd) {
  const std::string crlf = ReadBytes(TestDataPath("new-low-12.dtxt"));
  const DtxtDocument expected = DecodeDtxt(crlf);
  auto replaced = [&](const std::string& end) {
    std::string bytes;
    for (const auto& line : SplitCrLf(crlf)) bytes += line + end;
    bytes.resize(bytes.size() - end.size());
    return bytes;
  };
  const std::string variants[] = {replaced("\n"), replaced("\r"), crlf + "\r\n",
                                  replaced("\n") + "\n", replaced("\r") + "\r"};
  for (const auto& bytes : variants) ExpectSameCalculation(DecodeDtxt(bytes), expected);
}

TEST(DtxtCodec, MissingLinesReadEmptyAndExtraLinesAreIgnored) {
  const std::string bytes = ReadBytes(TestDataPath("new-low-12.dtxt"));
  auto lines = SplitCrLf(bytes);

  std::string shortFile;  // up to and including column 3's header (line 13)
  for (int i = 0; i < 13; ++i) shortFile += lines[i] + (i < 12 ? "\r\n" : "");
  const DtxtDocument truncated = DecodeDtxt(shortFile);
  EXPECT_EQ(truncated.table.Cell(ColFlow, 0), "Q,м3/ч");
  for (int col = ColFlow; col < ColCount; ++col) {
    EXPECT_EQ(truncated.table.Cell(col, 1), "") << col;
  }
  EXPECT_EQ(truncated.table.Cell(ColLength, 0), "");

  const DtxtDocument longer = DecodeDtxt(bytes + "\r\nлишняя строка\r\nещё одна");
  ExpectSameCalculation(longer, DecodeDtxt(bytes));

  const DtxtDocument headerOnly = DecodeDtxt("\r\n-1\r\n\r\n9\r\n3\r\n3");
  EXPECT_EQ(headerOnly.table.RowCount(), 3);
  EXPECT_EQ(headerOnly.table.Cell(0, 2), "");
}

// What a decode came to: the calculation, or the line and message it was
// refused with.
struct Decoded {
  std::optional<DtxtDocument> document;
  int line = 0;
  std::string message;
};

template <typename Decode>
Decoded Outcome(Decode decode) {
  try {
    return {.document = decode(), .line = 0, .message = {}};
  } catch (const DtxtError& error) {
    return {.document = std::nullopt, .line = error.Line(), .message = error.what()};
  }
}

void ExpectSameOutcome(const Decoded& actual, const Decoded& expected, const std::string& what) {
  SCOPED_TRACE(what);
  ASSERT_EQ(actual.document.has_value(), expected.document.has_value()) << actual.message;
  EXPECT_EQ(actual.line, expected.line);
  EXPECT_EQ(actual.message, expected.message);
  if (!expected.document) return;
  EXPECT_EQ(actual.document->encoding, expected.document->encoding);
  EXPECT_EQ(actual.document->missingCellLines, expected.document->missingCellLines);
  EXPECT_TRUE(actual.document->settings == expected.document->settings);
  ExpectSameCalculation(*actual.document, *expected.document);
}

// Files as a reader gives them: in pieces of a few kilobytes, and in reads
// cut shorter still, lines and characters fall across the boundaries; the
// calculation, or the refusal, must be the one the whole file gives.
TEST(DtxtCodec, ReadInPiecesGivesWhatTheWholeFileGives) {
  std::vector<std::pair<std::string, std::string>> files;  // name, bytes
  files.emplace_back("network-high", ReadBytes(TestDataPath("network-high.dtxt")));
  files.emplace_back("new-low-12", ReadBytes(TestDataPath("new-low-12.dtxt")));
  for (const auto& entry : std::filesystem::directory_iterator(TestDataPath("malformed"))) {
    files.emplace_back(entry.path().filename().string(), ReadBytes(entry.path().string()));
  }
  RandomCalculations random(11);
  std::mt19937 rng(5);
  const auto uniform = [&](std::size_t high) {
    return std::uniform_int_distribution<std::size_t>(0, high)(rng);
  };
  for (int trial = 0; trial < 60; ++trial) {
    DtxtDocument made = random.Make();
    // Some pieces long.
    const int rows = made.table.RowCount();
    made.table.SetRowCount(rows + 400);
    for (int col = 0; col < ColCount; ++col) {
      for (int row = rows; row < rows + 400; ++row) made.table.SetCell(col, row, random.Text());
    }
    // Every other file with a settings' block, its texts as random as the cells'.
    if (trial % 2 == 0) {
      made.settings.SetMethod(CalcMethod::Refined);
      made.settings.Set("объект", random.Text());
      made.settings.Set("viscosity", "14,3");
      made.settings.Set("примечание", random.Text() + "=" + random.Text());
    }
    std::string bytes = EncodeDtxt(made.header, made.table, TextEncoding::Cp1251, made.settings);
    switch (trial % 6) {
      case 1:  // LF
        for (std::size_t at; (at = bytes.find("\r\n")) != std::string::npos;) bytes.erase(at, 1);
        break;
      case 2:  // CR
        for (std::size_t at; (at = bytes.find("\r\n")) != std::string::npos;)
          bytes.erase(at + 1, 1);
        break;
      case 3:  // re-saved as UTF-8 by an editor
        bytes = "\xEF\xBB\xBF" + DecodeCp1251(bytes);
        break;
      case 4:  // a zero byte somewhere
        bytes[uniform(bytes.size() - 1)] = '\0';
        break;
      case 5: {  // a line far too long somewhere, and in some files a zero byte after it
        const std::size_t at = uniform(bytes.size());
        bytes.insert(at, std::string(5000, 'w') + "ж");
        if (trial % 12 == 5) bytes[at + 5001 + uniform(bytes.size() - at - 5002)] = '\0';
        break;
      }
      default:
        break;
    }
    files.emplace_back("random " + std::to_string(trial), bytes);
  }

  for (const auto& [name, bytes] : files) {
    const Decoded whole = Outcome([&] { return DecodeDtxt(bytes); });
    for (const std::size_t piece : {1, 4111, 4999}) {  // the least a piece takes, and more
      for (const std::size_t most : {std::size_t{1}, std::size_t{7}, bytes.size()}) {
        const Decoded pieces = Outcome([&] {
          return DecodeDtxt(
              bytes.size(),
              [&](std::uint64_t offset, char* to, std::size_t size) {
                const std::size_t n = std::min({size, most, bytes.size() - offset});
                std::memcpy(to, bytes.data() + offset, n);
                return n;
              },
              piece);
        });
        ExpectSameOutcome(pieces, whole,
                          name + ", pieces of " + std::to_string(piece) + ", reads of at most " +
                              std::to_string(most));
        if (HasFailure()) return;
      }
    }
  }
}

// A calculation larger than a piece, with the materials that repeat down
// their column.
DtxtDocument LargeCalculation(int rows) {
  DtxtDocument document;
  document.header = {.name = "Большая", .category = "2", .tieIn = "3000"};
  document.table.SetRowCount(rows);
  const char* const materials[] = {"сталь", "полиэтилен", "б/у сталь", "медь №1"};
  for (int col = 0; col < ColCount; ++col) document.table.SetCell(col, 0, "№");
  for (int row = 1; row < rows; ++row) {
    document.table.SetCell(ColLength, row, "10");
    document.table.SetCell(ColStartPressure, row, "2990,15");
    document.table.SetCell(ColEndPressure, row, "нет давления");
    document.table.SetCell(ColNo, row, std::to_string(row));
    document.table.SetCell(ColStartNode, row, std::to_string(row));
    document.table.SetCell(ColEndNode, row, std::to_string(row + 1));
    document.table.SetCell(ColFlow, row, std::to_string(row % 97) + ",5");
    document.table.SetCell(ColMaterial, row, materials[(row * 7) % 5 % 4]);
    document.table.SetCell(ColDiameter, row, row % 3 == 0 ? "110x10" : "50");
  }
  return document;
}

TEST(DtxtCodec, WritesALargeCalculationInPiecesOfTheSameBytes) {
  DtxtDocument document = LargeCalculation(150000);
  const std::string whole = EncodeDtxt(document.header, document.table);
  ASSERT_GT(whole.size(), 2 * kDtxtPieceBytes);
  std::string joined;
  int pieces = 0;
  EncodeDtxt(document.header, document.table, [&](std::string_view piece) {
    EXPECT_LE(piece.size(), kDtxtPieceBytes + kMaxLineBytes + 2);
    joined += piece;
    ++pieces;
  });
  EXPECT_EQ(joined, whole);
  EXPECT_GT(pieces, 2);
  // The materials, written once each and copied after, read back as they were.
  ExpectSameCalculation(DecodeDtxt(whole), document);

  // A text the file cannot hold, far down: nothing from its line on is
  // handed on.
  const int row = 149990;
  document.table.SetCell(ColMaterial, row, "сталь ✓");
  std::size_t lineStart = 0;
  for (long long line = 0; line < 6 + static_cast<long long>(ColMaterial) * 150000 + row; ++line) {
    lineStart = whole.find("\r\n", lineStart) + 2;
  }
  std::size_t handed = 0;
  EXPECT_THROW(EncodeDtxt(document.header, document.table,
                          [&](std::string_view piece) { handed += piece.size(); }),
               DtxtError);
  EXPECT_GT(handed, 0u);
  EXPECT_LE(handed, lineStart);
}

// A table this large has its later columns read on a second thread. What it
// reads must be what one reading from the top reads: the cells in their
// places whatever the line ends and the encoding, the settings after them,
// the first refusal in reading order and the cells a short file lacks.
TEST(DtxtCodec, ALargeTableReadOnTwoThreadsIsReadAsFromTheTop) {
  constexpr int kRows = 20000;
  DtxtDocument made = LargeCalculation(kRows);
  made.settings.SetMethod(CalcMethod::Refined);
  made.settings.Set("объект", "Газопровод к д. Ивановка");
  const std::string crLf = EncodeDtxt(made.header, made.table, TextEncoding::Cp1251, made.settings);
  // The line a cell stands on, counted from 1.
  const auto lineOf = [](int col, int row) { return 6 + col * kRows + row + 1; };
  // The byte where a line starts, in a file whose lines end in CR LF.
  const auto startOf = [](const std::string& bytes, long long line) {
    std::size_t at = 0;
    for (long long n = 1; n < line; ++n) at = bytes.find("\r\n", at) + 2;
    return at;
  };
  const auto lineEnds = [&](std::string_view end) {
    std::string bytes;
    for (std::size_t at = 0, next; at <= crLf.size(); at = next + 2) {
      next = crLf.find("\r\n", at);
      if (next == std::string::npos) next = crLf.size();
      bytes.append(crLf, at, next - at);
      if (next < crLf.size()) bytes += end;
    }
    return bytes;
  };
  const auto pieces = [](const std::string& bytes, std::size_t piece) {
    return DecodeDtxt(
        bytes.size(),
        [&](std::uint64_t offset, char* to, std::size_t size) {
          const std::size_t n = std::min<std::size_t>(size, bytes.size() - offset);
          std::memcpy(to, bytes.data() + offset, n);
          return n;
        },
        piece);
  };

  for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
           {"CR LF", crLf},
           {"LF", lineEnds("\n")},
           {"CR", lineEnds("\r")},
           {"UTF-8", "\xEF\xBB\xBF" + DecodeCp1251(crLf)}}) {
    for (const std::size_t piece : {std::size_t{4111}, kDtxtPieceBytes}) {
      SCOPED_TRACE(name + ", pieces of " + std::to_string(piece));
      const DtxtDocument read = pieces(bytes, piece);
      EXPECT_EQ(read.missingCellLines, 0);
      EXPECT_TRUE(read.settings == made.settings);
      ExpectSameCalculation(read, made);
      if (HasFailure()) return;
    }
  }

  // The pass over what was read: where each row's start pressure comes
  // from is found as the node columns arrive, and must be what the table
  // itself gives.
  for (int row = 1; row < kRows; ++row) made.table.SetCell(ColDiameter, row, "50");
  const std::string calculable = EncodeDtxt(made.header, made.table);
  DtxtDocument read = pieces(calculable, kDtxtPieceBytes);
  RecalculateLoaded(read.table, NetworkCategory::Low, false);
  RecalculateLoaded(made.table, NetworkCategory::Low, false);
  ExpectSameCalculation(read, made);
  EXPECT_NE(read.table.Cell(ColStartPressure, 2), "2990,15");

  // A line too long in the later columns is refused at its line; with one
  // in the earlier columns too, that one is the first.
  const std::string tooLong(5000, 'w');
  std::string lateLong = crLf;
  lateLong.insert(startOf(crLf, lineOf(ColEndPressure, 7)), tooLong);
  std::string bothLong = lateLong;
  bothLong.insert(startOf(lateLong, lineOf(ColStartNode, 3)), tooLong);
  for (const auto& [bytes, line] : {std::pair{lateLong, lineOf(ColEndPressure, 7)},
                                    std::pair{bothLong, lineOf(ColStartNode, 3)}}) {
    try {
      pieces(bytes, kDtxtPieceBytes);
      ADD_FAILURE() << "a line too long was read";
    } catch (const DtxtError& error) {
      EXPECT_EQ(error.Line(), line);
      EXPECT_TRUE(std::string(error.what()).starts_with("строка " + std::to_string(line) + " "))
          << error.what();
    }
  }

  // A file that ends inside the last column: the cells after its end are
  // empty and counted, and there is no settings' block.
  const std::string cut = crLf.substr(0, startOf(crLf, lineOf(ColEndPressure, 100)));
  const DtxtDocument shortRead = pieces(cut, 4111);
  EXPECT_EQ(shortRead.missingCellLines, kRows - 100);
  EXPECT_TRUE(shortRead.settings == CalculationSettings{});
  EXPECT_EQ(shortRead.table.Cell(ColEndPressure, 99), made.table.Cell(ColEndPressure, 99));
  EXPECT_EQ(shortRead.table.Cell(ColEndPressure, 100), "");
  EXPECT_EQ(shortRead.table.Cell(ColMaterial, kRows - 1), made.table.Cell(ColMaterial, kRows - 1));
}

// What follows the last cell is read by nothing, and decides nothing: not
// the encoding, not a refusal. Were it to, a file would load one way and the
// same calculation, saved without it, another way or not at all.
TEST(DtxtCodec, BytesAfterTheLastCellDecideNothing) {
  const std::string lowTwelve = ReadBytes(TestDataPath("new-low-12.dtxt"));
  // «В«» in Windows-1251 is a well-formed UTF-8 sequence: a name of three of
  // them and a lone «Ж» reads as broken UTF-8, and is refused.
  std::string lookalike;
  AppendEncodedCp1251(lookalike, "В«В«В«Ж");
  const std::string lookalikeFile = lookalike + lowTwelve.substr(lowTwelve.find("\r\n"));
  const std::string utf8File = DecodeCp1251(lowTwelve);
  std::string cp1251Junk;
  AppendEncodedCp1251(cp1251Junk, "яяяяяяяяяя жжж");
  // Lines that begin like the settings' block's marker and are not it.
  const std::string afters[] = {cp1251Junk,
                                "жжжжжжжжжжжжж",
                                std::string("\0\0\0x", 4),
                                std::string(5000, 'w'),
                                "\xC2",
                                "[gascalc",
                                "[gascalc]x\r\nmethod=fast",
                                "[gascalc] \r\n=\xC2\r\n",
                                "[GASCALC]\r\nmethod=sp",
                                "\r\n[gascalc]\r\nmethod=\0"};
  for (const auto& [name, file] : {std::pair<const char*, const std::string&>{"low", lowTwelve},
                                   {"lookalike", lookalikeFile},
                                   {"utf-8", utf8File}}) {
    const Decoded alone = Outcome([&] { return DecodeDtxt(file); });
    for (const std::string& after : afters) {
      for (const char* end : {"\r\n", "\n"}) {
        ExpectSameOutcome(Outcome([&] { return DecodeDtxt(file + end + after); }), alone,
                          std::string(name) + " with " + VisibleText(after.substr(0, 20)));
      }
    }
  }
}

TEST(DtxtCodec, RefusesBadHeaderLinesNamingTheFirstInReadingOrder) {
  struct Case {
    int line;  // the line to replace
    std::string text;
    int refused;  // the line the error names
  };
  const Case cases[] = {
      {4, "", 4},
      {4, "девять", 4},
      {4, "8", 4},
      {4, "10", 4},
      {4, " 9", 4},
      {4, "9 ", 4},
      {4, "+9", 4},
      {4, "09a", 4},
      {5, "", 5},
      {5, "1", 5},
      {5, "0", 5},
      {5, "-2", 5},
      {5, "1000001", 5},
      {5, "2,0", 5},
      {5, "99999999999999999999", 5},
      {2, "", 2},
      {2, "1,0", 2},
      {2, " 1", 2},
      {2, "-", 2},
      {2, "один", 2},
      {2, "99999999999999999999", 2},
      {6, "", 6},
      {6, "1e3", 6},
      {6, "2 ", 6},
      {6, "99999999999999999999", 6},
  };
  const auto lines = SplitCrLf(ReadBytes(TestDataPath("new-low-12.dtxt")));
  for (const auto& c : cases) {
    std::string bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (static_cast<int>(i) + 1 == c.line) {
        AppendEncodedCp1251(bytes, c.text);
      } else {
        bytes += lines[i];
      }
      if (i + 1 < lines.size()) bytes += "\r\n";
    }
    try {
      DecodeDtxt(bytes);
      ADD_FAILURE() << "line " << c.line << " «" << c.text << "» was accepted";
    } catch (const DtxtError& error) {
      EXPECT_EQ(error.Line(), c.refused) << c.text;
      const std::string message = error.what();
      EXPECT_NE(message.find("строка " + std::to_string(c.refused) + " «" + c.text + "»"),
                std::string::npos)
          << message;
    }
  }

  // Several bad lines: the first in the order 4, 5, 2, 6 is named.
  try {
    DecodeDtxt("имя\r\nx\r\n\r\n9\r\n1\r\ny");
    ADD_FAILURE() << "accepted";
  } catch (const DtxtError& error) {
    EXPECT_EQ(error.Line(), 5);
  }
  for (const char* empty : {"", "\r\n", "12"}) {
    EXPECT_THROW(DecodeDtxt(empty), DtxtError);
  }
}

// Every damaged file kept under tests/data/malformed, with the line it is
// refused at and what the message says of it. A file added to the folder
// without a row here fails the test.
TEST(DtxtCodec, RefusesEachMalformedFileAtItsLine) {
  struct Case {
    std::string file;
    int line;
    std::string says;
  };
  const std::string notWhole = "ожидается целое число.";
  const std::string rowRange = "число строк таблицы должно быть от 2 до 1000000.";
  const std::string notPositive = "ожидается положительное число (с десятичной запятой).";
  const Case cases[] = {
      // Every byte once, the zero byte first: a damaged file, whatever else.
      {"binary.dtxt", 1,
       "строка 1 «\\x00\\x01\\x02\\x03\\x04\\x05\\x06\\x07\\x08\\x09»: в строке нулевой байт"},
      {"category-comma.dtxt", 2, "строка 2 «1,0»: ожидается целое число (номер категории)."},
      {"category-empty.dtxt", 2, "строка 2 «»: ожидается целое число (номер категории)."},
      {"columns-8.dtxt", 4, "строка 4 «8»: в таблице расчета должно быть 9 столбцов."},
      {"columns-text.dtxt", 4, "строка 4 «девять»: " + notWhole},
      {"empty.dtxt", 4, "строка 4 «»: " + notWhole},
      {"node-counter-blank.dtxt", 6, "строка 6 « 2»: " + notWhole},
      {"node-counter-huge.dtxt", 6, "строка 6 «99999999999999999999»: число слишком велико."},
      {"only-name.dtxt", 4, "строка 4 «»: " + notWhole},
      {"rows-1.dtxt", 5, "строка 5 «1»: " + rowRange},
      {"rows-negative.dtxt", 5, "строка 5 «-2»: " + rowRange},
      {"rows-too-many.dtxt", 5, "строка 5 «1000001»: " + rowRange},
      // The settings' block after the last cell (line 24 of new-low-12.dtxt).
      {"settings-no-equals.dtxt", 27,
       "строка 27 «методика sp»: в блоке настроек расчета ожидается строка «ключ=значение»."},
      {"settings-empty-key.dtxt", 26, "строка 26 «=sp»: перед «=» нет имени настройки."},
      {"settings-duplicate-key.dtxt", 28,
       "строка 28 «method=program»: настройка «method» уже задана выше."},
      {"settings-method-unknown.dtxt", 26,
       "строка 26 «method=СП»: методика расчета должна быть «program» или «sp»."},
      {"settings-viscosity-full-stop.dtxt", 27, "строка 27 «viscosity=14.3»: " + notPositive},
      {"settings-density-zero.dtxt", 26, "строка 26 «density=0»: " + notPositive},
      {"settings-allowed-loss-empty.dtxt", 27, "строка 27 «allowedLoss=»: " + notPositive},
      {"settings-line-too-long.dtxt", 26, "строка длиннее 4096 байт"},
      {"settings-too-many-lines.dtxt", 282,
       "строка 282 «key257=257»: в блоке настроек расчета больше 256 строк"},
      {"settings-zero-byte.dtxt", 27, "строка 27 «note=a\\x00b»: в строке нулевой байт"},
  };

  std::set<std::string> inFolder;
  for (const auto& entry : std::filesystem::directory_iterator(TestDataPath("malformed"))) {
    inFolder.insert(entry.path().filename().string());
  }
  std::set<std::string> inTable;
  for (const auto& c : cases) inTable.insert(c.file);
  EXPECT_EQ(inTable, inFolder) << "every file in tests/data/malformed needs its row, and no more";

  for (const auto& c : cases) {
    const std::string path = TestDataPath("malformed/" + c.file);
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
    try {
      DecodeDtxt(ReadBytes(path));
      ADD_FAILURE() << c.file << ": loaded";
    } catch (const DtxtError& error) {
      EXPECT_EQ(error.Line(), c.line) << c.file << ": " << error.what();
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos)
          << c.file << ": " << error.what();
    }
  }
}

TEST(DtxtCodec, AcceptsTheLimitsOfTheCounts) {
  EXPECT_EQ(DecodeDtxt("\r\n-1\r\n\r\n9\r\n2\r\n-7").table.NodeCounter(), -7);
  EXPECT_EQ(DecodeDtxt("\r\n-1\r\n\r\n9\r\n1000000\r\n0").table.RowCount(), 1000000);
  EXPECT_EQ(DecodeDtxt("\r\n0002\r\n\r\n9\r\n2\r\n2").header.category, "0002");
}

TEST(DtxtHeader, CategoryOfLineTwo) {
  struct Case {
    const char* text;
    NetworkCategory category;
  };
  const Case cases[] = {
      {"-1", NetworkCategory::None},  {"0", NetworkCategory::High},
      {"1", NetworkCategory::Medium}, {"2", NetworkCategory::Low},
      {"3", NetworkCategory::None},   {"-2", NetworkCategory::None},
      {"002", NetworkCategory::Low},  {"99999999999999999999", NetworkCategory::None},
  };
  for (const auto& c : cases) {
    DtxtHeader header;
    header.category = c.text;
    EXPECT_EQ(header.Category(), c.category) << c.text;
  }
}

TEST(DtxtCodec, RefusesToWriteWhatTheFileCannotHold) {
  struct Case {
    const char* what;
    DtxtHeader header;
    int col;
    int row;
    const char* cell;
    const char* named;  // what the message must name
  };
  const Case cases[] = {
      {"name",
       {.name = "Участок ✓", .category = "1", .tieIn = "0,3"},
       0,
       0,
       nullptr,
       "«✓» (U+2713)"},
      {"tie-in", {.name = "1", .category = "1", .tieIn = "0,3😀"}, 0, 0, nullptr, "«😀» (U+1F600)"},
      {"cell", kNewLowHeader, ColMaterial, 1, "сталь Ä", "«Ä» (U+00C4)"},
      {"cell position", kNewLowHeader, ColMaterial, 1, "≈", "столбец 6, строка 1"},
      {"line break in a cell", kNewLowHeader, ColFlow, 1, "1\n2", "перевод строки"},
      {"line break in the name",
       {.name = "a\rb", .category = "2", .tieIn = "1"},
       0,
       0,
       nullptr,
       "перевод строки"},
  };
  for (const auto& c : cases) {
    CalcTable table = NewLowCalculation();
    if (c.cell) table.SetCell(c.col, c.row, c.cell);
    try {
      EncodeDtxt(c.header, table);
      ADD_FAILURE() << c.what << ": written";
    } catch (const DtxtError& error) {
      EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos)
          << c.what << ": " << error.what();
    }
    // In UTF-8 every character is written; a line break still is not.
    const bool lineBreak = std::string_view(c.named) == "перевод строки";
    try {
      const DtxtDocument back = DecodeDtxt(EncodeDtxt(c.header, table, TextEncoding::Utf8));
      EXPECT_FALSE(lineBreak) << c.what << ": written";
      EXPECT_EQ(back.encoding, TextEncoding::Utf8) << c.what;
      EXPECT_EQ(back.header.name, c.header.name) << c.what;
      EXPECT_EQ(back.header.tieIn, c.header.tieIn) << c.what;
      if (c.cell) {
        EXPECT_EQ(back.table.Cell(c.col, c.row), c.cell) << c.what;
      }
    } catch (const DtxtError& error) {
      EXPECT_TRUE(lineBreak) << c.what << ": " << error.what();
    }
  }
}

// A calculation kept in UTF-8 is written with its mark, streamed as whole.
TEST(DtxtCodec, WritesUtf8WithItsMarkInPiecesOfTheSameBytes) {
  CalcTable table = NewLowCalculation();
  table.SetCell(ColMaterial, 1, "сталь Ø");
  const DtxtHeader header{.name = "Газопровод Ø100", .category = "2", .tieIn = "3000"};
  const std::string whole = EncodeDtxt(header, table, TextEncoding::Utf8);
  EXPECT_TRUE(whole.starts_with("\xEF\xBB\xBFГазопровод Ø100\r\n2\r\n3000\r\n9\r\n2\r\n"));
  std::string streamed;
  EncodeDtxt(
      header, table, [&](std::string_view piece) { streamed += piece; }, TextEncoding::Utf8);
  EXPECT_EQ(streamed, whole);
}

// Every key the program knows, and two it does not, in an order of their own.
CalculationSettings EveryKey() {
  CalculationSettings settings;
  settings.Set("объект", "Поселок Заречный, № 5");
  settings.SetMethod(CalcMethod::Refined);
  settings.Set(kViscosityKey, "14,3");
  settings.Set(kDensityKey, "0,73");
  settings.Set("лист", "П=1");
  settings.Set(kRequiredKey, "2500");
  settings.Set(kAllowedLossKey, "1800,5");
  settings.Set(kDesignationKey, "ГС-01-2026");
  settings.Set(kStageKey, "Р");
  settings.Set(kDateKey, "29.02.2028");
  settings.SetText(kSourceKey, "ТУ № 12 от 01.12.2026\nточка врезки: ГРП-3, C:\\газ");
  return settings;
}

// The block after the last cell, in the file's encoding, and back as it was:
// every key, unknown ones where they stood, values as texts.
TEST(DtxtSettings, EveryKeySavesAndLoadsBackInItsPlace) {
  const std::string plain = ReadBytes(TestDataPath("new-low-12.dtxt"));
  const std::string block =
      "\r\n[gascalc]\r\nобъект=Поселок Заречный, № 5\r\nmethod=sp\r\nviscosity=14,3\r\n"
      "density=0,73\r\nлист=П=1\r\nrequired=2500\r\nallowedLoss=1800,5\r\n"
      "designation=ГС-01-2026\r\nstage=Р\r\ndate=29.02.2028\r\n"
      "source=ТУ № 12 от 01.12.2026\\nточка врезки: ГРП-3, C:\\\\газ";
  const CalculationSettings settings = EveryKey();
  for (const TextEncoding encoding : {TextEncoding::Cp1251, TextEncoding::Utf8}) {
    const bool utf8 = encoding == TextEncoding::Utf8;
    const std::string bytes = EncodeDtxt(kNewLowHeader, NewLowCalculation(), encoding, settings);
    // The cells as they always were, the block after them in the same encoding.
    std::string expected = utf8 ? "\xEF\xBB\xBF" + DecodeCp1251(plain) + block : plain;
    if (!utf8) AppendEncodedCp1251(expected, block);
    EXPECT_TRUE(bytes == expected) << (utf8 ? "UTF-8" : "Windows-1251");

    const DtxtDocument loaded = DecodeDtxt(bytes);
    EXPECT_EQ(loaded.encoding, encoding);
    ExpectSameCalculation(loaded, DecodeDtxt(plain));
    EXPECT_TRUE(loaded.settings == settings);
    EXPECT_EQ(loaded.settings.Method(), CalcMethod::Refined);
    EXPECT_EQ(loaded.settings.Gas(), (GasProperties{.viscosity = 14.3, .density = 0.73}));
    EXPECT_EQ(loaded.settings.RequiredPressure(), 2500);
    EXPECT_EQ(loaded.settings.AllowedLoss(), 1800.5);
    EXPECT_EQ(loaded.settings.Value("лист"), "П=1");
    // The source data's line break and backslash, as typed.
    EXPECT_EQ(loaded.settings.Text(kSourceKey),
              "ТУ № 12 от 01.12.2026\nточка врезки: ГРП-3, C:\\газ");
    // Saved again, the same bytes.
    EXPECT_TRUE(EncodeDtxt(loaded.header, loaded.table, loaded.encoding, loaded.settings) == bytes);
  }
}

// The source data keeps its lines in one line of the block: every kind of
// line break comes back as "\n", a backslash as itself, an empty text as no key.
TEST(DtxtSettings, TextsWithLineBreaksStayOneLine) {
  CalculationSettings settings;
  settings.SetText(kSourceKey, "a\r\nb\rc\nd\\n");
  EXPECT_EQ(settings.Value(kSourceKey), "a\\nb\\nc\\nd\\\\n");
  EXPECT_EQ(settings.Text(kSourceKey), "a\nb\nc\nd\\n");
  settings.SetText(kObjectKey, "без \\ замены");  // other keys are kept as typed
  EXPECT_EQ(settings.Value(kObjectKey), "без \\ замены");
  settings.SetText(kSourceKey, "");
  EXPECT_FALSE(settings.Value(kSourceKey));
}

// A file without the block, loaded and saved, is the same file: no block
// is made for the program's method alone.
TEST(DtxtSettings, AFileWithoutTheBlockSavesAsItWas) {
  for (const char* name : {"new-low-12.dtxt", "network-high.dtxt"}) {
    const std::string bytes = ReadBytes(TestDataPath(name));
    DtxtDocument document = DecodeDtxt(bytes);
    EXPECT_TRUE(document.settings.Empty()) << name;
    EXPECT_EQ(document.settings.Method(), CalcMethod::Program);
    EXPECT_EQ(document.settings.Gas(), GasProperties{});
    EXPECT_FALSE(document.settings.RequiredPressure());
    EXPECT_FALSE(document.settings.AllowedLoss());
    document.settings.SetMethod(CalcMethod::Program);
    EXPECT_TRUE(EncodeDtxt(document.header, document.table, document.encoding, document.settings) ==
                bytes)
        << name;
  }
  // A method named in the block stays named when it becomes the program's.
  CalculationSettings named;
  named.SetMethod(CalcMethod::Refined);
  named.SetMethod(CalcMethod::Program);
  ASSERT_EQ(named.Entries().size(), 1u);
  EXPECT_EQ(named.Value(kMethodKey), "program");
  const std::string bytes =
      EncodeDtxt(kNewLowHeader, NewLowCalculation(), TextEncoding::Cp1251, named);
  EXPECT_TRUE(bytes.ends_with("\r\n[gascalc]\r\nmethod=program"));
  EXPECT_EQ(DecodeDtxt(bytes).settings.Method(), CalcMethod::Program);
}

// Any line end reads the block, and an editor's line end after its last
// line is no line of its own; a marker with nothing after it is an empty
// block.
TEST(DtxtSettings, ReadsTheBlockWithEveryLineEnd) {
  const std::string plain = ReadBytes(TestDataPath("new-low-12.dtxt"));
  const std::string cases[] = {"\r\n[gascalc]\r\nmethod=sp\r\nkey=\r\n",
                               "\n[gascalc]\nmethod=sp\nkey=\n", "\r[gascalc]\rmethod=sp\rkey=\r",
                               "\r\n[gascalc]\nmethod=sp\rkey="};
  for (const std::string& block : cases) {
    const DtxtDocument loaded = DecodeDtxt(plain + block);
    EXPECT_EQ(loaded.settings.Method(), CalcMethod::Refined) << VisibleText(block);
    EXPECT_EQ(loaded.settings.Value("key"), "") << VisibleText(block);
    EXPECT_EQ(loaded.settings.Entries().size(), 2u) << VisibleText(block);
  }
  EXPECT_TRUE(DecodeDtxt(plain + "\r\n[gascalc]").settings.Empty());
  EXPECT_TRUE(DecodeDtxt(plain + "\r\n[gascalc]\r\n").settings.Empty());
  // A file cut short has no block: what would be it is read as cells.
  const std::string cut = plain.substr(0, plain.rfind("\r\n"));
  const DtxtDocument shortFile = DecodeDtxt(cut + "\r\n[gascalc]");
  EXPECT_EQ(shortFile.table.Cell(ColEndPressure, 1), "[gascalc]");
  EXPECT_TRUE(shortFile.settings.Empty());
}

// Settings the reader would refuse, or change, are not written: the save
// stops before any byte of the file is handed on.
TEST(DtxtSettings, RefusesToWriteSettingsThatWouldNotReadBack) {
  struct Case {
    const char* what;
    std::string key;
    std::string value;
    const char* named;
  };
  const Case cases[] = {
      {"empty key", "", "1", "имя настройки не должно быть пустым"},
      {"key with =", "a=b", "1", "«a=b»"},
      {"method", "method", "fast", "«program» или «sp»"},
      {"viscosity", "viscosity", "-1", "положительное число"},
      {"required", "required", "0", "положительное число"},
      {"stage", "stage", "РП", "«П» или «Р»"},
      {"date, no such day", "date", "29.02.2027", "ДД.ММ.ГГГГ"},
      {"date, other form", "date", "2026-12-17", "ДД.ММ.ГГГГ"},
      {"source, lone backslash", "source", "C:\\газ", "обратная косая черта"},
      {"line break", "note", "a\r\nmethod=sp", "перевод строки"},
      {"character", "note", "✓", "«✓» (U+2713)"},
      {"long line", "note", std::string(kMaxLineBytes - 4, 'x'), "текст длиннее 4096 знаков"},
  };
  for (const Case& c : cases) {
    CalculationSettings settings;
    settings.Set(c.key, c.value);
    std::size_t handed = 0;
    try {
      EncodeDtxt(
          kNewLowHeader, NewLowCalculation(),
          [&](std::string_view piece) { handed += piece.size(); }, TextEncoding::Cp1251, settings);
      ADD_FAILURE() << c.what << ": written";
    } catch (const DtxtError& error) {
      EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos)
          << c.what << ": " << error.what();
    }
    EXPECT_EQ(handed, 0u) << c.what;
  }
  // The longest line the reader takes is written, one more byte is not.
  CalculationSettings longest;
  longest.Set("note", std::string(kMaxLineBytes - 5, 'x'));
  EXPECT_EQ(
      DecodeDtxt(EncodeDtxt(kNewLowHeader, NewLowCalculation(), TextEncoding::Cp1251, longest))
          .settings.Value("note")
          ->size(),
      std::size_t{kMaxLineBytes} - 5);
  // As many lines as the reader takes, and not one more.
  CalculationSettings most;
  for (int i = 0; i < 256; ++i) most.Set("k" + std::to_string(i), "v");
  EXPECT_TRUE(DecodeDtxt(EncodeDtxt(kNewLowHeader, NewLowCalculation(), TextEncoding::Cp1251, most))
                  .settings == most);
  most.Set("one-more", "v");
  EXPECT_THROW(EncodeDtxt(kNewLowHeader, NewLowCalculation(), TextEncoding::Cp1251, most),
               DtxtError);
}

}  // namespace
}  // namespace gascalc

namespace gascalc {
namespace {

// The bytes a reader keeps when the file comes in pieces of the given size.
std::string Kept(const std::string& file, std::size_t piece) {
  DtxtExtent extent;
  std::string kept;
  for (std::size_t at = 0; at < file.size() && !extent.Reached(); at += piece) {
    const std::string_view next = std::string_view(file).substr(at, piece);
    kept.append(next.substr(0, extent.Take(next)));
  }
  return kept;
}

// A file and the bytes of it the reader keeps.
struct ExtentCase {
  const char* what;
  std::string file;
  std::size_t kept;
};

// The reader keeps the same bytes in pieces of any size.
void ExpectKeptInAnyPieces(const ExtentCase& c) {
  for (const std::size_t piece :
       {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{4096}, c.file.size()}) {
    const std::string kept = Kept(c.file, piece);
    EXPECT_EQ(kept.size(), c.kept) << c.what << ", pieces of " << piece;
    EXPECT_TRUE(kept == c.file.substr(0, c.kept)) << c.what;
  }
}

// However the bytes arrive, the reader keeps the calculation and nothing
// past it, or stops inside the first line too long; what it keeps decodes
// as the whole file does.
TEST(DtxtExtent, KeepsTheCalculationAndStopsAtItsEnd) {
  const std::string network = ReadBytes(TestDataPath("network-high.dtxt"));
  std::string lf = network;
  std::erase(lf, '\r');
  std::string cr;
  for (std::size_t i = 0; i < network.size(); ++i) {
    if (network[i] == '\r') continue;
    cr += network[i] == '\n' ? '\r' : network[i];
  }
  const std::string forever(1 << 16, '1');
  const std::string lastCellMissing = network.substr(0, network.rfind("\r\n") + 2);
  using Case = ExtentCase;
  const Case cases[] = {
      {"a whole file", network, network.size()},
      {"a file and lines after it", network + "\r\nпосле\r\n" + forever, network.size() + 1},
      {"lone LF", lf + "\n" + forever, lf.size() + 1},
      {"lone CR", cr + "\r" + forever, cr.size() + 1},
      {"a file cut short", network.substr(0, 100), 100},
      {"zero bytes and no line end", std::string(1 << 16, '\0'), 4096 + 4},
      {"a cell line that never ends", lastCellMissing + forever, lastCellMissing.size() + 4096 + 4},
      {"8 columns: the header and no more", "n\r\n0\r\n\r\n8\r\n2\r\n2\r\n" + forever, 16},
      {"rows past the limit", "n\r\n0\r\n\r\n9\r\n1000001\r\n2\r\n" + forever, 22},
  };
  for (const Case& c : cases) ExpectKeptInAnyPieces(c);
  // What is kept decodes as the whole file does.
  ExpectSameCalculation(DecodeDtxt(Kept(network + "\r\nпосле", 3)), DecodeDtxt(network));
  EXPECT_EQ(DecodeDtxt(Kept(network.substr(0, 300), 5)).missingCellLines,
            DecodeDtxt(network.substr(0, 300)).missingCellLines);
  EXPECT_THROW(DecodeDtxt(Kept(lastCellMissing + forever, 4096)), DtxtError);
}

// The settings' block after the cells is kept, as far as the reader takes
// it; a line that only begins like its marker is not.
TEST(DtxtExtent, KeepsTheSettingsBlockAsFarAsTheReaderTakesIt) {
  const std::string network = ReadBytes(TestDataPath("network-high.dtxt"));
  const std::string forever(1 << 16, '1');
  std::string mostLines;
  for (int i = 1; i <= 257; ++i) mostLines += "k" + std::to_string(i) + "=v\r\n";
  const std::string block = network + "\n[gascalc]\r\n";
  using Case = ExtentCase;
  const Case cases[] = {
      {"a block", block + "method=sp", block.size() + 9},
      {"a block and its line end", block + "method=sp\r\n", block.size() + 11},
      {"a line past the most", block + mostLines + forever, block.size() + mostLines.size() - 1},
      {"a block line that never ends", block + "method=sp\r\n" + forever,
       block.size() + 11 + 4096 + 4},
      {"the marker's start", network + "\n[gascalX" + forever, network.size() + 8},
      {"the marker and more", network + "\n[gascalc]x" + forever, network.size() + 10},
  };
  for (const Case& c : cases) ExpectKeptInAnyPieces(c);
  // What is kept decodes as the whole file does, the LF of a CR LF before
  // the marker kept or not.
  for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
    const std::string file = network + "\r\n[gascalc]\r\nmethod=sp\r\nключ=значение";
    const DtxtDocument kept = DecodeDtxt(Kept(file, piece));
    ExpectSameCalculation(kept, DecodeDtxt(network));
    EXPECT_TRUE(kept.settings == DecodeDtxt(file).settings) << "pieces of " << piece;
    EXPECT_EQ(kept.settings.Entries().size(), 2u);
    ExpectSameCalculation(DecodeDtxt(Kept(network + "\r\n[gascalX" + forever, piece)),
                          DecodeDtxt(network));
    try {
      DecodeDtxt(Kept(network + "\r\n[gascalc]\r\n" + mostLines + forever, piece));
      ADD_FAILURE() << "a block of 257 lines was taken";
    } catch (const DtxtError& error) {
      EXPECT_EQ(error.Line(), 42 + 1 + 257) << error.what();
    }
  }
}

// A text holding a zero character is refused by the writer, which the
// reader would refuse as damaged.
TEST(DtxtCodec, WritesNoZeroCharacter) {
  DtxtDocument document = DecodeDtxt(ReadBytes(TestDataPath("network-high.dtxt")));
  document.table.SetCell(ColFlow, 2, std::string("30\0", 3));
  try {
    EncodeDtxt(document.header, document.table);
    FAIL() << "written";
  } catch (const DtxtError& error) {
    EXPECT_NE(std::string(error.what()).find("нулевой символ"), std::string::npos) << error.what();
  }
  EXPECT_TRUE(UnwritableReason(std::string("a\0", 2)));
}

// No text longer than a file line is written: the reader would refuse it.
TEST(DtxtCodec, WritesNoLineLongerThanTheReaderTakes) {
  DtxtDocument document = DecodeDtxt(ReadBytes(TestDataPath("network-high.dtxt")));
  document.header.name = std::string(kMaxLineBytes, 'N');
  std::string cyrillic;  // two bytes a letter in UTF-8, one in the file
  for (int i = 0; i < kMaxLineBytes; ++i) cyrillic += "ж";
  document.table.SetCell(ColMaterial, 2, cyrillic);
  const DtxtDocument loaded = DecodeDtxt(EncodeDtxt(document.header, document.table));
  EXPECT_EQ(loaded.header.name, document.header.name);
  EXPECT_EQ(loaded.table.Cell(ColMaterial, 2), document.table.Cell(ColMaterial, 2));
  for (const bool inName : {true, false}) {
    DtxtDocument longer = document;
    if (inName) longer.header.name += "N";
    if (!inName) longer.table.SetCell(ColMaterial, 2, std::string(kMaxLineBytes + 1, '7'));
    try {
      EncodeDtxt(longer.header, longer.table);
      ADD_FAILURE() << "written";
    } catch (const DtxtError& error) {
      EXPECT_NE(std::string(error.what()).find("текст длиннее 4096 знаков"), std::string::npos)
          << error.what();
    }
  }
  EXPECT_TRUE(UnwritableReason(std::string(kMaxLineBytes + 1, 'x')));
  EXPECT_FALSE(UnwritableReason(std::string(kMaxLineBytes, 'x')));
}

}  // namespace
}  // namespace gascalc
