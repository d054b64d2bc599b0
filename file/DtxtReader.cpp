// The reader: a file's bytes into a calculation, checked before anything is
// made of them.
#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "Cp1251.h"
#include "DtxtCodec.h"
#include "DtxtEncoding.h"
#include "DtxtFormat.h"
#include "DtxtPieces.h"
#include "Numbers.h"
#include "VisibleText.h"

namespace gascalc {
namespace {

using dtxt::kHeaderLines;
using dtxt::kUtf8Mark;
using dtxt::PieceLines;
using dtxt::Pieces;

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
    if (!dtxt::IsWholeNumber(text)) Refuse(line, text, expected);
    const auto value = ReadWholeNumber(text);
    if (!value) Refuse(line, text, "число слишком велико.");
    return *value;
  }
};

std::string Decoded(std::string_view bytes, TextEncoding encoding) {
  if (encoding == TextEncoding::Utf8) return std::string(bytes);
  std::string text;
  AppendDecodedCp1251(text, bytes);
  return text;
}

// Refuses a file in UTF-16, which only its start tells; says whether the
// file begins with UTF-8's byte-order mark.
bool RefuseUtf16(std::uint64_t size, const ReadBytesAt& read) {
  std::string head(static_cast<std::size_t>(std::min<std::uint64_t>(size, dtxt::kUtf16Sample)),
                   '\0');
  std::size_t got = 0;
  for (std::size_t n = 1; got < head.size() && n > 0; got += n) {
    n = read(got, head.data() + got, head.size() - got);
  }
  head.resize(got);
  if (dtxt::LooksLikeUtf16(head)) {
    throw DtxtError(
        "файл в кодировке UTF-16, а файл расчета должен быть в Windows-1251 (или в UTF-8). "
        "Сохраните его в одной из них.",
        1);
  }
  return head.starts_with(kUtf8Mark);
}

// What the first reading finds in the calculation's bytes.
struct FirstReading {
  dtxt::EncodingScan scan;
  std::optional<std::uint64_t> zero;  // where the first zero byte stands
  std::optional<DtxtExtent::ColumnStarts> columnStarts;
};

// The first reading: the encoding, and whether a zero byte is anywhere in
// the calculation. What follows its last cell is read by nothing, and
// deciding on it would read a file one way and the same calculation saved
// without it another.
FirstReading ScanCalculation(Pieces& pieces) {
  FirstReading found;
  DtxtExtent extent;
  std::uint64_t at = 0;
  for (std::string_view piece; !extent.Reached() && !(piece = pieces.Next(at)).empty();) {
    piece = piece.substr(0, extent.Take(piece));
    dtxt::ScanEncoding(piece, at, found.scan);
    if (const std::size_t zero = piece.find('\0'); !found.zero && zero != std::string_view::npos) {
      found.zero = at + zero;
    }
  }
  found.columnStarts = extent.CellColumnStarts();
  return found;
}

// The encoding the lines are read in. UTF-8 with a byte in it that UTF-8
// has not is refused at that byte's line, and a byte-order mark before text
// that is no UTF-8 at the first line.
TextEncoding ChooseEncoding(Pieces& pieces, const ReadBytesAt& read, bool marked,
                            const dtxt::EncodingScan& scan) {
  if (dtxt::MostlyUtf8(scan)) {
    const auto [line, text] = dtxt::LineAt(pieces, scan.firstStray);
    // The stray byte itself, read again: the line's quote may end before it.
    char stray = 0;
    read(scan.firstStray, &stray, 1);
    LineChecker{TextEncoding::Utf8}.Refuse(
        line, text,
        "файл в кодировке UTF-8, но в этой строке стоит байт " +
            VisibleText(std::string_view(&stray, 1)) +
            ", которого в UTF-8 быть не может: файл поврежден или сохранен в смешанной "
            "кодировке. Исправьте эту строку в текстовом редакторе.");
  }
  const TextEncoding encoding = dtxt::EncodingOf(marked, scan);
  if (marked && encoding != TextEncoding::Utf8) {
    throw DtxtError("файл начинается с метки кодировки UTF-8, но его текст не в UTF-8.", 1);
  }
  return encoding;
}

// A zero byte is in no text a calculation holds; it is what a write cut
// short leaves behind, and a file holding one is damaged.
void RefuseZeroByte(Pieces& pieces, const LineChecker& check, std::optional<std::uint64_t> zero) {
  if (!zero) return;
  const auto [line, text] = dtxt::LineAt(pieces, *zero);
  check.Refuse(line, text,
               "в строке нулевой байт: файл поврежден (возможно, его запись была прервана).");
}

// The lines before the cells. A line the file lacks reads as empty; one too
// long is kept as far as shows that it is.
class HeaderLines {
 public:
  explicit HeaderLines(PieceLines& lines) {
    bool ascii = true;
    for (std::string& text : texts_) {
      const auto next = lines.Next(ascii);
      if (!next) break;
      text = next->substr(0, dtxt::kLongestLineRead + 1);
    }
  }
  std::string_view Line(int number) const { return texts_[static_cast<std::size_t>(number - 1)]; }

