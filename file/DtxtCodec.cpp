#include "DtxtCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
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
// A reader stops inside a line this long: it is refused whatever follows.
constexpr std::size_t kLongestLineRead = kMaxLineBytes + kUtf8Mark.size();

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

// Eight bytes at once, the first in the lowest bits.
std::uint64_t WordAt(const char* bytes) {
  static_assert(std::endian::native == std::endian::little);
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

constexpr std::uint64_t Every(unsigned char byte) {
  return 0x0101010101010101u * byte;
}

// The high bit of each zero byte of a word, exact up to the first one.
constexpr std::uint64_t ZeroBytes(std::uint64_t word) {
  return (word - Every(1)) & ~word & Every(0x80);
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
    std::uint64_t seen = 0;  // the line's bytes ORed together, by eights
    std::size_t end = start;
    // Eight bytes at a time up to the word that holds the line end.
    for (; end + 8 <= bytes_.size(); end += 8) {
      const std::uint64_t word = WordAt(bytes_.data() + end);
      const std::uint64_t ends = ZeroBytes(word ^ Every('\r')) | ZeroBytes(word ^ Every('\n'));
      if (ends != 0) {
        const int before = std::countr_zero(ends) / 8;  // bytes before the line end
        if (before > 0) seen |= word & (~std::uint64_t{0} >> (64 - 8 * before));
        end += static_cast<std::size_t>(before);
        break;
      }
      seen |= word;
    }
    for (; end < bytes_.size(); ++end) {
      const auto byte = static_cast<unsigned char>(bytes_[end]);
      if (byte == '\r' || byte == '\n') break;
      seen |= byte;
    }
    ascii = (seen & Every(0x80)) == 0;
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
// The reader takes a zero byte for the mark of a write cut short.
constexpr const char* kZeroCharacter =
    "стоит нулевой символ (U+0000), которого в файле быть не может";

std::string MissingCharacter(const UnencodableChar& bad) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(bad.codePoint));
  return "стоит символ " + Quoted(bad.text) + " (" + code +
         "), которого нет в кодировке файла (Windows-1251)";
}

// The reader refuses a longer line, so the writer never makes one.
std::string TooLong() {
  return "текст длиннее " + std::to_string(kMaxLineBytes) +
         " знаков, а строка файла расчета не может быть длиннее";
}

// Why a text cannot be written, and what the user can do about it.
struct Unwritable {
  std::string reason;
  const char* advice;
};

// Printable ASCII is the same bytes in the code page and holds nothing a
// file cannot: the digits of most cells go in as they stand.
bool PrintableAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) - 0x20u >= 0x60u) return false;
  }
  return true;
}

// Appends a text in the code page, or says why it cannot be written. The one
// place that decides what a calculation file can hold.
std::optional<Unwritable> AppendWritable(std::string& out, std::string_view text) {
  if (text.size() <= std::size_t{kMaxLineBytes} && PrintableAscii(text)) {
    out += text;
    return std::nullopt;
  }
  if (std::ranges::any_of(text, [](char c) { return c == '\r' || c == '\n'; })) {
    return Unwritable{kLineBreak, ""};
  }
  if (text.find('\0') != std::string_view::npos) {
    return Unwritable{kZeroCharacter, " Удалите его."};
  }
  const std::size_t start = out.size();
  if (const auto bad = AppendEncodedCp1251(out, text)) {
    return Unwritable{MissingCharacter(*bad), " Замените его."};
  }
  if (out.size() - start > std::size_t{kMaxLineBytes})
    return Unwritable{TooLong(), " Сократите его."};
  return std::nullopt;
}

// Appends a text in the code page. where() names the text's place in the
// message, built only when the text cannot be written.
template <typename Where>
void AppendText(std::string& out, std::string_view text, Where where) {
  if (const auto problem = AppendWritable(out, text)) {
    throw DtxtError("Расчет не сохранен: " + where() + " " + problem->reason + "." +
                    problem->advice);
  }
}

