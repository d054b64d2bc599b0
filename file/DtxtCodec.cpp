#include "DtxtCodec.h"

#include <optional>
#include <string>
#include <vector>

#include "Cp1251.h"
#include "Numbers.h"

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

std::string Quoted(std::string_view text) {
  return "«" + std::string(text) + "»";
}

[[noreturn]] void Refuse(int line, std::string_view text, const std::string& problem) {
  throw DtxtError("строка " + std::to_string(line) + " " + Quoted(text) + ": " + problem, line);
}

// Reads one of the integer lines: whole, and small enough to hold.
long long ReadCount(int line, std::string_view text) {
  if (!IsWholeNumber(text)) Refuse(line, text, "ожидается целое число.");
  const auto value = ReadWholeNumber(text);
  if (!value) Refuse(line, text, "число слишком велико.");
  return *value;
}

// The lines of a file, split at CR LF, LF or CR; still in Windows-1251.
std::vector<std::string_view> SplitLines(std::string_view bytes, std::size_t wanted) {
  std::vector<std::string_view> lines;
  lines.reserve(std::min(wanted, bytes.size() / 2 + 1));
  std::size_t start = 0;
  while (start < bytes.size() && lines.size() < wanted) {
    const std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 1;
    if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return lines;
}

// Appends a text in the code page. where() names the text's place in the
// message, built only when the text cannot be written.
template <typename Where>
void AppendText(std::string& out, std::string_view text, Where where) {
  if (text.find_first_of("\r\n") != std::string_view::npos) {
    throw DtxtError("Расчет не сохранен: " + where() +
                    " есть перевод строки, а в файле каждое значение занимает одну строку.");
  }
  if (const auto bad = AppendEncodedCp1251(out, text)) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(bad->codePoint));
    throw DtxtError("Расчет не сохранен: " + where() + " стоит символ " + Quoted(bad->text) + " (" +
                    code + "), которого нет в кодировке файла (Windows-1251). Замените его.");
  }
}

}  // namespace

NetworkCategory DtxtHeader::Category() const {
  const auto value = ReadWholeNumber(category);
  return value ? CategoryFromIndex(*value) : NetworkCategory::None;
}

std::string EncodeDtxt(const DtxtHeader& header, const CalcTable& table) {
  const int rows = table.RowCount();
  std::string out;
  out.reserve(64 + static_cast<std::size_t>(rows) * ColCount * 8);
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
      const std::string& text = table.Cell(col, row);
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
  constexpr std::size_t kHeaderLines = 6;
  // Split the header lines first: the counts say how many more are wanted.
  std::vector<std::string_view> lines = SplitLines(bytes, kHeaderLines);
  const auto line = [&](int number) -> std::string_view {
    return static_cast<std::size_t>(number) <= lines.size() ? lines[number - 1]
                                                            : std::string_view();
  };

  // Lines in the order the load reads them: 4, 5, 1, 2, 3, 6.
  const long long columns = ReadCount(4, line(4));
  if (columns != ColCount) Refuse(4, line(4), "в таблице расчета должно быть 9 столбцов.");
  const long long rows = ReadCount(5, line(5));
  if (rows < 2 || rows > MaxRowCount) {
    Refuse(5, line(5),
           "число строк таблицы должно быть от 2 до " + std::to_string(MaxRowCount) + ".");
  }
  if (!IsWholeNumber(line(2))) Refuse(2, line(2), "ожидается целое число (номер категории).");
  const long long nodeCounter = ReadCount(6, line(6));

  DtxtDocument document;
  document.header.name = DecodeCp1251(line(1));
  document.header.category = DecodeCp1251(line(2));
  document.header.tieIn = DecodeCp1251(line(3));
  CalcTable& table = document.table;
  table.SetRowCount(static_cast<int>(rows));
  table.SetNodeCounter(nodeCounter);

  const std::size_t cells = static_cast<std::size_t>(rows) * ColCount;
  lines = SplitLines(bytes, kHeaderLines + cells);
  std::size_t index = kHeaderLines;
  std::string text;
  for (int col = 0; col < ColCount; ++col) {
    for (int row = 0; row < rows; ++row, ++index) {
      if (index >= lines.size()) return document;  // the rest stays empty
      text.clear();
      AppendDecodedCp1251(text, lines[index]);
      table.SetCell(col, row, text);
    }
  }
  return document;
}

}  // namespace gascalc