 private:
  std::array<std::string, kHeaderLines> texts_{};
};

// The table's size as the lines before the cells give it.
struct TableSize {
  long long rows = 0;
  long long nodeCounter = 0;
};

// Checks the lines before the cells, and says the table's size.
TableSize CheckHeader(const HeaderLines& header, const LineChecker& check) {
  // A line too long for a calculation is refused first: a reader stops at
  // it and has nothing after it.
  for (int number = 1; number <= kHeaderLines; ++number) {
    check.RefuseLong(number, header.Line(number));
  }
  // Lines in the order the load reads them: 4, 5, 1, 2, 3, 6.
  const auto line = [&](int number) { return header.Line(number); };
  const long long columns = check.ReadCount(dtxt::kColumnsLine, line(dtxt::kColumnsLine));
  if (columns != ColCount) {
    check.Refuse(dtxt::kColumnsLine, line(dtxt::kColumnsLine),
                 "в таблице расчета должно быть " + std::to_string(ColCount) + " столбцов.");
  }
  TableSize size;
  size.rows = check.ReadCount(dtxt::kRowsLine, line(dtxt::kRowsLine));
  if (!dtxt::RowCountFits(size.rows)) {
    check.Refuse(dtxt::kRowsLine, line(dtxt::kRowsLine),
                 "число строк таблицы должно быть от " + std::to_string(dtxt::kFewestRows) +
                     " до " + std::to_string(MaxRowCount) + ".");
  }
  check.ReadCount(dtxt::kCategoryLine, line(dtxt::kCategoryLine),
                  "ожидается целое число (номер категории).");
  size.nodeCounter = check.ReadCount(dtxt::kNodeCounterLine, line(dtxt::kNodeCounterLine));
  return size;
}

DtxtHeader DecodeHeader(const HeaderLines& header, TextEncoding encoding) {
  return {Decoded(header.Line(dtxt::kNameLine), encoding),
          Decoded(header.Line(dtxt::kCategoryLine), encoding),
          Decoded(header.Line(dtxt::kTieInLine), encoding)};
}

// The cells of columns [first, last), column by column, straight from the
// bytes into the table; `lines` stand at the first line of column `first`.
// Returns how many of their cell lines the file ended before; those cells
// stay empty.
long long ReadColumns(PieceLines& lines, const LineChecker& check, CalcTable& table, int first,
                      int last) {
  const int rows = table.RowCount();
  long long index = static_cast<long long>(first) * rows;  // cells read, those before included
  const long long end = static_cast<long long>(last) * rows;
  bool ascii = true;
  // The texts decoded last and the bytes they were decoded from: a column
  // of materials repeats a few of them.
  struct Recoded {
    std::string bytes;
    std::string text;
  };
  std::array<Recoded, 4> recent;
  std::size_t nextRecent = 0;
  for (int col = first; col < last; ++col) {
    for (int row = 0; row < rows; ++row, ++index) {
      const auto next = lines.Next(ascii);
      if (!next) return end - index;
      check.RefuseLong(kHeaderLines + index + 1, *next);
      if (ascii || check.encoding == TextEncoding::Utf8) {
        table.Fill(col, row, *next);
        continue;
      }
      auto found = std::ranges::find(recent, *next, &Recoded::bytes);
      if (found == recent.end()) {
        found = recent.begin() + static_cast<std::ptrdiff_t>(nextRecent++ % recent.size());
        found->bytes = *next;
        found->text.clear();
        AppendDecodedCp1251(found->text, found->bytes);
      }
      table.Fill(col, row, found->text);
    }
  }
  return 0;
}

// The settings' block, when the line after the last cell opens one; it runs
// to the file's end. `marker` is the number of that line.
CalculationSettings ReadSettings(PieceLines& lines, const LineChecker& check, long long marker) {
  CalculationSettings settings;
  bool ascii = true;
  const auto first = lines.Next(ascii);
  if (!first || *first != dtxt::kSettingsMarker) return settings;
  long long number = marker;
  while (const auto next = lines.Next(ascii)) {
    ++number;
    const std::string_view bytes = *next;
    if (number - marker > dtxt::kMaxSettingsLines) {
      check.Refuse(number, bytes,
                   "в блоке настроек расчета больше " + std::to_string(dtxt::kMaxSettingsLines) +
                       " строк, в файле расчета столько не бывает.");
    }
    check.RefuseLong(number, bytes);
    const std::string text = Decoded(bytes, check.encoding);
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) {
      check.Refuse(number, bytes, "в блоке настроек расчета ожидается строка «ключ=значение».");
    }
    const std::string_view key = std::string_view(text).substr(0, equals);
    const std::string_view value = std::string_view(text).substr(equals + 1);
    if (key.empty()) check.Refuse(number, bytes, "перед «=» нет имени настройки.");
    if (settings.Value(key)) {
      check.Refuse(number, bytes, "настройка " + Quoted(key) + " уже задана выше.");
    }
    if (const auto problem = SettingProblem(key, value)) check.Refuse(number, bytes, *problem);
    settings.Set(key, value);
  }
  return settings;
}