// What a file's bytes look like read as UTF-8.
struct EncodingScan {
  long long multiByte = 0;   // well-formed sequences of two bytes or more
  long long strayBytes = 0;  // bytes that no well-formed sequence holds
  std::uint64_t firstStray = 0;
};

// Adds the bytes from offset `at` of a file to the scan; no character of
// them goes on past their end.
void ScanEncoding(std::string_view bytes, std::uint64_t at, EncodingScan& scan) {
  for (std::size_t i = 0; i < bytes.size();) {
    if (i + 8 <= bytes.size() && (WordAt(bytes.data() + i) & Every(0x80)) == 0) {
      i += 8;
      continue;
    }
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    // Every sequence goes on with a continuation byte; Russian in
    // Windows-1251 mostly does not.
    const bool goesOn =
        i + 1 < bytes.size() && (static_cast<unsigned char>(bytes[i + 1]) & 0xC0) == 0x80;
    const std::size_t length = goesOn ? DecodeUtf8At(bytes, i).length : 0;
    if (length == 0) {
      if (scan.strayBytes++ == 0) scan.firstStray = at + i;
      ++i;
    } else {
      ++scan.multiByte;
      i += length;
    }
  }
}

TextEncoding EncodingOf(bool marked, const EncodingScan& scan) {
  if (scan.strayBytes > 0) return TextEncoding::Cp1251;  // no UTF-8, mark or not
  return marked || scan.multiByte > 0 ? TextEncoding::Utf8 : TextEncoding::Cp1251;
}

// Text in Windows-1251 reads as UTF-8 only by accident: a capital letter
// before "ё", "№" or a quotation mark. Russian text in it breaks UTF-8 at
// nearly every letter. A file with more well-formed UTF-8 sequences than
// stray bytes is UTF-8 with something broken in it, and reading it as
// Windows-1251 would turn every name in it, the materials too, into others.
bool MostlyUtf8(const EncodingScan& scan) {
  return scan.strayBytes > 0 && scan.multiByte > scan.strayBytes;
}

// UTF-16 by its byte-order mark, or by its zero bytes: the high half of
// every digit and line end, all on even or all on odd places. A damaged file
// has its zero bytes anywhere.
constexpr std::size_t kUtf16Sample = 2 * (kMaxLineBytes + 64) * 2;
bool LooksLikeUtf16(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
  const std::size_t size = std::min(bytes.size(), kUtf16Sample);
  std::size_t zeros[2] = {0, 0};
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] == 0) ++zeros[i % 2];
  }
  const std::size_t most = std::max(zeros[0], zeros[1]);
  const std::size_t fewest = std::min(zeros[0], zeros[1]);
  return most >= 8 && fewest * 20 <= most;
}

// A file's bytes in pieces that end with a line end, so that no line and no
// character is cut between two pieces. Only a line longer than a piece is
// cut; a piece holds more than the longest line read, so such a line is
// refused before anything after it is read.
class Pieces {
 public:
  Pieces(std::uint64_t size, const ReadBytesAt& read, std::size_t pieceBytes)
      : size_(size),
        read_(read),
        capacity_(std::max(pieceBytes, kLongestLineRead + 8)),
        buffer_(std::make_unique_for_overwrite<char[]>(capacity_)) {}

  void Rewind() {
    start_ = filled_ = handed_ = 0;
    endsInLine_ = false;
  }

  // The next piece, empty after the last, and the offset of its first byte
  // in `at`. Valid until the next call.
  std::string_view Next(std::uint64_t& at) {
    std::memmove(buffer_.get(), buffer_.get() + handed_, filled_ - handed_);
    start_ += handed_;
    filled_ -= handed_;
    while (filled_ < capacity_ && start_ + filled_ < size_) {
      const auto room = std::min<std::uint64_t>(capacity_ - filled_, size_ - start_ - filled_);
      const std::size_t got =
          read_(start_ + filled_, buffer_.get() + filled_, static_cast<std::size_t>(room));
      if (got == 0) {  // the file is shorter than it was
        size_ = start_ + filled_;
        break;
      }
      filled_ += got;
    }
    handed_ = start_ + filled_ < size_ ? Cut() : filled_;
    at = start_;
    return {buffer_.get(), handed_};
  }

