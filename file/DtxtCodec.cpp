#include "DtxtCodec.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "Cp1251.h"
#include "Numbers.h"
#include "Utf8.h"
#include "VisibleText.h"

namespace gascalc {
namespace {

// An optional "-" and at least one digit, nothing else.
bool IsWholeNumber(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// A line of the file as a message quotes it: only as much of it is decoded as
// the quote shows.
std::string QuotedLine(std::string_view bytes, TextEncoding encoding) {
  if (encoding == TextEncoding::Utf8) return Quoted(bytes.substr(0, (kQuotedChars + 1) * 4));
  return Quoted(DecodeCp1251(bytes.substr(0, kQuotedChars + 1)));
}

// A line that fails the checks, and the first such line is all a message says.
struct LineChecker {
  TextEncoding encoding;

  [[noreturn]] void Refuse(long long line, std::string_view text,
                           const std::string& problem) const {
    throw DtxtError(
        "строка " + std::to_string(line) + " " + QuotedLine(text, encoding) + ": " + problem,
        static_cast<int>(std::min<long long>(line, std::numeric_limits<int>::max())));
  }

  // A text longer than any a calculation holds: a damaged file, and one
  // that would only stall the window that shows it.
  void RefuseLong(long long line, std::string_view text) const {
    if (text.size() > std::size_t{kMaxLineBytes}) {
      Refuse(
          line, text,
          "строка длиннее " + std::to_string(kMaxLineBytes) + " байт, в файле расчета таких нет.");
    }
  }

  // Reads one of the integer lines: whole, and small enough to hold.
  long long ReadCount(int line, std::string_view text,
                      const char* expected = "ожидается целое число.") const {
    if (!IsWholeNumber(text)) Refuse(line, text, expected);
    const auto value = ReadWholeNumber(text);
    if (!value) Refuse(line, text, "число слишком велико.");
    return *value;
  }
};

void AppendDecoded(std::string& out, std::string_view bytes, TextEncoding encoding) {
  if (encoding == TextEncoding::Utf8) {
    out.append(bytes);
  } else {
    AppendDecodedCp1251(out, bytes);
  }
}

// The lines of a file one after the other, split at CR LF, LF or CR; still
// in the file's encoding. No line end after the last line makes no empty
// line after it.
class LineReader {
 public:
  explicit LineReader(std::string_view bytes) : bytes_(bytes) {}

  // The next line, or nothing past the last. ascii tells whether the line
  // holds only ASCII bytes, which read the same in either encoding.
  std::optional<std::string_view> Next(bool& ascii) {
    if (at_ >= bytes_.size()) return std::nullopt;
    const std::size_t start = at_;
    unsigned char seen = 0;
    std::size_t end = start;
    for (; end < bytes_.size(); ++end) {
      const auto byte = static_cast<unsigned char>(bytes_[end]);
      if (byte == '\r' || byte == '\n') break;
      seen |= byte;
    }
    ascii = seen < 0x80;
    at_ = end + 1;
    if (end < bytes_.size() && bytes_[end] == '\r' && at_ < bytes_.size() && bytes_[at_] == '\n') {
      ++at_;
    }
    return bytes_.substr(start, end - start);
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

constexpr const char* kLineBreak =
    "есть перевод строки, а в файле каждое значение занимает одну строку";

std::string MissingCharacter(const UnencodableChar& bad) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(bad.codePoint));
  return "стоит символ " + Quoted(bad.text) + " (" + code +
         "), которого нет в кодировке файла (Windows-1251)";
}

// Appends a text in the code page. where() names the text's place in the
// message, built only when the text cannot be written.
template <typename Where>
void AppendText(std::string& out, std::string_view text, Where where) {
  if (text.find_first_of("\r\n") != std::string_view::npos) {
    throw DtxtError("Расчет не сохранен: " + where() + " " + kLineBreak + ".");
  }
  if (const auto bad = AppendEncodedCp1251(out, text)) {
    throw DtxtError("Расчет не сохранен: " + where() + " " + MissingCharacter(*bad) +
                    ". Замените его.");
  }
}

}  // namespace

std::optional<std::string> UnwritableReason(std::string_view text) {
  if (text.find_first_of("\r\n") != std::string_view::npos) return kLineBreak;
  std::string scratch;
  if (const auto bad = AppendEncodedCp1251(scratch, text)) return MissingCharacter(*bad);
  return std::nullopt;
}

TextEncoding DetectEncoding(std::string_view bytes) {
  const bool marked = bytes.starts_with(kUtf8Mark);
  bool multiByte = false;
  for (std::size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = DecodeUtf8At(bytes, i).length;
    if (length == 0) return TextEncoding::Cp1251;  // no UTF-8, mark or not
    multiByte = true;
    i += length;
  }
  return marked || multiByte ? TextEncoding::Utf8 : TextEncoding::Cp1251;
}

NetworkCategory DtxtHeader::Category() const {
  const auto value = ReadWholeNumber(category);
  return value ? CategoryFromIndex(*value) : NetworkCategory::None;
}

std::string DtxtHeader::TieInWithUnit() const {
  const std::string_view unit = PressureUnit(Category());
  if (tieIn.empty() || unit.empty()) return tieIn;
  return tieIn + " " + std::string(unit);
}

std::string EncodeDtxt(const DtxtHeader& header, const CalcTable& table) {
  const int rows = table.RowCount();
  // A character takes no more bytes in the code page than in UTF-8.
  std::size_t size = 64 + header.name.size() + header.category.size() + header.tieIn.size();
  for (int col = 0; col < ColCount; ++col) {
    for (int row = 0; row < rows; ++row) size += table.Cell(col, row).size() + 3;
  }
  std::string out;
  out.reserve(size);
  const auto newLine = [&] { out += "\r\n"; };

  AppendText(out, header.name, [] { return std::string("в названии расчета"); });
  newLine();
  AppendText(out, header.category, [] { return std::string("в номере категории"); });
  newLine();
  AppendText(out, header.tieIn, [] { return std::string("в давлении в точке врезки"); });
  newLine();
  out += std::to_string(ColCount);
  newLine();
  out += std::to_string(rows);
  newLine();
  out += std::to_string(table.NodeCounter());
  for (int col = 0; col < ColCount; ++col) {
    for (int row = 0; row < rows; ++row) {
      newLine();
      const std::string_view text = table.Cell(col, row);
      if (text.empty()) {
        out += BlankMarker;
      } else {
        AppendText(out, text, [&] {
          return "в ячейке таблицы (столбец " + std::to_string(col + 1) + ", строка " +
                 std::to_string(row) + ")";
        });
      }
    }
  }
  return out;
}

DtxtDocument DecodeDtxt(std::string_view bytes) {
  const TextEncoding encoding = DetectEncoding(bytes);
  if (bytes.starts_with(kUtf8Mark)) {
    if (encoding != TextEncoding::Utf8) {
      throw DtxtError("файл начинается с метки кодировки UTF-8, но его текст не в UTF-8.", 1);
    }
    bytes.remove_prefix(kUtf8Mark.size());
  }
  const LineChecker check{encoding};
  constexpr int kHeaderLines = 6;
  LineReader reader(bytes);
  bool ascii = true;
  std::array<std::string_view, kHeaderLines> header{};  // a line the file lacks reads as empty
  for (std::string_view& text : header) {
    const auto next = reader.Next(ascii);
    if (!next) break;
    text = *next;
  }
  const auto line = [&](int number) { return header[static_cast<std::size_t>(number - 1)]; };

  // Lines in the order the load reads them: 4, 5, 1, 2, 3, 6.
  const long long columns = check.ReadCount(4, line(4));
  if (columns != ColCount) check.Refuse(4, line(4), "в таблице расчета должно быть 9 столбцов.");
  const long long rows = check.ReadCount(5, line(5));
  if (rows < 2 || rows > MaxRowCount) {
    check.Refuse(5, line(5),
                 "число строк таблицы должно быть от 2 до " + std::to_string(MaxRowCount) + ".");
  }
  check.ReadCount(2, line(2), "ожидается целое число (номер категории).");
  const long long nodeCounter = check.ReadCount(6, line(6));
  for (const int text : {1, 3}) check.RefuseLong(text, line(text));

  DtxtDocument document;
  document.encoding = encoding;
  const auto decoded = [&](std::string_view bytes) {
    std::string text;
    AppendDecoded(text, bytes, encoding);
    return text;
  };
  document.header = {decoded(line(1)), decoded(line(2)), decoded(line(3))};
  CalcTable& table = document.table;
  table.SetRowCount(static_cast<int>(rows));
  table.SetNodeCounter(nodeCounter);

  // The cells, column by column, straight from the bytes into the table.
  const long long cells = rows * ColCount;
  long long index = 0;  // cells read
  std::string text;
  for (int col = 0; col < ColCount; ++col) {
    for (int row = 0; row < rows; ++row, ++index) {
      const auto next = reader.Next(ascii);
      if (!next) {  // the rest stays empty
        document.missingCellLines = cells - index;
        return document;
      }
      check.RefuseLong(kHeaderLines + index + 1, *next);
      if (ascii || encoding == TextEncoding::Utf8) {
        table.SetCell(col, row, *next);
      } else {
        text.clear();
        AppendDecodedCp1251(text, *next);
        table.SetCell(col, row, text);
      }
    }
  }
  return document;
}

}  // namespace gascalc