// What the second reading finds after the header.
struct CellsRead {
  long long missingCellLines = 0;
  CalculationSettings settings;
};

// A table this large has its columns read on two threads at once.
constexpr int kRowsReadInTwo = 8192;

// Reads the cells into the table, then the settings' block after them
// unless the file ends before its last cell. `lines` stand at the first
// cell's line. Where the first reading found where every column starts, a
// large table's later columns are read on a second thread, with pieces of
// their own, while this one reads the earlier; a failure is said as the
// reading from the top would find it first.
CellsRead ReadCellsAndSettings(PieceLines& lines, const LineChecker& check, CalcTable& table,
                               const std::optional<DtxtExtent::ColumnStarts>& columnStarts,
                               std::uint64_t size, const ReadBytesAt& read,
                               std::size_t pieceBytes) {
  const int rows = table.RowCount();
  const long long marker = kHeaderLines + static_cast<long long>(rows) * ColCount + 1;
  CellsRead found;
  const auto readOnOneThread = [&] {
    found.missingCellLines = ReadColumns(lines, check, table, 0, ColCount);
    table.EndFilling();
    if (found.missingCellLines == 0) found.settings = ReadSettings(lines, check, marker);
    return std::move(found);
  };
  if (!columnStarts || rows < kRowsReadInTwo) return readOnOneThread();
  // The later columns start at the column whose start is nearest the middle
  // of the cells' bytes.
  const DtxtExtent::ColumnStarts& starts = *columnStarts;
  const std::uint64_t middle = starts[0] + (size - starts[0]) / 2;
  const auto distance = [&](int col) {
    const std::uint64_t at = starts[static_cast<std::size_t>(col)];
    return at > middle ? at - middle : middle - at;
  };
  int split = 1;
  for (int col = 2; col < ColCount; ++col) {
    if (distance(col) < distance(split)) split = col;
  }

  CalcTable later;  // the later columns, in a store of their own while read
  later.SetRowCount(rows);
  CellsRead laterFound;
  std::exception_ptr laterFailure;
  Pieces laterPieces(size, read, pieceBytes);
  std::thread reader;
  try {
    reader = std::thread([&] {
      try {
        PieceLines laterLines(laterPieces, starts[static_cast<std::size_t>(split)]);
        laterFound.missingCellLines = ReadColumns(laterLines, check, later, split, ColCount);
        if (laterFound.missingCellLines == 0) {
          laterFound.settings = ReadSettings(laterLines, check, marker);
        }
      } catch (...) {
        laterFailure = std::current_exception();
      }
    });
  } catch (const std::system_error&) {  // the system has no thread to give
    return readOnOneThread();
  }
  long long earlierMissing = 0;
  try {
    earlierMissing = ReadColumns(lines, check, table, 0, split);
    // The time the later columns may still take goes to what the pass
    // needs of the node columns.
    if (earlierMissing == 0) table.FindSourcesWhileFilling(split);
  } catch (...) {
    reader.join();
    throw;
  }
  reader.join();
  if (earlierMissing > 0) {
    // The file grew shorter since the first reading: nothing after the
    // earlier columns' end is read.
    table.EndFilling();
    found.missingCellLines = earlierMissing + static_cast<long long>(ColCount - split) * rows;
    return found;
  }
  if (laterFailure) std::rethrow_exception(laterFailure);
  table.EndFilling(std::move(later), split);
  return laterFound;
}

}  // namespace

DtxtDocument DecodeDtxt(std::string_view bytes) {
  return DecodeDtxt(bytes.size(), [bytes](std::uint64_t offset, char* to, std::size_t size) {
    const std::string_view part = bytes.substr(static_cast<std::size_t>(offset), size);
    std::memcpy(to, part.data(), part.size());
    return part.size();
  });
}

DtxtDocument DecodeDtxt(std::uint64_t size, const ReadBytesAt& read, std::size_t pieceBytes) {
  const bool marked = RefuseUtf16(size, read);
  Pieces pieces(size, read, pieceBytes);
  const FirstReading first = ScanCalculation(pieces);
  const LineChecker check{ChooseEncoding(pieces, read, marked, first.scan)};
  RefuseZeroByte(pieces, check, first.zero);

  // The second reading: the lines.
  PieceLines lines(pieces, marked ? kUtf8Mark.size() : 0);
  const HeaderLines header(lines);
  const TableSize table = CheckHeader(header, check);
  DtxtDocument document;
  document.encoding = check.encoding;
  document.header = DecodeHeader(header, check.encoding);
  document.table.SetRowCount(static_cast<int>(table.rows));
  document.table.SetNodeCounter(table.nodeCounter);
  CellsRead cells = ReadCellsAndSettings(lines, check, document.table, first.columnStarts, size,
                                         read, pieceBytes);
  document.missingCellLines = cells.missingCellLines;
  document.settings = std::move(cells.settings);
  return document;
}

}  // namespace gascalc