  // Whether the last piece ended inside a line, which the next one goes on.
  bool EndsInLine() const { return endsInLine_; }

 private:
  // Where a full buffer ends its piece: after its last line end that is
  // whole (a CR at the very end may be half of a CR LF), or, in a line
  // longer than the buffer, before a character the next bytes may go on.
  std::size_t Cut() {
    const char* const data = buffer_.get();
    const std::size_t end = data[filled_ - 1] == '\r' ? filled_ - 1 : filled_;
    endsInLine_ = false;
    for (std::size_t i = end; i > 0; --i) {
      if (data[i - 1] == '\n' || data[i - 1] == '\r') return i;
    }
    endsInLine_ = true;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(data[i]); };
    std::size_t cut = filled_;
    for (int back = 0; back < 3 && cut > 1 && (byte(cut - 1) & 0xC0) == 0x80; ++back) --cut;
    if (cut > 1 && byte(cut - 1) >= 0xC0) --cut;
    return cut;
  }

  std::uint64_t size_;
  const ReadBytesAt& read_;
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  std::uint64_t start_ = 0;  // the file's offset of the buffer's first byte
  std::size_t filled_ = 0;   // bytes read into the buffer
  std::size_t handed_ = 0;   // bytes of the buffer handed out as the last piece
  bool endsInLine_ = false;
};

// The lines of the pieces one after the other, from the first piece on,
// less `skip` bytes at its start.
class PieceLines {
 public:
  PieceLines(Pieces& pieces, std::size_t skip) : pieces_(pieces), skip_(skip) { pieces_.Rewind(); }

  // As LineReader::Next.
  std::optional<std::string_view> Next(bool& ascii) {
    while (true) {
      if (const auto line = reader_.Next(ascii)) return line;
      std::uint64_t at = 0;
      std::string_view piece = pieces_.Next(at);
      if (piece.empty()) return std::nullopt;
      piece.remove_prefix(std::min(std::exchange(skip_, 0), piece.size()));
      reader_ = LineReader(piece);
    }
  }

 private:
  Pieces& pieces_;
  std::size_t skip_;
  LineReader reader_{std::string_view()};
};

// As much of a line as a message quotes, kept past the piece it was read in.
std::string QuotePart(std::string_view line) {
  return std::string(line.substr(0, (kQuotedChars + 1) * 4));
}

// The number of the line that holds the byte at offset, and as much of the
// line as a message quotes.
std::pair<long long, std::string> LineAt(Pieces& pieces, std::uint64_t offset) {
  pieces.Rewind();
  long long number = 0;
  std::string last;
  std::uint64_t at = 0;
  bool goesOn = false;  // the piece begins inside the last line
  for (std::string_view piece; !(piece = pieces.Next(at)).empty();) {
    LineReader reader(piece);
    bool ascii = true;
    while (const auto line = reader.Next(ascii)) {
      if (!std::exchange(goesOn, false)) {
        ++number;
        last = QuotePart(*line);
      }
      const std::uint64_t start = at + static_cast<std::uint64_t>(line->data() - piece.data());
      if (offset <= start + line->size()) return {number, last};
    }
    goesOn = pieces.EndsInLine();
  }
  return {number, last};
}

}  // namespace

std::optional<std::string> UnwritableReason(std::string_view text) {
  std::string scratch;
  if (const auto problem = AppendWritable(scratch, text)) return problem->reason;
  return std::nullopt;
}

TextEncoding DetectEncoding(std::string_view bytes) {
  EncodingScan scan;
  ScanEncoding(bytes, 0, scan);
  return EncodingOf(bytes.starts_with(kUtf8Mark), scan);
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

namespace {

// Appends the file's bytes to out, calling flush() whenever out has grown to
// a piece.
template <typename Flush>
void EncodeInto(std::string& out, const DtxtHeader& header, const CalcTable& table, Flush flush) {
  const int rows = table.RowCount();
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
  // The last text that was not printable ASCII and its bytes: a material
  // repeats down its column, and the table keeps one copy of it, so the
  // same place is the same text.
  std::string_view recoded;
  std::string recodedBytes;
  for (int col = 0; col < ColCount; ++col) {
    for (int row = 0; row < rows; ++row) {
      newLine();
      const std::string_view text = table.Cell(col, row);
      if (text.empty()) {
        out += BlankMarker;
      } else if (text.data() == recoded.data() && text.size() == recoded.size()) {
        out += recodedBytes;
      } else {
        const std::size_t before = out.size();
        AppendText(out, text, [&] {
          return "в ячейке таблицы (столбец " + std::to_string(col + 1) + ", строка " +
                 std::to_string(row) + ")";
        });
        if (!PrintableAscii(text)) {
          recoded = text;
          recodedBytes.assign(out, before);
        }
      }
      if (out.size() >= kDtxtPieceBytes) flush();
    }
  }
}

}  // namespace

std::string EncodeDtxt(const DtxtHeader& header, const CalcTable& table) {
  const int rows = table.RowCount();
  // A character takes no more bytes in the code page than in UTF-8.
  std::size_t size = 64 + header.name.size() + header.category.size() + header.tieIn.size();
  for (int col = 0; col < ColCount; ++col) {
    for (int row = 0; row < rows; ++row) size += table.Cell(col, row).size() + 3;
  }
  std::string out;
  out.reserve(size);
  EncodeInto(out, header, table, [] {});
  return out;
}

void EncodeDtxt(const DtxtHeader& header, const CalcTable& table,
                const std::function<void(std::string_view)>& write) {
  std::string out;
  // A piece, the longest text and its line end.
  out.reserve(kDtxtPieceBytes + kMaxLineBytes + 8);
  EncodeInto(out, header, table, [&] {
    write(out);
    out.clear();
  });
  if (!out.empty()) write(out);
}

DtxtDocument DecodeDtxt(std::string_view bytes) {
  return DecodeDtxt(bytes.size(), [bytes](std::uint64_t offset, char* to, std::size_t size) {
    const std::string_view part = bytes.substr(static_cast<std::size_t>(offset), size);
    std::memcpy(to, part.data(), part.size());
    return part.size();
  });
}

DtxtDocument DecodeDtxt(std::uint64_t size, const ReadBytesAt& read, std::size_t pieceBytes) {
  // The file's start, for what only the start tells.
  std::string head(static_cast<std::size_t>(std::min<std::uint64_t>(size, kUtf16Sample)), '\0');
  std::size_t got = 0;
  for (std::size_t n = 1; got < head.size() && n > 0; got += n) {
    n = read(got, head.data() + got, head.size() - got);
  }
  head.resize(got);
  if (LooksLikeUtf16(head)) {
    throw DtxtError(
        "файл в кодировке UTF-16, а файл расчета должен быть в Windows-1251 (или в UTF-8). "
        "Сохраните его в одной из них.",
        1);
  }
  const bool marked = head.starts_with(kUtf8Mark);

  // The first reading: the encoding, and whether a zero byte is anywhere in
  // the calculation. What follows its last cell is read by nothing, and
  // deciding on it would read a file one way and the same calculation saved
  // without it another.
  Pieces pieces(size, read, pieceBytes);
  DtxtExtent extent;
  EncodingScan scan;
  std::optional<std::uint64_t> zero;
  std::uint64_t at = 0;
  for (std::string_view piece; !extent.Reached() && !(piece = pieces.Next(at)).empty();) {
    piece = piece.substr(0, extent.Take(piece));
    ScanEncoding(piece, at, scan);
    if (const std::size_t found = piece.find('\0'); !zero && found != std::string_view::npos) {
      zero = at + found;
    }
  }
  if (MostlyUtf8(scan)) {
    const auto [line, text] = LineAt(pieces, scan.firstStray);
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
  const TextEncoding encoding = EncodingOf(marked, scan);
  if (marked && encoding != TextEncoding::Utf8) {
    throw DtxtError("файл начинается с метки кодировки UTF-8, но его текст не в UTF-8.", 1);
  }
  const LineChecker check{encoding};
  // A zero byte is in no text a calculation holds; it is what a write cut
  // short leaves behind, and a file holding one is damaged.
  if (zero) {
    const auto [line, text] = LineAt(pieces, *zero);
    check.Refuse(line, text,
                 "в строке нулевой байт: файл поврежден (возможно, его запись была прервана).");
  }

  // The second reading: the lines.
  PieceLines lines(pieces, marked ? kUtf8Mark.size() : 0);
  constexpr int kHeaderLines = 6;
  bool ascii = true;
  // A line the file lacks reads as empty; one too long is kept as far as
  // shows that it is.
  std::array<std::string, kHeaderLines> header{};
  for (std::string& text : header) {
    const auto next = lines.Next(ascii);
    if (!next) break;
    text = next->substr(0, kLongestLineRead + 1);
  }
  const auto line = [&](int number) -> std::string_view {
    return header[static_cast<std::size_t>(number - 1)];
  };

  // A line too long for a calculation is refused first: a reader stops at
  // it and has nothing after it.
  for (int number = 1; number <= kHeaderLines; ++number) check.RefuseLong(number, line(number));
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
  std::string textBytes;  // what text was decoded from: a material repeats
  for (int col = 0; col < ColCount; ++col) {
    for (int row = 0; row < rows; ++row, ++index) {
      const auto next = lines.Next(ascii);
      if (!next) {  // the rest stays empty
        document.missingCellLines = cells - index;
        return document;
      }
      check.RefuseLong(kHeaderLines + index + 1, *next);
      if (ascii || encoding == TextEncoding::Utf8) {
        table.SetCell(col, row, *next);
      } else {
        if (*next != textBytes) {
          textBytes = *next;
          text.clear();
          AppendDecodedCp1251(text, textBytes);
        }
        table.SetCell(col, row, text);
      }
    }
  }
  return document;
}

}  // namespace gascalc

namespace gascalc {

std::size_t DtxtExtent::Take(std::string_view bytes) {
  if (reached_) return 0;
  const char* const data = bytes.data();
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  while (i < size) {
    if (afterCr_) {
      afterCr_ = false;
      if (data[i] == '\n') {  // the second half of CR LF
        ++i;
        continue;
      }
    }
    // The line's bytes up to its end, or as far as this piece or the
    // longest line read goes.
    const std::size_t room = kLongestLineRead + 1 - lineBytes_;
    const std::size_t stop = i + std::min(size - i, room);
    std::size_t end = i;
    while (end < stop && data[end] != '\r' && data[end] != '\n') ++end;
    if (lines_ == 3 || lines_ == 4) line_.append(data + i, end - i);  // lines 4 and 5 give the size
    lineBytes_ += end - i;
    if (lineBytes_ > kLongestLineRead) {
      reached_ = true;
      return end;
    }
    if (end == size) return size;
    afterCr_ = data[end] == '\r';
    i = end + 1;
    EndLine();
    if (reached_) return i;
  }
  return size;
}

void DtxtExtent::EndLine() {
  ++lines_;
  if (lines_ == 4) columns_ = line_;
  if (lines_ == 5 && IsWholeNumber(columns_) && IsWholeNumber(line_)) {
    const auto columns = ReadWholeNumber(columns_);
    const auto rows = ReadWholeNumber(line_);
    if (columns == ColCount && rows && *rows >= 2 && *rows <= MaxRowCount) {
      needed_ = 6 + ColCount * *rows;
    }
  }
  line_.clear();
  lineBytes_ = 0;
  if (lines_ >= needed_) reached_ = true;
}

}  // namespace gascalc
